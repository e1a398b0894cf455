// DefineShape 1-4 and DefineMorphShape 1-2 bodies: style arrays and the
// bit stream of edge and style-change records.
#include <algorithm>

#include "core/swf/graphics/characters.h"

namespace glimmer::swf::gfx {
namespace {

[[noreturn]] void Damaged(const char* what) {
  throw SwfError(std::string("The movie is damaged: ") + what + ".");
}

Rgba ReadColor(Reader& r, int tag) { return tag >= 3 ? ReadRgba(r) : ReadRgb(r); }

std::size_t ReadCount(Reader& r, int tag) {
  std::size_t n = r.u8();
  if (n == 0xFF && tag >= 2) n = r.u16();
  return n;
}

void ReadGradientHead(Reader& r, Fill& f, std::size_t& count) {
  uint8_t b = r.u8();
  uint8_t spread = b >> 6;
  // 3 is reserved; the reference player pads it.
  f.spread = spread == 1 ? Spread::Reflect : spread == 2 ? Spread::Repeat : Spread::Pad;
  f.linearRgb = ((b >> 4) & 3) == 1;
  count = b & 15;
}

void SetKind(Fill& f, uint8_t type) {
  switch (type) {
    case 0x00:
      f.kind = FillKind::Solid;
      break;
    case 0x10:
      f.kind = FillKind::Linear;
      break;
    case 0x12:
      f.kind = FillKind::Radial;
      break;
    case 0x13:
      f.kind = FillKind::Focal;
      break;
    case 0x40:
    case 0x41:
    case 0x42:
    case 0x43:
      f.kind = FillKind::Bitmap;
      f.clipped = type & 1;
      f.smoothed = !(type & 2);
      break;
    default:
      Damaged("a fill style has an unknown type");
  }
}

// A gradient without stops draws nothing; keep it as a transparent fill.
void FixEmptyGradient(Fill& f) {
  if (f.kind != FillKind::Solid && f.kind != FillKind::Bitmap && f.stops.empty()) {
    f.kind = FillKind::Solid;
    f.color = Rgba{0, 0, 0, 0};
  }
}

Fill ReadFill(Reader& r, int tag) {
  Fill f;
  SetKind(f, r.u8());
  if (f.kind == FillKind::Solid) {
    f.color = ReadColor(r, tag);
  } else if (f.kind == FillKind::Bitmap) {
    f.bitmapId = r.u16();
    f.matrix = ReadMatrix(r);
  } else {
    f.matrix = ReadMatrix(r);
    std::size_t count;
    ReadGradientHead(r, f, count);
    for (std::size_t i = 0; i < count; ++i) {
      GradientStop s;
      s.ratio = r.u8();
      s.color = ReadColor(r, tag);
      f.stops.push_back(s);
    }
    if (f.kind == FillKind::Focal) f.focal = std::clamp(r.fixed8(), -1.0, 1.0);
    FixEmptyGradient(f);
  }
  return f;
}

Cap CapOf(uint32_t v) { return v == 1 ? Cap::None : v == 2 ? Cap::Square : Cap::Round; }

// The flag bytes of LINESTYLE2 (and its morph form), up to the fill or colour.
void ReadLine2Flags(Reader& r, Line& l) {
  l.startCap = CapOf(r.ub(2));
  uint32_t join = r.ub(2);
  l.join = join == 1 ? Join::Bevel : join == 2 ? Join::Miter : Join::Round;
  l.hasFill = r.flag();
  l.noHScale = r.flag();
  l.noVScale = r.flag();
  r.ub(1);  // pixel hinting
  r.ub(5);
  r.ub(1);  // no close
  l.endCap = CapOf(r.ub(2));
  if (l.join == Join::Miter) l.miterLimit = std::max(1.0, r.u16() / 256.0);
}

Line ReadLine(Reader& r, int tag) {
  Line l;
  l.width = r.u16();
  if (tag < 4) {
    l.color = ReadColor(r, tag);
    return l;
  }
  ReadLine2Flags(r, l);
  if (l.hasFill) {
    l.fill = ReadFill(r, tag);
    if (l.fill.kind == FillKind::Solid) {
      l.color = l.fill.color;
      l.hasFill = false;
    }
  } else {
    l.color = ReadRgba(r);
  }
  return l;
}

void ReadStyles(Reader& r, int tag, Layer& layer) {
  std::size_t fills = ReadCount(r, tag);
  // Each style takes at least two bytes, so the count cannot outgrow the body.
  if (fills > r.remaining()) Damaged("a shape lists more fill styles than it holds");
  for (std::size_t i = 0; i < fills; ++i) layer.fills.push_back(ReadFill(r, tag));
  std::size_t lines = ReadCount(r, tag);
  if (lines > r.remaining()) Damaged("a shape lists more line styles than it holds");
  for (std::size_t i = 0; i < lines; ++i) layer.lines.push_back(ReadLine(r, tag));
}

}  // namespace

void ReadShapeRecords(Reader& r, int tag, Shape& shape, int fillBits, int lineBits, bool keepAll) {
  if (shape.layers.empty()) shape.layers.emplace_back();
  bool withStyles = tag > 0;
  std::size_t edges = 0;
  for (const Layer& l : shape.layers) edges += l.edges.size();
  int32_t x = 0, y = 0;
  uint16_t fill0 = 0, fill1 = 0, line = 0;
  for (;;) {
    if (!r.flag()) {
      uint32_t flags = r.ub(5);
      if (flags == 0) break;
      if (flags & 1) {
        int n = static_cast<int>(r.ub(5));
        x = r.sb(n);
        y = r.sb(n);
      }
      if (flags & 2) fill0 = static_cast<uint16_t>(r.ub(fillBits));
      if (flags & 4) fill1 = static_cast<uint16_t>(r.ub(fillBits));
      if (flags & 8) line = static_cast<uint16_t>(r.ub(lineBits));
      if ((flags & 16) && withStyles && tag >= 2) {
        if (shape.layers.size() >= kMaxLayersPerShape) Damaged("a shape has too many layers");
        shape.layers.emplace_back();
        ReadStyles(r, tag, shape.layers.back());
        fillBits = static_cast<int>(r.ub(4));
        lineBits = static_cast<int>(r.ub(4));
      }
      continue;
    }
    Edge e;
    e.x0 = static_cast<float>(x);
    e.y0 = static_cast<float>(y);
    bool straight = r.flag();
    int n = static_cast<int>(r.ub(4)) + 2;
    if (straight) {
      int32_t dx = 0, dy = 0;
      if (r.flag()) {
        dx = r.sb(n);
        dy = r.sb(n);
      } else if (r.flag()) {
        dy = r.sb(n);
      } else {
        dx = r.sb(n);
      }
      x += dx;
      y += dy;
    } else {
      int32_t cdx = r.sb(n), cdy = r.sb(n), adx = r.sb(n), ady = r.sb(n);
      e.curve = true;
      e.cx = static_cast<float>(x + cdx);
      e.cy = static_cast<float>(y + cdy);
      x += cdx + adx;
      y += cdy + ady;
    }
    e.x1 = static_cast<float>(x);
    e.y1 = static_cast<float>(y);
    Layer& layer = shape.layers.back();
    // An index past the style arrays draws nothing rather than failing the
    // whole shape: some exporters write them.
    auto valid = [](uint16_t i, std::size_t n) { return i <= n ? i : uint16_t(0); };
    if (withStyles) {
      e.fill0 = valid(fill0, layer.fills.size());
      e.fill1 = valid(fill1, layer.fills.size());
      e.line = valid(line, layer.lines.size());
    } else {
      e.fill0 = fill0 ? 1 : 0;
      e.fill1 = fill1 ? 1 : 0;
    }
    if (!keepAll && !e.fill0 && !e.fill1 && !e.line) continue;
    if (++edges > kMaxEdgesPerShape) Damaged("a shape has too many edges");
    layer.edges.push_back(e);
  }
}

Shape ReadShape(Reader& r, int tag, bool withStyles) {
  Shape shape;
  shape.layers.emplace_back();
  if (withStyles) ReadStyles(r, tag, shape.layers.back());
  int fillBits = static_cast<int>(r.ub(4));
  int lineBits = static_cast<int>(r.ub(4));
  ReadShapeRecords(r, withStyles ? tag : 0, shape, fillBits, lineBits);
  return shape;
}

namespace {

Fill ReadMorphFill(Reader& r, Fill& end) {
  Fill f;
  SetKind(f, r.u8());
  end = f;
  if (f.kind == FillKind::Solid) {
    f.color = ReadRgba(r);
    end.color = ReadRgba(r);
  } else if (f.kind == FillKind::Bitmap) {
    f.bitmapId = end.bitmapId = r.u16();
    f.matrix = ReadMatrix(r);
    end.matrix = ReadMatrix(r);
  } else {
    f.matrix = ReadMatrix(r);
    end.matrix = ReadMatrix(r);
    std::size_t count;
    ReadGradientHead(r, f, count);
    end.spread = f.spread;
    end.linearRgb = f.linearRgb;
    for (std::size_t i = 0; i < count; ++i) {
      GradientStop s, e;
      s.ratio = r.u8();
      s.color = ReadRgba(r);
      e.ratio = r.u8();
      e.color = ReadRgba(r);
      f.stops.push_back(s);
      end.stops.push_back(e);
    }
    if (f.kind == FillKind::Focal) {
      f.focal = std::clamp(r.fixed8(), -1.0, 1.0);
      end.focal = std::clamp(r.fixed8(), -1.0, 1.0);
    }
    FixEmptyGradient(f);
    FixEmptyGradient(end);
  }
  return f;
}

Line ReadMorphLine(Reader& r, int version, Line& end) {
  Line l;
  l.width = r.u16();
  uint16_t endWidth = r.u16();
  if (version >= 2) ReadLine2Flags(r, l);
  end = l;
  end.width = endWidth;
  if (l.hasFill) {
    l.fill = ReadMorphFill(r, end.fill);
    if (l.fill.kind == FillKind::Solid) {
      l.color = l.fill.color;
      end.color = end.fill.color;
      l.hasFill = end.hasFill = false;
    }
  } else {
    l.color = ReadRgba(r);
    end.color = ReadRgba(r);
  }
  return l;
}

}  // namespace

MorphShape ReadMorphShape(Reader& r, int version) {
  MorphShape m;
  m.startBounds = ReadRect(r);
  m.endBounds = ReadRect(r);
  m.startEdges = m.startBounds;
  m.endEdges = m.endBounds;
  if (version >= 2) {
    m.startEdges = ReadRect(r);
    m.endEdges = ReadRect(r);
    r.u8();
  }
  uint32_t offset = r.u32();
  std::size_t endPos = r.pos() + offset;
  if (offset > r.remaining()) Damaged("a morph shape's end edges lie past its end");
  m.start.bounds = m.startBounds;
  m.end.bounds = m.endBounds;
  m.start.layers.emplace_back();
  m.end.layers.emplace_back();
  Layer& s = m.start.layers.back();
  Layer& e = m.end.layers.back();
  std::size_t fills = ReadCount(r, 2);
  if (fills > r.remaining()) Damaged("a morph shape lists more fill styles than it holds");
  for (std::size_t i = 0; i < fills; ++i) {
    Fill end;
    s.fills.push_back(ReadMorphFill(r, end));
    e.fills.push_back(end);
  }
  std::size_t lines = ReadCount(r, 2);
  if (lines > r.remaining()) Damaged("a morph shape lists more line styles than it holds");
  for (std::size_t i = 0; i < lines; ++i) {
    Line end;
    s.lines.push_back(ReadMorphLine(r, version, end));
    e.lines.push_back(end);
  }
  {
    int fillBits = static_cast<int>(r.ub(4));
    int lineBits = static_cast<int>(r.ub(4));
    ReadShapeRecords(r, 1, m.start, fillBits, lineBits, true);
  }
  r.seek(endPos);
  // The end edges carry no styles of their own: read them unstyled, then
  // give each the styles of its start edge.
  Shape endEdges;
  if (!r.atEnd()) {
    int fillBits = static_cast<int>(r.ub(4));
    int lineBits = static_cast<int>(r.ub(4));
    ReadShapeRecords(r, 0, endEdges, fillBits, lineBits, true);
  }
  const std::vector<Edge>& ends = endEdges.layers.empty() ? s.edges : endEdges.layers[0].edges;
  e.edges = s.edges;
  for (std::size_t i = 0; i < e.edges.size() && i < ends.size(); ++i) {
    Edge& d = e.edges[i];
    const Edge& src = ends[i];
    d.x0 = src.x0;
    d.y0 = src.y0;
    d.x1 = src.x1;
    d.y1 = src.y1;
    d.curve = src.curve || d.curve;
    if (src.curve) {
      d.cx = src.cx;
      d.cy = src.cy;
    } else {
      d.cx = (src.x0 + src.x1) / 2;
      d.cy = (src.y0 + src.y1) / 2;
    }
  }
  // A straight start edge whose end is curved morphs as a curve too.
  for (std::size_t i = 0; i < s.edges.size() && i < e.edges.size(); ++i) {
    Edge& a = s.edges[i];
    if (e.edges[i].curve && !a.curve) {
      a.curve = true;
      a.cx = (a.x0 + a.x1) / 2;
      a.cy = (a.y0 + a.y1) / 2;
    }
  }
  return m;
}

namespace {
template <typename T>
T Lerp(T a, T b, double t) {
  return static_cast<T>(a + (b - a) * t);
}
uint8_t Lerp8(uint8_t a, uint8_t b, double t) {
  return static_cast<uint8_t>(std::clamp(a + (b - a) * t + 0.5, 0.0, 255.0));
}
Rgba LerpColor(Rgba a, Rgba b, double t) {
  return {Lerp8(a.r, b.r, t), Lerp8(a.g, b.g, t), Lerp8(a.b, b.b, t), Lerp8(a.a, b.a, t)};
}
Matrix LerpMatrix(const Matrix& a, const Matrix& b, double t) {
  return {Lerp(a.a, b.a, t), Lerp(a.b, b.b, t),   Lerp(a.c, b.c, t),
          Lerp(a.d, b.d, t), Lerp(a.tx, b.tx, t), Lerp(a.ty, b.ty, t)};
}
Fill LerpFill(const Fill& a, const Fill& b, double t) {
  Fill f = a;
  f.table.reset();
  f.color = LerpColor(a.color, b.color, t);
  f.matrix = LerpMatrix(a.matrix, b.matrix, t);
  f.focal = Lerp(a.focal, b.focal, t);
  for (std::size_t i = 0; i < f.stops.size() && i < b.stops.size(); ++i) {
    f.stops[i].ratio = Lerp8(a.stops[i].ratio, b.stops[i].ratio, t);
    f.stops[i].color = LerpColor(a.stops[i].color, b.stops[i].color, t);
  }
  return f;
}
}  // namespace

const Shape& MorphShape::at(uint16_t ratio) const {
  if (cacheValid && cachedRatio == ratio) return cached;
  double t = ratio / 65535.0;
  const Layer& a = start.layers[0];
  const Layer& b = end.layers[0];
  cached.nonZero = false;
  auto lerp = [t](const Rect& s, const Rect& e) {
    return Rect{Lerp(s.xMin, e.xMin, t), Lerp(s.xMax, e.xMax, t), Lerp(s.yMin, e.yMin, t),
                Lerp(s.yMax, e.yMax, t)};
  };
  cached.bounds = lerp(startBounds, endBounds);
  cached.edgeBounds = lerp(startEdges, endEdges);
  cached.layers.resize(1);
  Layer& l = cached.layers[0];
  l.fills.resize(a.fills.size());
  for (std::size_t i = 0; i < a.fills.size(); ++i) l.fills[i] = LerpFill(a.fills[i], b.fills[i], t);
  l.lines.resize(a.lines.size());
  for (std::size_t i = 0; i < a.lines.size(); ++i) {
    l.lines[i] = a.lines[i];
    l.lines[i].width = Lerp(a.lines[i].width, b.lines[i].width, t);
    l.lines[i].color = LerpColor(a.lines[i].color, b.lines[i].color, t);
    if (a.lines[i].hasFill) l.lines[i].fill = LerpFill(a.lines[i].fill, b.lines[i].fill, t);
  }
  l.edges.resize(a.edges.size());
  for (std::size_t i = 0; i < a.edges.size(); ++i) {
    const Edge& p = a.edges[i];
    const Edge& q = b.edges[i];
    Edge& d = l.edges[i];
    d = p;
    auto mix = [t](float u, float v) { return static_cast<float>(u + (v - u) * t); };
    d.x0 = mix(p.x0, q.x0);
    d.y0 = mix(p.y0, q.y0);
    d.cx = mix(p.cx, q.cx);
    d.cy = mix(p.cy, q.cy);
    d.x1 = mix(p.x1, q.x1);
    d.y1 = mix(p.y1, q.y1);
  }
  cachedRatio = ratio;
  cacheValid = true;
  return cached;
}

}  // namespace glimmer::swf::gfx

#pragma once
// Encoders for the drawing tags' bodies (the bytes after the tag header):
// shapes with their styles and records, morph shapes, lossless and JPEG
// bitmaps, fonts, static and edit text, and buttons. For fixtures and
// generated movies; it trusts its caller. The zlib parts need zlib linked.
#include <zlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/swfwriter/swf_writer.h"

namespace glimmer::swfw {

inline void PutRgb(Bytes& out, swf::Rgba c) {
  out.u8(c.r);
  out.u8(c.g);
  out.u8(c.b);
}
inline void PutRgba(Bytes& out, swf::Rgba c) {
  PutRgb(out, c);
  out.u8(c.a);
}
inline void PutColor(Bytes& out, swf::Rgba c, bool alpha) {
  alpha ? PutRgba(out, c) : PutRgb(out, c);
}
inline void PutMatrixBytes(Bytes& out, const swf::Matrix& m) {
  Bits b;
  PutMatrix(b, m);
  out.add(b.b);
}
inline void PutRectBytes(Bytes& out, const swf::Rect& r) {
  Bits b;
  PutRect(b, r);
  out.add(b.b);
}
inline void PutCount(Bytes& out, std::size_t n) {
  if (n < 0xFF) {
    out.u8(static_cast<uint32_t>(n));
  } else {
    out.u8(0xFF);
    out.u16(static_cast<uint32_t>(n));
  }
}
inline int UnsignedBits(uint32_t v) {
  int n = 0;
  while (v >> n) ++n;
  return n;
}

inline std::vector<uint8_t> Deflate(const std::vector<uint8_t>& data) {
  uLongf n = compressBound(static_cast<uLong>(data.size()));
  std::vector<uint8_t> out(n);
  compress(out.data(), &n, data.data(), static_cast<uLong>(data.size()));
  out.resize(n);
  return out;
}

enum FillType : uint8_t {
  kSolid = 0x00,
  kLinear = 0x10,
  kRadial = 0x12,
  kFocal = 0x13,
  kBitmapRepeat = 0x40,
  kBitmapClipped = 0x41,
  kBitmapRepeatHard = 0x42,
  kBitmapClippedHard = 0x43,
};

struct GradientStop {
  uint8_t ratio;
  swf::Rgba color;
};

struct FillStyle {
  uint8_t type = kSolid;
  swf::Rgba color;
  swf::Matrix matrix;  // gradient square or bitmap pixels to twips
  std::vector<GradientStop> stops;
  int spread = 0;         // 0 pad, 1 reflect, 2 repeat
  int interpolation = 0;  // 0 RGB, 1 linear RGB
  double focal = 0;
  uint16_t bitmapId = 0;

  static FillStyle Solid(swf::Rgba c) {
    FillStyle f;
    f.color = c;
    return f;
  }
  static FillStyle Gradient(uint8_t type, const swf::Matrix& m, std::vector<GradientStop> stops,
                            int spread = 0, int interpolation = 0) {
    FillStyle f;
    f.type = type;
    f.matrix = m;
    f.stops = std::move(stops);
    f.spread = spread;
    f.interpolation = interpolation;
    return f;
  }
  static FillStyle Bitmap(uint8_t type, uint16_t id, const swf::Matrix& m) {
    FillStyle f;
    f.type = type;
    f.bitmapId = id;
    f.matrix = m;
    return f;
  }
};

struct LineStyle {
  uint16_t width = 20;
  swf::Rgba color;
  // LINESTYLE2 (DefineShape4) only:
  int startCap = 0, endCap = 0;  // 0 round, 1 none, 2 square
  int join = 0;                  // 0 round, 1 bevel, 2 miter
  double miterLimit = 3;
  bool noHScale = false, noVScale = false;
  bool hasFill = false;
  FillStyle fill;
};

inline void PutFill(Bytes& out, const FillStyle& f, int version) {
  out.u8(f.type);
  if (f.type == kSolid) {
    PutColor(out, f.color, version >= 3);
  } else if (f.type >= 0x40) {
    out.u16(f.bitmapId);
    PutMatrixBytes(out, f.matrix);
  } else {
    PutMatrixBytes(out, f.matrix);
    out.u8(static_cast<uint32_t>(f.spread << 6 | f.interpolation << 4 | (f.stops.size() & 15)));
    for (const GradientStop& s : f.stops) {
      out.u8(s.ratio);
      PutColor(out, s.color, version >= 3);
    }
    if (f.type == kFocal) out.u16(static_cast<uint32_t>(static_cast<int32_t>(f.focal * 256)));
  }
}

inline void PutLine2Flags(Bytes& out, const LineStyle& l) {
  Bits b;
  b.put(static_cast<uint32_t>(l.startCap), 2);
  b.put(static_cast<uint32_t>(l.join), 2);
  b.flag(l.hasFill);
  b.flag(l.noHScale);
  b.flag(l.noVScale);
  b.flag(false);
  b.put(0, 5);
  b.flag(false);
  b.put(static_cast<uint32_t>(l.endCap), 2);
  out.add(b.b);
  if (l.join == 2) out.u16(static_cast<uint32_t>(l.miterLimit * 256));
}

inline void PutLine(Bytes& out, const LineStyle& l, int version) {
  out.u16(l.width);
  if (version < 4) {
    PutColor(out, l.color, version >= 3);
    return;
  }
  PutLine2Flags(out, l);
  if (l.hasFill)
    PutFill(out, l.fill, version);
  else
    PutRgba(out, l.color);
}

// The records of a SHAPE: moves, style selections, new style layers and
// edges in absolute twips; style changes are merged into one record before
// the next edge, as exporters write them.
class ShapeBuilder {
 public:
  std::vector<FillStyle> fills;
  std::vector<LineStyle> lines;

  ShapeBuilder& moveTo(int32_t x, int32_t y) {
    ops_.push_back({Op::Move, x, y});
    return *this;
  }
  ShapeBuilder& fill0(int i) { return style(Op::Fill0, i); }
  ShapeBuilder& fill1(int i) { return style(Op::Fill1, i); }
  ShapeBuilder& line(int i) { return style(Op::Line, i); }
  ShapeBuilder& lineTo(int32_t x, int32_t y) {
    ops_.push_back({Op::LineTo, x, y});
    return *this;
  }
  ShapeBuilder& curveTo(int32_t cx, int32_t cy, int32_t x, int32_t y) {
    ops_.push_back({Op::CurveTo, x, y, cx, cy});
    return *this;
  }
  // A new layer of styles; later selections index into it.
  ShapeBuilder& newStyles(std::vector<FillStyle> f, std::vector<LineStyle> l) {
    ops_.push_back({Op::NewStyles, static_cast<int32_t>(layers_.size())});
    layers_.push_back({std::move(f), std::move(l)});
    return *this;
  }
  // A closed rectangle from the current selection.
  ShapeBuilder& rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    return moveTo(x0, y0).lineTo(x1, y0).lineTo(x1, y1).lineTo(x0, y1).lineTo(x0, y0);
  }

  // FILLSTYLEARRAY, LINESTYLEARRAY and the SHAPE records.
  std::vector<uint8_t> withStyles(int version) const {
    Bytes out;
    putStyles(out, fills, lines, version);
    putRecords(out, version, bitsFor(fills.size()), bitsFor(lines.size()), true);
    return out.b;
  }
  // A SHAPE alone (glyphs, morph edges): one fill bit, no lines.
  std::vector<uint8_t> records(int fillBits = 1, int lineBits = 0) const {
    Bytes out;
    putRecords(out, 1, fillBits, lineBits, false);
    return out.b;
  }
  // The body of DefineShape `version` (1..4); DefineShape4's edge bounds are
  // `edges` if given, else the bounds.
  std::vector<uint8_t> defineShape(uint16_t id, const swf::Rect& bounds, int version,
                                   bool nonZero = false, const swf::Rect* edges = nullptr) const {
    Bytes out;
    out.u16(id);
    PutRectBytes(out, bounds);
    if (version == 4) {
      PutRectBytes(out, edges ? *edges : bounds);
      out.u8(nonZero ? 0x04 : 0);
    }
    out.add(withStyles(version));
    return out.b;
  }

  static int bitsFor(std::size_t n) { return UnsignedBits(static_cast<uint32_t>(n)); }

  static void putStyles(Bytes& out, const std::vector<FillStyle>& f,
                        const std::vector<LineStyle>& l, int version) {
    PutCount(out, f.size());
    for (const FillStyle& s : f) PutFill(out, s, version);
    PutCount(out, l.size());
    for (const LineStyle& s : l) PutLine(out, s, version);
  }

  void putRecords(Bytes& out, int version, int fillBits, int lineBits, bool styled) const {
    Bits b;
    b.put(static_cast<uint32_t>(fillBits), 4);
    b.put(static_cast<uint32_t>(lineBits), 4);
    int32_t px = 0, py = 0;
    std::optional<std::pair<int32_t, int32_t>> move;
    std::optional<int> f0, f1, ln;
    auto flush = [&]() {
      if (!move && !f0 && !f1 && !ln) return;
      b.put(0, 2);
      b.flag(ln.has_value());
      b.flag(f1.has_value());
      b.flag(f0.has_value());
      b.flag(move.has_value());
      if (move) {
        int n = SignedBits({move->first, move->second});
        b.put(static_cast<uint32_t>(n), 5);
        b.putSigned(move->first, n);
        b.putSigned(move->second, n);
      }
      if (f0) b.put(static_cast<uint32_t>(*f0), fillBits);
      if (f1) b.put(static_cast<uint32_t>(*f1), fillBits);
      if (ln) b.put(static_cast<uint32_t>(*ln), lineBits);
      move.reset();
      f0.reset();
      f1.reset();
      ln.reset();
    };
    // A layer's record carries nothing else, so its selections that follow
    // are written with the new layer's index widths.
    auto putLayer = [&](int layer) {
      if (!styled) return;
      b.put(0, 1);
      b.put(0x10, 5);
      b.align();
      Bytes s;
      const auto& l = layers_[static_cast<std::size_t>(layer)];
      putStyles(s, l.first, l.second, version);
      b.b.insert(b.b.end(), s.b.begin(), s.b.end());
      fillBits = bitsFor(l.first.size());
      lineBits = bitsFor(l.second.size());
      b.put(static_cast<uint32_t>(fillBits), 4);
      b.put(static_cast<uint32_t>(lineBits), 4);
    };
    for (const Op& o : ops_) {
      switch (o.kind) {
        case Op::Move:
          move = std::pair{o.x, o.y};
          px = o.x;
          py = o.y;
          break;
        case Op::Fill0:
          f0 = o.x;
          break;
        case Op::Fill1:
          f1 = o.x;
          break;
        case Op::Line:
          ln = o.x;
          break;
        case Op::NewStyles:
          flush();
          putLayer(o.x);
          break;
        case Op::LineTo: {
          flush();
          int32_t dx = o.x - px, dy = o.y - py;
          int n = std::max(2, SignedBits({dx, dy}));
          b.put(1, 1);
          b.put(1, 1);
          b.put(static_cast<uint32_t>(n - 2), 4);
          if (dx != 0 && dy != 0) {
            b.put(1, 1);
            b.putSigned(dx, n);
            b.putSigned(dy, n);
          } else {
            b.put(0, 1);
            b.flag(dx == 0);  // vertical
            b.putSigned(dx == 0 ? dy : dx, n);
          }
          px = o.x;
          py = o.y;
          break;
        }
        case Op::CurveTo: {
          flush();
          int32_t cdx = o.cx - px, cdy = o.cy - py, adx = o.x - o.cx, ady = o.y - o.cy;
          int n = std::max(2, SignedBits({cdx, cdy, adx, ady}));
          b.put(1, 1);
          b.put(0, 1);
          b.put(static_cast<uint32_t>(n - 2), 4);
          for (int32_t v : {cdx, cdy, adx, ady}) b.putSigned(v, n);
          px = o.x;
          py = o.y;
          break;
        }
      }
    }
    flush();
    b.put(0, 6);  // end of shape
    out.add(b.b);
  }

 private:
  struct Op {
    enum Kind { Move, Fill0, Fill1, Line, NewStyles, LineTo, CurveTo } kind;
    int32_t x = 0, y = 0, cx = 0, cy = 0;
  };
  ShapeBuilder& style(Op::Kind k, int i) {
    ops_.push_back({k, i});
    return *this;
  }
  std::vector<Op> ops_;
  std::vector<std::pair<std::vector<FillStyle>, std::vector<LineStyle>>> layers_;
};

// DefineMorphShape 1/2: start and end styles pair up by index, and the end
// shape repeats the start's edges (moved) without style selections.
struct MorphBuilder {
  std::vector<std::pair<FillStyle, FillStyle>> fills;
  std::vector<std::pair<LineStyle, LineStyle>> lines;
  ShapeBuilder start, end;

  std::vector<uint8_t> body(uint16_t id, const swf::Rect& startBounds, const swf::Rect& endBounds,
                            int version) const {
    Bytes out;
    out.u16(id);
    PutRectBytes(out, startBounds);
    PutRectBytes(out, endBounds);
    if (version == 2) {
      PutRectBytes(out, startBounds);
      PutRectBytes(out, endBounds);
      out.u8(0x01);
    }
    Bytes styles;
    PutCount(styles, fills.size());
    for (const auto& [a, b] : fills) putFill(styles, a, b);
    PutCount(styles, lines.size());
    for (const auto& [a, b] : lines) {
      styles.u16(a.width);
      styles.u16(b.width);
      if (version == 2) PutLine2Flags(styles, a);
      if (version == 2 && a.hasFill) {
        putFill(styles, a.fill, b.fill);
      } else {
        PutRgba(styles, a.color);
        PutRgba(styles, b.color);
      }
    }
    Bytes startEdges;
    start.putRecords(startEdges, 3, ShapeBuilder::bitsFor(fills.size()),
                     ShapeBuilder::bitsFor(lines.size()), false);
    Bytes endEdges;
    end.putRecords(endEdges, 3, 0, 0, false);
    out.u32(static_cast<uint32_t>(styles.size() + startEdges.size()));
    out.add(styles.b);
    out.add(startEdges.b);
    out.add(endEdges.b);
    return out.b;
  }

 private:
  static void putFill(Bytes& out, const FillStyle& a, const FillStyle& b) {
    out.u8(a.type);
    if (a.type == kSolid) {
      PutRgba(out, a.color);
      PutRgba(out, b.color);
    } else if (a.type >= 0x40) {
      out.u16(a.bitmapId);
      PutMatrixBytes(out, a.matrix);
      PutMatrixBytes(out, b.matrix);
    } else {
      PutMatrixBytes(out, a.matrix);
      PutMatrixBytes(out, b.matrix);
      out.u8(static_cast<uint32_t>(a.spread << 6 | a.interpolation << 4 | (a.stops.size() & 15)));
      for (std::size_t i = 0; i < a.stops.size(); ++i) {
        out.u8(a.stops[i].ratio);
        PutRgba(out, a.stops[i].color);
        out.u8(b.stops[i].ratio);
        PutRgba(out, b.stops[i].color);
      }
      if (a.type == kFocal) {
        out.u16(static_cast<uint32_t>(static_cast<int32_t>(a.focal * 256)));
        out.u16(static_cast<uint32_t>(static_cast<int32_t>(b.focal * 256)));
      }
    }
  }
};

// DefineBitsLossless(2) from straight RGBA pixels, row by row: format 5
// (32-bit; premultiplied in version 2), 4 (15-bit) or 3 (a palette of the
// distinct colours, at most 256).
inline std::vector<uint8_t> LosslessBody(uint16_t id, int version, int format, int w, int h,
                                         const std::vector<swf::Rgba>& px) {
  Bytes out;
  out.u16(id);
  out.u8(static_cast<uint32_t>(format));
  out.u16(static_cast<uint32_t>(w));
  out.u16(static_cast<uint32_t>(h));
  std::vector<uint8_t> raw;
  auto pm = [version](uint8_t c, uint8_t a) {
    return version == 2 ? static_cast<uint8_t>((c * a + 127) / 255) : c;
  };
  if (format == 3) {
    std::vector<swf::Rgba> palette;
    std::vector<uint8_t> index;
    for (const swf::Rgba& c : px) {
      std::size_t k = 0;
      while (k < palette.size() && palette[k] != c) ++k;
      if (k == palette.size()) palette.push_back(c);
      index.push_back(static_cast<uint8_t>(k));
    }
    out.u8(static_cast<uint32_t>(palette.size() - 1));
    for (const swf::Rgba& c : palette) {
      raw.push_back(pm(c.r, c.a));
      raw.push_back(pm(c.g, c.a));
      raw.push_back(pm(c.b, c.a));
      if (version == 2) raw.push_back(c.a);
    }
    int stride = (w + 3) & ~3;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < stride; ++x)
        raw.push_back(x < w ? index[static_cast<std::size_t>(y) * w + x] : 0);
  } else if (format == 4) {
    int stride = (w * 2 + 3) & ~3;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < stride / 2; ++x) {
        swf::Rgba c = x < w ? px[static_cast<std::size_t>(y) * w + x] : swf::Rgba{};
        uint32_t v = (c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3);
        raw.push_back(static_cast<uint8_t>(v >> 8));
        raw.push_back(static_cast<uint8_t>(v));
      }
  } else {
    for (const swf::Rgba& c : px) {
      raw.push_back(version == 2 ? c.a : 0xFF);
      raw.push_back(pm(c.r, c.a));
      raw.push_back(pm(c.g, c.a));
      raw.push_back(pm(c.b, c.a));
    }
  }
  out.add(Deflate(raw));
  return out.b;
}

// DefineBitsJPEG2 (or DefineBits with tables elsewhere): the JPEG stream,
// optionally behind the stray end/start pair older exporters wrote.
inline std::vector<uint8_t> JpegBody(uint16_t id, const std::vector<uint8_t>& jpeg,
                                     bool strayMarkers = false) {
  Bytes out;
  out.u16(id);
  if (strayMarkers) out.add({0xFF, 0xD9, 0xFF, 0xD8});
  out.add(jpeg);
  return out.b;
}

// DefineBitsJPEG3: the JPEG and a zlib plane of one alpha byte per pixel.
inline std::vector<uint8_t> Jpeg3Body(uint16_t id, const std::vector<uint8_t>& jpeg,
                                      const std::vector<uint8_t>& alpha) {
  Bytes out;
  out.u16(id);
  out.u32(static_cast<uint32_t>(jpeg.size()));
  out.add(jpeg);
  out.add(Deflate(alpha));
  return out.b;
}

struct FontGlyph {
  ShapeBuilder shape;  // EM square of 1024 (DefineFont2) or 20480 (DefineFont3)
  uint16_t code = 0;
  int16_t advance = 0;
};

// DefineFont2 or 3 with layout (ascent, descent, advances; no kerning).
inline std::vector<uint8_t> FontBody(uint16_t id, int version, const std::string& name,
                                     const std::vector<FontGlyph>& glyphs, int16_t ascent,
                                     int16_t descent) {
  Bytes out;
  out.u16(id);
  out.u8(0x80 | 0x08 | 0x04);  // layout, wide offsets, wide codes
  out.u8(1);
  out.u8(static_cast<uint32_t>(name.size()));
  out.b.insert(out.b.end(), name.begin(), name.end());
  out.u16(static_cast<uint32_t>(glyphs.size()));
  std::vector<std::vector<uint8_t>> shapes;
  for (const FontGlyph& g : glyphs) shapes.push_back(g.shape.records());
  uint32_t offset = static_cast<uint32_t>(4 * glyphs.size() + 4);
  for (const auto& s : shapes) {
    out.u32(offset);
    offset += static_cast<uint32_t>(s.size());
  }
  out.u32(offset);  // code table
  for (const auto& s : shapes) out.add(s);
  for (const FontGlyph& g : glyphs) out.u16(g.code);
  out.u16(static_cast<uint32_t>(static_cast<uint16_t>(ascent)));
  out.u16(static_cast<uint32_t>(static_cast<uint16_t>(descent)));
  out.u16(0);  // leading
  for (const FontGlyph& g : glyphs)
    out.u16(static_cast<uint32_t>(static_cast<uint16_t>(g.advance)));
  for (std::size_t i = 0; i < glyphs.size(); ++i) PutRectBytes(out, swf::Rect{});
  out.u16(0);  // kerning pairs
  (void)version;
  return out.b;
}

// DefineFont (version 1): the glyph shapes alone.
inline std::vector<uint8_t> Font1Body(uint16_t id, const std::vector<FontGlyph>& glyphs) {
  Bytes out;
  out.u16(id);
  std::vector<std::vector<uint8_t>> shapes;
  for (const FontGlyph& g : glyphs) shapes.push_back(g.shape.records());
  uint32_t offset = static_cast<uint32_t>(2 * glyphs.size());
  for (const auto& s : shapes) {
    out.u16(offset);
    offset += static_cast<uint32_t>(s.size());
  }
  for (const auto& s : shapes) out.add(s);
  return out.b;
}

struct TextRecord {
  uint16_t fontId = 0;  // 0: keep the last
  std::optional<swf::Rgba> color;
  std::optional<int16_t> x, y;
  uint16_t height = 0;
  std::vector<std::pair<uint16_t, int32_t>> glyphs;  // index, advance
};

// DefineText (version 1, RGB colours) or DefineText2 (RGBA).
inline std::vector<uint8_t> TextBody(uint16_t id, int version, const swf::Rect& bounds,
                                     const swf::Matrix& m, const std::vector<TextRecord>& recs) {
  Bytes out;
  out.u16(id);
  PutRectBytes(out, bounds);
  PutMatrixBytes(out, m);
  uint32_t maxIndex = 0;
  int advBits = 1;
  for (const TextRecord& r : recs)
    for (auto& [g, a] : r.glyphs) {
      maxIndex = std::max<uint32_t>(maxIndex, g);
      advBits = std::max(advBits, SignedBits(a));
    }
  int glyphBits = std::max(1, UnsignedBits(maxIndex));
  out.u8(static_cast<uint32_t>(glyphBits));
  out.u8(static_cast<uint32_t>(advBits));
  for (const TextRecord& r : recs) {
    uint32_t flags =
        0x80 | (r.fontId ? 0x08 : 0) | (r.color ? 0x04 : 0) | (r.y ? 0x02 : 0) | (r.x ? 0x01 : 0);
    out.u8(flags);
    if (r.fontId) out.u16(r.fontId);
    if (r.color) PutColor(out, *r.color, version == 2);
    if (r.x) out.u16(static_cast<uint32_t>(static_cast<uint16_t>(*r.x)));
    if (r.y) out.u16(static_cast<uint32_t>(static_cast<uint16_t>(*r.y)));
    if (r.fontId) out.u16(r.height);
    out.u8(static_cast<uint32_t>(r.glyphs.size()));
    Bits b;
    for (auto& [g, a] : r.glyphs) {
      b.put(g, glyphBits);
      b.putSigned(a, advBits);
    }
    out.add(b.b);
  }
  out.u8(0);
  return out.b;
}

struct EditTextFields {
  swf::Rect bounds;
  uint16_t fontId = 0;
  uint16_t height = 240;
  swf::Rgba color{0, 0, 0, 255};
  std::string text;
  bool html = false, multiline = false, wordWrap = false, border = false, useOutlines = true;
  int align = 0;
};

inline std::vector<uint8_t> EditTextBody(uint16_t id, const EditTextFields& f) {
  Bytes out;
  out.u16(id);
  PutRectBytes(out, f.bounds);
  out.u8(0x80 | (f.wordWrap ? 0x40 : 0) | (f.multiline ? 0x20 : 0) | 0x08 | 0x04 |
         (f.fontId ? 0x01 : 0));
  out.u8(0x20 | (f.border ? 0x08 : 0) | (f.html ? 0x02 : 0) | (f.useOutlines ? 0x01 : 0));
  if (f.fontId) {
    out.u16(f.fontId);
    out.u16(f.height);
  }
  PutRgba(out, f.color);
  out.u8(static_cast<uint32_t>(f.align));
  out.u16(0);
  out.u16(0);
  out.u16(0);
  out.u16(0);
  out.str("field");
  out.str(f.text);
  return out.b;
}

struct ButtonEntry {
  uint8_t states = 0x01;  // 1 up, 2 over, 4 down, 8 hit
  uint16_t characterId = 0;
  uint16_t depth = 1;
  swf::Matrix matrix;
  swf::ColorTransform colorTransform;
};

// DefineButton (version 1, no colour transforms, an empty action list) or
// DefineButton2 (no condition actions).
inline std::vector<uint8_t> ButtonBody(uint16_t id, int version,
                                       const std::vector<ButtonEntry>& entries) {
  Bytes out;
  out.u16(id);
  if (version == 2) {
    out.u8(0);
    out.u16(0);
  }
  for (const ButtonEntry& e : entries) {
    out.u8(e.states);
    out.u16(e.characterId);
    out.u16(e.depth);
    PutMatrixBytes(out, e.matrix);
    if (version == 2) {
      Bits b;
      PutColorTransform(b, e.colorTransform, true);
      out.add(b.b);
    }
  }
  out.u8(0);
  if (version == 1) out.u8(0);  // ActionEndFlag
  return out.b;
}

}  // namespace glimmer::swfw

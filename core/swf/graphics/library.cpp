// GraphicsLibrary: the tag bodies of the drawing characters, read into the
// forms the canvas draws.
#include <algorithm>

#include "core/swf/graphics/characters.h"
#include "core/swf/graphics/text_layout.h"

namespace glimmer::swf {

using namespace gfx;

namespace {

enum TagCode : uint16_t {
  kDefineShape = 2,
  kDefineBits = 6,
  kDefineButton = 7,
  kJpegTables = 8,
  kDefineFont = 10,
  kDefineText = 11,
  kDefineFontInfo = 13,
  kDefineBitsLossless = 20,
  kDefineBitsJpeg2 = 21,
  kDefineShape2 = 22,
  kDefineButtonCxform = 23,
  kDefineShape3 = 32,
  kDefineText2 = 33,
  kDefineButton2 = 34,
  kDefineBitsJpeg3 = 35,
  kDefineBitsLossless2 = 36,
  kDefineEditText = 37,
  kDefineMorphShape = 46,
  kDefineFont2 = 48,
  kDefineFontInfo2 = 62,
  kDefineFontAlignZones = 73,
  kDefineFont3 = 75,
  kDefineShape4 = 83,
  kDefineMorphShape2 = 84,
  kDefineFontName = 88,
  kDefineBitsJpeg4 = 90,
};

[[noreturn]] void Damaged(const char* what) {
  throw SwfError(std::string("The movie is damaged: ") + what + ".");
}

Shape ReadDefineShape(Reader& r, int tag) {
  Rect bounds = ReadRect(r), edges = bounds;
  bool nonZero = false;
  if (tag == 4) {
    edges = ReadRect(r);
    nonZero = r.u8() & 0x04;
  }
  Shape s = ReadShape(r, tag, true);
  s.bounds = bounds;
  s.edgeBounds = edges;
  s.nonZero = nonZero;
  return s;
}

// Glyph shapes between consecutive offsets of a font's offset table.
std::vector<Glyph> ReadGlyphs(const uint8_t* table, std::size_t size,
                              const std::vector<uint32_t>& offsets, std::size_t end) {
  std::vector<Glyph> glyphs(offsets.size());
  for (std::size_t i = 0; i < offsets.size(); ++i) {
    std::size_t from = offsets[i];
    std::size_t to = i + 1 < offsets.size() ? offsets[i + 1] : end;
    if (from > to || to > size) Damaged("a font's glyph table points outside the font");
    if (from == to) continue;
    Reader g(table + from, to - from);
    glyphs[i].shape = ReadShape(g, 1, false);
    glyphs[i].shape.nonZero = true;
    // Glyph bounds, for culling: taken from the edges.
    Rect& b = glyphs[i].shape.bounds;
    bool first = true;
    for (const Layer& l : glyphs[i].shape.layers)
      for (const Edge& e : l.edges)
        for (auto [x, y] : {std::pair{e.x0, e.y0}, {e.cx, e.cy}, {e.x1, e.y1}}) {
          if (!e.curve && x == e.cx && y == e.cy) continue;
          int32_t ix = static_cast<int32_t>(x), iy = static_cast<int32_t>(y);
          if (first) {
            b = {ix, ix, iy, iy};
            first = false;
          }
          b.xMin = std::min(b.xMin, ix);
          b.xMax = std::max(b.xMax, ix + 1);
          b.yMin = std::min(b.yMin, iy);
          b.yMax = std::max(b.yMax, iy + 1);
        }
  }
  return glyphs;
}

Font ReadFont1(Reader& r) {
  Font f;
  std::size_t start = r.pos();
  const uint8_t* table = r.here();
  std::size_t size = r.remaining();
  if (size < 2) return f;  // a font with no glyphs
  Reader o(table, size);
  uint32_t first = o.u16();
  if (first % 2 || first > size) Damaged("a font's offset table is damaged");
  std::vector<uint32_t> offsets(first / 2);
  o.seek(0);
  for (auto& v : offsets) v = o.u16();
  f.glyphs = ReadGlyphs(table, size, offsets, size);
  r.seek(start + size);
  return f;
}

Font ReadFont23(Reader& r, int version) {
  Font f;
  uint8_t flags = r.u8();
  bool hasLayout = flags & 0x80;
  bool wideOffsets = flags & 0x08;
  bool wideCodes = flags & 0x04;
  f.italic = flags & 0x02;
  f.bold = flags & 0x01;
  f.emScale20 = version == 3;
  r.u8();  // language
  std::size_t nameLen = r.u8();
  const uint8_t* name = r.bytes(nameLen);
  f.name.assign(reinterpret_cast<const char*>(name), nameLen);
  while (!f.name.empty() && f.name.back() == 0) f.name.pop_back();
  std::size_t count = r.u16();
  const uint8_t* table = r.here();
  std::size_t tableStart = r.pos();
  std::size_t entry = wideOffsets ? 4 : 2;
  if (count * entry > r.remaining()) Damaged("a font lists more glyphs than it holds");
  std::vector<uint32_t> offsets(count);
  for (auto& v : offsets) v = wideOffsets ? r.u32() : r.u16();
  uint32_t codeOffset = 0;
  if (count > 0 || r.remaining() >= entry) codeOffset = wideOffsets ? r.u32() : r.u16();
  std::size_t tableSize = r.size() - tableStart;
  if (count > 0) {
    if (codeOffset > tableSize) Damaged("a font's code table lies past its end");
    f.glyphs = ReadGlyphs(table, tableSize, offsets, codeOffset);
    r.seek(tableStart + codeOffset);
    for (Glyph& g : f.glyphs) g.code = wideCodes ? r.u16() : r.u8();
  }
  if (hasLayout && r.remaining() >= 6) {
    f.hasLayout = true;
    f.ascent = r.s16();
    f.descent = r.s16();
    f.leading = r.s16();
    for (Glyph& g : f.glyphs) g.advance = r.s16();
    // Per-glyph bounds and kerning follow; the layout here does not use them.
  }
  return f;
}

void ReadFontInfo(Reader& r, int version, Font& f) {
  std::size_t nameLen = r.u8();
  const uint8_t* name = r.bytes(nameLen);
  f.name.assign(reinterpret_cast<const char*>(name), nameLen);
  uint8_t flags = r.u8();
  f.italic = flags & 0x04;
  f.bold = flags & 0x02;
  bool wide = flags & 0x01;
  if (version == 2) r.u8();  // language
  for (Glyph& g : f.glyphs) {
    if (r.remaining() < (wide ? 2u : 1u)) break;
    g.code = wide ? r.u16() : r.u8();
  }
}

Text ReadText(Reader& r, int version) {
  Text t;
  t.bounds = ReadRect(r);
  t.matrix = ReadMatrix(r);
  int glyphBits = r.u8();
  int advanceBits = r.u8();
  if (glyphBits > 32 || advanceBits > 32) Damaged("a text has impossible field sizes");
  uint16_t font = 0;
  Rgba color{0, 0, 0, 255};
  double x = 0, y = 0;
  uint16_t height = 0;
  std::size_t total = 0;
  for (;;) {
    uint8_t flags = r.u8();
    if (flags == 0) break;
    if (flags & 0x08) font = r.u16();
    if (flags & 0x04) color = version == 2 ? ReadRgba(r) : ReadRgb(r);
    if (flags & 0x01) x = r.s16();
    if (flags & 0x02) y = r.s16();
    if (flags & 0x08) height = r.u16();
    std::size_t count = r.u8();
    TextRun run;
    run.fontId = font;
    run.color = color;
    run.y = y;
    run.height = height;
    for (std::size_t i = 0; i < count; ++i) {
      TextGlyph g;
      g.index = static_cast<uint16_t>(r.ub(glyphBits));
      g.x = x;
      x += r.sb(advanceBits);
      run.glyphs.push_back(g);
    }
    r.align();
    total += count;
    if (total > kMaxEdgesPerShape) Damaged("a text has too many glyphs");
    t.runs.push_back(std::move(run));
  }
  return t;
}

EditText ReadEditText(Reader& r) {
  EditText e;
  e.bounds = ReadRect(r);
  uint8_t f1 = r.u8(), f2 = r.u8();
  bool hasText = f1 & 0x80;
  e.wordWrap = f1 & 0x40;
  e.multiline = f1 & 0x20;
  bool hasColor = f1 & 0x04;
  bool hasMaxLength = f1 & 0x02;
  bool hasFont = f1 & 0x01;
  bool hasFontClass = f2 & 0x80;
  bool hasLayout = f2 & 0x20;
  e.border = f2 & 0x08;
  e.html = f2 & 0x02;
  e.useOutlines = f2 & 0x01;
  if (hasFont) e.fontId = r.u16();
  if (hasFontClass) r.cstring();
  if (hasFont || hasFontClass) e.height = r.u16();
  if (hasColor) e.color = ReadRgba(r);
  if (hasMaxLength) r.u16();
  if (hasLayout) {
    e.align = r.u8();
    e.leftMargin = r.u16();
    e.rightMargin = r.u16();
    e.indent = r.u16();
    e.leading = r.s16();
  }
  r.cstring();  // variable name
  if (hasText) e.initialText = r.cstring();
  return e;
}

// BUTTONRECORDs up to their end byte, those of no state left out.
std::vector<ButtonRecord> ReadButtonRecords(Reader& r, int version) {
  std::vector<ButtonRecord> up;
  for (;;) {
    uint8_t flags = r.u8();
    if (flags == 0) break;
    ButtonRecord b;
    b.states = flags & 0x0F;
    b.characterId = r.u16();
    b.depth = r.u16();
    b.matrix = ReadMatrix(r);
    if (version == 2) {
      b.colorTransform = ReadColorTransform(r, true);
      if (flags & 0x10) ReadFilterList(r, b.filters);
      if (flags & 0x20) b.blendMode = BlendModeFromByte(r.u8());
    }
    if (b.states) {
      if (up.size() >= 0xFFFF) Damaged("a button has too many records");
      up.push_back(b);
    }
  }
  std::stable_sort(up.begin(), up.end(),
                   [](const ButtonRecord& a, const ButtonRecord& b) { return a.depth < b.depth; });
  return up;
}

}  // namespace

const BitmapData* GraphicsLibrary::Impl::bitmap(uint16_t id) const {
  const Character* c = find(id);
  if (!c) return nullptr;
  auto* b = std::get_if<std::shared_ptr<const BitmapData>>(c);
  return b && (*b)->width > 0 && (*b)->height > 0 ? b->get() : nullptr;
}

GraphicsLibrary::GraphicsLibrary(int swfVersion) : impl_(std::make_unique<Impl>()) {
  impl_->swfVersion = swfVersion;
}

GraphicsLibrary::~GraphicsLibrary() = default;

bool GraphicsLibrary::Handles(uint16_t tagCode) {
  switch (tagCode) {
    case kDefineShape:
    case kDefineShape2:
    case kDefineShape3:
    case kDefineShape4:
    case kDefineMorphShape:
    case kDefineMorphShape2:
    case kDefineBits:
    case kJpegTables:
    case kDefineBitsJpeg2:
    case kDefineBitsJpeg3:
    case kDefineBitsJpeg4:
    case kDefineBitsLossless:
    case kDefineBitsLossless2:
    case kDefineFont:
    case kDefineFont2:
    case kDefineFont3:
    case kDefineFontInfo:
    case kDefineFontInfo2:
    case kDefineFontAlignZones:
    case kDefineFontName:
    case kDefineText:
    case kDefineText2:
    case kDefineEditText:
    case kDefineButton:
    case kDefineButton2:
    case kDefineButtonCxform:
      return true;
    default:
      return false;
  }
}

void GraphicsLibrary::define(uint16_t tagCode, const uint8_t* body, std::size_t size) {
  Impl& lib = *impl_;
  Reader r(body, size);
  if (tagCode == kJpegTables) {
    lib.jpegTables.assign(body, body + size);
    lib.hasJpegTables = true;
    return;
  }
  uint16_t id = r.u16();
  auto add = [&](Character c) {
    if (auto* b = std::get_if<std::shared_ptr<const BitmapData>>(&c)) {
      std::size_t n = (*b)->pixels.size();
      if (n > kMaxBitmapBytesPerMovie - lib.bitmapBytes)
        throw SwfError("The movie's bitmaps take more memory than a movie may use.");
      if (lib.characters.count(id)) return;
      lib.bitmapBytes += n;
    }
    // A second definition of an id is ignored, as the reference player does.
    if (!lib.fonts.count(id)) lib.characters.emplace(id, std::move(c));
  };
  // A bitmap that cannot be read is still a character: it shows nothing.
  auto bitmap = [&](auto decode) {
    try {
      add(decode());
    } catch (const SwfError&) {
      add(std::make_shared<const BitmapData>());
      throw;
    }
  };
  switch (tagCode) {
    case kDefineShape:
      add(ReadDefineShape(r, 1));
      break;
    case kDefineShape2:
      add(ReadDefineShape(r, 2));
      break;
    case kDefineShape3:
      add(ReadDefineShape(r, 3));
      break;
    case kDefineShape4:
      add(ReadDefineShape(r, 4));
      break;
    case kDefineMorphShape:
      add(ReadMorphShape(r, 1));
      break;
    case kDefineMorphShape2:
      add(ReadMorphShape(r, 2));
      break;
    case kDefineBits:
      bitmap([&] {
        return DecodeJpegTag(r.here(), r.remaining(), lib.hasJpegTables ? &lib.jpegTables : nullptr,
                             nullptr, 0);
      });
      break;
    case kDefineBitsJpeg2:
      bitmap([&] { return DecodeJpegTag(r.here(), r.remaining(), nullptr, nullptr, 0); });
      break;
    case kDefineBitsJpeg3:
    case kDefineBitsJpeg4:
      bitmap([&] {
        uint32_t length = r.u32();
        if (tagCode == kDefineBitsJpeg4) r.u16();  // deblocking
        if (length > r.remaining()) Damaged("a bitmap's image data runs past its tag");
        const uint8_t* image = r.bytes(length);
        return DecodeJpegTag(image, length, nullptr, r.here(), r.remaining());
      });
      break;
    case kDefineBitsLossless:
      bitmap([&] { return DecodeLosslessTag(r, 1); });
      break;
    case kDefineBitsLossless2:
      bitmap([&] { return DecodeLosslessTag(r, 2); });
      break;
    case kDefineFont:
      if (!lib.characters.count(id)) lib.fonts.emplace(id, ReadFont1(r));
      break;
    case kDefineFont2:
    case kDefineFont3:
      if (!lib.characters.count(id))
        lib.fonts.emplace(id, ReadFont23(r, tagCode == kDefineFont3 ? 3 : 2));
      break;
    case kDefineFontInfo:
    case kDefineFontInfo2: {
      auto it = lib.fonts.find(id);
      if (it != lib.fonts.end()) ReadFontInfo(r, tagCode == kDefineFontInfo2 ? 2 : 1, it->second);
      break;
    }
    case kDefineFontAlignZones:
    case kDefineFontName:
      break;  // hinting and licence text: nothing to draw
    case kDefineText:
      add(ReadText(r, 1));
      break;
    case kDefineText2:
      add(ReadText(r, 2));
      break;
    case kDefineEditText: {
      EditText e = ReadEditText(r);
      LayOutEditText(lib, e);
      add(std::move(e));
      break;
    }
    case kDefineButton: {
      Button b;
      b.records = ReadButtonRecords(r, 1);
      add(std::move(b));
      break;
    }
    case kDefineButton2: {
      Button b;
      b.trackAsMenu = r.u8() & 1;
      r.u16();  // action offset
      b.records = ReadButtonRecords(r, 2);
      add(std::move(b));
      break;
    }
    case kDefineButtonCxform: {
      auto it = lib.characters.find(id);
      if (it == lib.characters.end()) break;
      auto* b = std::get_if<Button>(&it->second);
      if (!b) break;
      ColorTransform cx = ReadColorTransform(r, false);
      for (ButtonRecord& rec : b->records) rec.colorTransform = cx;
      break;
    }
    default:
      break;
  }
}

bool GraphicsLibrary::has(uint16_t id) const {
  return impl_->characters.count(id) || impl_->fonts.count(id);
}

Rect GraphicsLibrary::bounds(uint16_t id, uint16_t ratio, bool edges) const {
  const Character* c = impl_->find(id);
  if (!c) return {};
  if (auto* s = std::get_if<Shape>(c)) return edges ? s->edgeBounds : s->bounds;
  if (auto* m = std::get_if<MorphShape>(c))
    return edges ? m->at(ratio).edgeBounds : m->at(ratio).bounds;
  if (auto* t = std::get_if<Text>(c)) return t->bounds;
  if (auto* e = std::get_if<EditText>(c)) return e->bounds;
  if (auto* b = std::get_if<std::shared_ptr<const BitmapData>>(c))
    return {0, (*b)->width * 20, 0, (*b)->height * 20};
  return {};
}

bool GraphicsLibrary::hitTest(uint16_t id, uint16_t ratio, double x, double y) const {
  const Character* c = impl_->find(id);
  if (!c) return false;
  if (auto* s = std::get_if<Shape>(c)) return ShapeContains(*s, x, y);
  if (auto* m = std::get_if<MorphShape>(c)) return ShapeContains(m->at(ratio), x, y);
  if (auto* t = std::get_if<Text>(c)) {
    // Static text: on a glyph's outline.
    for (const TextRun& run : t->runs) {
      const Font* font = impl_->font(run.fontId);
      if (!font) continue;
      double k = run.height / (font->emScale20 ? 20480.0 : 1024.0);
      for (const TextGlyph& g : run.glyphs) {
        Matrix gm = t->matrix * Matrix{k, 0, 0, k, g.x, run.y};
        if (g.index >= font->glyphs.size() || !gm.invertible()) continue;
        Point p = gm.inverted().apply(x, y);
        if (ShapeContains(font->glyphs[g.index].shape, p.x, p.y, true)) return true;
      }
    }
    return false;
  }
  Rect r = bounds(id, ratio);
  return x >= r.xMin && x <= r.xMax && y >= r.yMin && y <= r.yMax;
}

bool GraphicsLibrary::buttonTracksAsMenu(uint16_t id) const {
  const Character* c = impl_->find(id);
  auto* b = c ? std::get_if<Button>(c) : nullptr;
  return b && b->trackAsMenu;
}

const std::vector<ButtonRecord>* GraphicsLibrary::buttonRecords(uint16_t id) const {
  const Character* c = impl_->find(id);
  if (!c) return nullptr;
  auto* b = std::get_if<Button>(c);
  return b ? &b->records : nullptr;
}

}  // namespace glimmer::swf

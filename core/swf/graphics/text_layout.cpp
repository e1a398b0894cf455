#include "core/swf/graphics/text_layout.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "core/base/text.h"

namespace glimmer::swf::gfx {

std::string PlainTextOfHtml(const std::string& html) {
  std::string out;
  for (std::size_t i = 0; i < html.size();) {
    char c = html[i];
    if (c == '<') {
      std::size_t end = html.find('>', i);
      if (end == std::string::npos) break;
      std::string tag = html.substr(i + 1, end - i - 1);
      for (char& t : tag) t = static_cast<char>(std::tolower(static_cast<unsigned char>(t)));
      if (tag.rfind("br", 0) == 0 || tag == "/p" || tag.rfind("/li", 0) == 0) out += '\n';
      i = end + 1;
    } else if (c == '&') {
      std::size_t end = html.find(';', i);
      std::string ent = end == std::string::npos ? "" : html.substr(i + 1, end - i - 1);
      static const std::pair<const char*, uint32_t> named[] = {
          {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", 0xA0}};
      uint32_t cp = 0;
      for (auto& [n, v] : named)
        if (ent == n) cp = v;
      if (!cp && ent.size() > 1 && ent[0] == '#') {
        bool hex = ent[1] == 'x' || ent[1] == 'X';
        cp = static_cast<uint32_t>(
            std::strtoul(ent.c_str() + (hex ? 2 : 1), nullptr, hex ? 16 : 10));
        if (cp > 0x10FFFF) cp = 0;
      }
      if (!cp) {
        out += c;
        ++i;
        continue;
      }
      AppendUtf8(out, cp);
      i = end + 1;
    } else {
      out += c;
      ++i;
    }
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

std::vector<uint32_t> CodePoints(const std::string& text, bool utf8) {
  std::vector<uint32_t> out;
  for (std::size_t i = 0; i < text.size();) {
    auto b = static_cast<unsigned char>(text[i]);
    if (!utf8 || b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    int n = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    uint32_t cp = b & (0x3F >> n);
    int k = 1;
    for (; k <= n && i + k < text.size(); ++k) {
      auto c = static_cast<unsigned char>(text[i + k]);
      if ((c & 0xC0) != 0x80) break;
      cp = cp << 6 | (c & 0x3F);
    }
    // A broken sequence stands for itself, byte by byte.
    out.push_back(k == n + 1 ? cp : b);
    i += k == n + 1 ? k : 1;
  }
  return out;
}

int Font::glyphFor(uint16_t code) const {
  for (std::size_t i = 0; i < glyphs.size(); ++i)
    if (glyphs[i].code == code) return static_cast<int>(i);
  return -1;
}

namespace {

// A filled rectangle with a hairline edge: the field's background and border.
Shape Box(const Rect& r) {
  Shape s;
  s.bounds = r;
  s.layers.emplace_back();
  Layer& l = s.layers.back();
  Fill white;
  white.color = {255, 255, 255, 255};
  l.fills.push_back(white);
  Line black;
  black.width = 20;
  black.color = {0, 0, 0, 255};
  black.join = Join::Miter;
  l.lines.push_back(black);
  float x0 = r.xMin, x1 = r.xMax, y0 = r.yMin, y1 = r.yMax;
  float pts[5][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
  for (int i = 0; i < 4; ++i) {
    Edge e;
    e.x0 = pts[i][0];
    e.y0 = pts[i][1];
    e.x1 = pts[i + 1][0];
    e.y1 = pts[i + 1][1];
    e.fill1 = 1;
    e.line = 1;
    l.edges.push_back(e);
  }
  return s;
}

}  // namespace
}  // namespace glimmer::swf::gfx

namespace glimmer::swf {

using namespace gfx;

void LayOutEditText(const GraphicsLibrary::Impl& lib, EditText& e) {
  if (e.border) e.decoration.push_back(Box(e.bounds));
  const Font* font = lib.font(e.fontId);
  if (!font || font->glyphs.empty() || e.initialText.empty()) return;
  std::string plain = e.html ? PlainTextOfHtml(e.initialText) : e.initialText;
  std::vector<uint32_t> cps = CodePoints(plain, lib.swfVersion >= 6);
  std::unordered_map<uint32_t, int> index;
  for (std::size_t i = 0; i < font->glyphs.size(); ++i)
    index.emplace(font->glyphs[i].code, static_cast<int>(i));
  const double em = font->emScale20 ? 20480.0 : 1024.0;
  const double k = e.height / em;
  auto advance = [&](int g) -> double {
    const Glyph& gl = font->glyphs[g];
    if (font->hasLayout) return gl.advance * k;
    return (gl.shape.bounds.xMax + em / 16) * k;  // no layout: the glyph's extent and a gap
  };
  const double gutter = 40;  // two pixels each side, as the reference player leaves
  const double left = e.bounds.xMin + gutter + e.leftMargin;
  const double right = e.bounds.xMax - gutter - e.rightMargin;
  const double ascent = font->hasLayout ? font->ascent * k : e.height * 0.8;
  const double descent = font->hasLayout ? font->descent * k : e.height * 0.2;
  const double lineStep = ascent + descent + e.leading;

  // Lines of glyph indexes with their widths; wrapping breaks at spaces.
  struct LineGlyphs {
    std::vector<std::pair<int, double>> glyphs;  // index, advance
    double width = 0;
  };
  std::vector<LineGlyphs> lines(1);
  std::size_t lastSpace = std::string::npos;
  for (std::size_t i = 0; i < cps.size(); ++i) {
    uint32_t c = cps[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < cps.size() && cps[i + 1] == '\n') ++i;
      if (!e.multiline) continue;
      lines.emplace_back();
      lastSpace = std::string::npos;
      continue;
    }
    auto it = index.find(c);
    int glyph;
    double a;
    if (it != index.end()) {
      glyph = it->second;
      a = advance(glyph);
    } else if (c == ' ') {
      // Fonts embedded for a few characters often leave out the space; it
      // still separates words, a quarter of the em wide.
      glyph = -1;
      a = e.height / 4.0;
    } else {
      continue;
    }
    LineGlyphs& line = lines.back();
    double indent = lines.size() == 1 ? e.indent : 0;
    if (e.wordWrap && line.width + a > right - left - indent && lastSpace != std::string::npos) {
      // Move the word after the last space to a new line.
      LineGlyphs next;
      for (std::size_t j = lastSpace + 1; j < line.glyphs.size(); ++j) {
        next.glyphs.push_back(line.glyphs[j]);
        next.width += line.glyphs[j].second;
      }
      line.glyphs.resize(lastSpace);
      line.width = 0;
      for (auto& g : line.glyphs) line.width += g.second;
      lines.push_back(std::move(next));
      lastSpace = std::string::npos;
    }
    LineGlyphs& cur = lines.back();
    if (c == ' ') lastSpace = cur.glyphs.size();
    cur.glyphs.push_back({glyph, a});
    cur.width += a;
    if (lines.size() > 10000) break;
  }
  double baseline = e.bounds.yMin + gutter + ascent;
  for (std::size_t n = 0; n < lines.size(); ++n, baseline += lineStep) {
    const LineGlyphs& line = lines[n];
    if (line.glyphs.empty()) continue;
    double x = left + (n == 0 ? e.indent : 0);
    if (e.align == 1) x = right - line.width;
    if (e.align == 2) x = (left + right - line.width) / 2;
    TextRun run;
    run.fontId = e.fontId;
    run.color = e.color;
    run.height = e.height;
    run.y = baseline;
    for (auto& [g, a] : line.glyphs) {
      if (g >= 0) run.glyphs.push_back({static_cast<uint16_t>(g), x});
      x += a;
    }
    e.layout.runs.push_back(std::move(run));
  }
  e.layout.bounds = e.bounds;
}

}  // namespace glimmer::swf

#include "core/swf/text.h"

#include <algorithm>

#include "core/base/text.h"

namespace glimmer::swf {

namespace {

// Runs of characters whose case partner is `delta` away; `code` is
// delta * 2, plus 1 when the run takes every second character.
struct CaseRange {
  uint16_t first, last;
  int16_t code;
};
const CaseRange kLower[] = {
    {0x41, 0x5a, 64},         {0xc0, 0xd6, 64},         {0xd8, 0xde, 64},
    {0x100, 0x12e, 3},        {0x130, 0x130, -398},     {0x132, 0x136, 3},
    {0x139, 0x147, 3},        {0x14a, 0x176, 3},        {0x178, 0x178, -242},
    {0x179, 0x17d, 3},        {0x181, 0x181, 420},      {0x182, 0x184, 3},
    {0x186, 0x186, 412},      {0x187, 0x187, 2},        {0x189, 0x18a, 410},
    {0x18b, 0x18b, 2},        {0x18e, 0x18e, 158},      {0x18f, 0x18f, 404},
    {0x190, 0x190, 406},      {0x191, 0x191, 2},        {0x193, 0x193, 410},
    {0x194, 0x194, 414},      {0x196, 0x196, 422},      {0x197, 0x197, 418},
    {0x198, 0x198, 2},        {0x19c, 0x19c, 422},      {0x19d, 0x19d, 426},
    {0x19f, 0x19f, 428},      {0x1a0, 0x1a4, 3},        {0x1a6, 0x1a6, 436},
    {0x1a7, 0x1a7, 2},        {0x1a9, 0x1a9, 436},      {0x1ac, 0x1ac, 2},
    {0x1ae, 0x1ae, 436},      {0x1af, 0x1af, 2},        {0x1b1, 0x1b2, 434},
    {0x1b3, 0x1b5, 3},        {0x1b7, 0x1b7, 438},      {0x1b8, 0x1b8, 2},
    {0x1bc, 0x1bc, 2},        {0x1c4, 0x1c4, 4},        {0x1c5, 0x1c5, 2},
    {0x1c7, 0x1c7, 4},        {0x1c8, 0x1c8, 2},        {0x1ca, 0x1ca, 4},
    {0x1cb, 0x1db, 3},        {0x1de, 0x1ee, 3},        {0x1f1, 0x1f1, 4},
    {0x1f2, 0x1f4, 3},        {0x1f6, 0x1f6, -194},     {0x1f7, 0x1f7, -112},
    {0x1f8, 0x21e, 3},        {0x222, 0x232, 3},        {0x386, 0x386, 76},
    {0x388, 0x38a, 74},       {0x38c, 0x38c, 128},      {0x38e, 0x38f, 126},
    {0x391, 0x3ab, 64},       {0x3d8, 0x3ee, 3},        {0x3f4, 0x3f4, -120},
    {0x400, 0x40f, 160},      {0x410, 0x42f, 64},       {0x460, 0x480, 3},
    {0x48a, 0x4be, 3},        {0x4c1, 0x4c3, 3},        {0x4c7, 0x4c7, 2},
    {0x4cb, 0x4cb, 2},        {0x4d0, 0x4f8, 3},        {0x531, 0x556, 96},
    {0x10a0, 0x10c5, 96},     {0x1e00, 0x1e94, 3},      {0x1ea0, 0x1ef8, 3},
    {0x1f08, 0x1f0f, -16},    {0x1f18, 0x1f1d, -16},    {0x1f28, 0x1f2f, -16},
    {0x1f38, 0x1f3f, -16},    {0x1f48, 0x1f4d, -16},    {0x1f59, 0x1f5f, -15},
    {0x1f68, 0x1f6f, -16},    {0x1f88, 0x1f8f, -16},    {0x1f98, 0x1f9f, -16},
    {0x1fa8, 0x1faf, -16},    {0x1fb8, 0x1fb9, -16},    {0x1fba, 0x1fbb, -148},
    {0x1fbc, 0x1fbc, -18},    {0x1fc8, 0x1fcb, -172},   {0x1fcc, 0x1fcc, -18},
    {0x1fd8, 0x1fd9, -16},    {0x1fda, 0x1fdb, -200},   {0x1fe8, 0x1fe9, -16},
    {0x1fea, 0x1feb, -224},   {0x1fec, 0x1fec, -14},    {0x1ff8, 0x1ff9, -256},
    {0x1ffa, 0x1ffb, -252},   {0x1ffc, 0x1ffc, -18},    {0x2126, 0x2126, -15034},
    {0x212a, 0x212a, -16766}, {0x212b, 0x212b, -16524}, {0x2160, 0x216f, 32},
    {0x24b6, 0x24cf, 52},     {0xff21, 0xff3a, 64}};
const CaseRange kUpper[] = {
    {0x61, 0x7a, -64},     {0xe0, 0xf6, -64},        {0xf8, 0xfe, -64},     {0xff, 0xff, 242},
    {0x101, 0x12f, -1},    {0x131, 0x131, -464},     {0x133, 0x137, -1},    {0x13a, 0x148, -1},
    {0x14b, 0x177, -1},    {0x17a, 0x17e, -1},       {0x17f, 0x17f, -600},  {0x183, 0x185, -1},
    {0x188, 0x188, -2},    {0x18c, 0x18c, -2},       {0x192, 0x192, -2},    {0x195, 0x195, 194},
    {0x199, 0x199, -2},    {0x1a1, 0x1a5, -1},       {0x1a8, 0x1a8, -2},    {0x1ad, 0x1ad, -2},
    {0x1b0, 0x1b0, -2},    {0x1b4, 0x1b6, -1},       {0x1b9, 0x1b9, -2},    {0x1bd, 0x1bd, -2},
    {0x1bf, 0x1bf, 112},   {0x1c5, 0x1c5, -2},       {0x1c6, 0x1c6, -4},    {0x1c8, 0x1c8, -2},
    {0x1c9, 0x1c9, -4},    {0x1cb, 0x1cb, -2},       {0x1cc, 0x1cc, -4},    {0x1ce, 0x1dc, -1},
    {0x1dd, 0x1dd, -158},  {0x1df, 0x1ef, -1},       {0x1f2, 0x1f2, -2},    {0x1f3, 0x1f3, -4},
    {0x1f5, 0x1f5, -2},    {0x1f9, 0x21f, -1},       {0x223, 0x233, -1},    {0x253, 0x253, -420},
    {0x254, 0x254, -412},  {0x256, 0x257, -410},     {0x259, 0x259, -404},  {0x25b, 0x25b, -406},
    {0x260, 0x260, -410},  {0x263, 0x263, -414},     {0x268, 0x268, -418},  {0x269, 0x269, -422},
    {0x26f, 0x26f, -422},  {0x272, 0x272, -426},     {0x275, 0x275, -428},  {0x280, 0x280, -436},
    {0x283, 0x283, -436},  {0x288, 0x288, -436},     {0x28a, 0x28b, -434},  {0x292, 0x292, -438},
    {0x345, 0x345, 168},   {0x3ac, 0x3ac, -76},      {0x3ad, 0x3af, -74},   {0x3b1, 0x3cb, -64},
    {0x3cc, 0x3cc, -128},  {0x3cd, 0x3ce, -126},     {0x3d0, 0x3d0, -124},  {0x3d1, 0x3d1, -114},
    {0x3d5, 0x3d5, -94},   {0x3d6, 0x3d6, -108},     {0x3d9, 0x3ef, -1},    {0x3f0, 0x3f0, -172},
    {0x3f1, 0x3f1, -160},  {0x3f2, 0x3f2, -158},     {0x3f5, 0x3f5, -192},  {0x430, 0x44f, -64},
    {0x450, 0x45f, -160},  {0x461, 0x481, -1},       {0x48b, 0x4bf, -1},    {0x4c2, 0x4c4, -1},
    {0x4c8, 0x4c8, -2},    {0x4cc, 0x4cc, -2},       {0x4d1, 0x4f9, -1},    {0x561, 0x586, -96},
    {0x1e01, 0x1e95, -1},  {0x1e9b, 0x1e9b, -118},   {0x1ea1, 0x1ef9, -1},  {0x1f00, 0x1f07, 16},
    {0x1f10, 0x1f15, 16},  {0x1f20, 0x1f27, 16},     {0x1f30, 0x1f37, 16},  {0x1f40, 0x1f45, 16},
    {0x1f51, 0x1f57, 17},  {0x1f60, 0x1f67, 16},     {0x1f70, 0x1f71, 148}, {0x1f72, 0x1f75, 172},
    {0x1f76, 0x1f77, 200}, {0x1f78, 0x1f79, 256},    {0x1f7a, 0x1f7b, 224}, {0x1f7c, 0x1f7d, 252},
    {0x1f80, 0x1f87, 16},  {0x1f90, 0x1f97, 16},     {0x1fa0, 0x1fa7, 16},  {0x1fb0, 0x1fb1, 16},
    {0x1fb3, 0x1fb3, 18},  {0x1fbe, 0x1fbe, -14410}, {0x1fc3, 0x1fc3, 18},  {0x1fd0, 0x1fd1, 16},
    {0x1fe0, 0x1fe1, 16},  {0x1fe5, 0x1fe5, 14},     {0x1ff3, 0x1ff3, 18},  {0x2170, 0x217f, -32},
    {0x24d0, 0x24e9, -52}, {0xff41, 0xff5a, -64}};

template <std::size_t N>
char16_t MapCase(const CaseRange (&table)[N], char16_t c) {
  const CaseRange* r = std::upper_bound(table, table + N, c,
                                        [](char16_t v, const CaseRange& e) { return v < e.first; });
  if (r == table) return c;
  --r;
  if (c > r->last || ((r->code & 1) && ((c - r->first) & 1))) return c;
  return static_cast<char16_t>(c + (r->code >> 1));
}

// One character of UTF-8 at s[i]: its code point (U+FFFD for a bad byte)
// and its length.
uint32_t Decode(std::string_view s, std::size_t i, std::size_t& n) {
  auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = b(i);
  n = 1;
  if (c < 0x80) return c;
  std::size_t len = c >= 0xF0 && c < 0xF5 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
  if (!len || i + len > s.size()) return 0xFFFD;
  uint32_t cp = c & (0x7F >> len);
  for (std::size_t k = 1; k < len; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0xFFFD;
    cp = cp << 6 | (b(i + k) & 0x3F);
  }
  static const uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[len] || cp > 0x10FFFF) return 0xFFFD;
  n = len;
  return cp;
}

void Encode(std::string& out, uint32_t cp) { AppendUtf8(out, cp); }

bool IsAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return !(c & 0x80); });
}

// ASCII text (names, mostly) is mapped in place; other text through its
// UTF-16 units.
template <char kFrom, char16_t (*kMap)(char16_t)>
std::string MapText(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c & 0x80) {
      std::u16string u = ToUnits(s);
      for (char16_t& unit : u) unit = kMap(unit);
      return FromUnits(u);
    }
    if (c >= kFrom && c <= kFrom + 25) c = static_cast<char>(c ^ 0x20);
  }
  return out;
}

}  // namespace

std::u16string ToUnits(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  for (std::size_t i = 0, n; i < s.size(); i += n) {
    uint32_t cp = Decode(s, i, n);
    if (cp >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::string FromUnits(std::u16string_view u) {
  std::string out;
  out.reserve(u.size());
  for (std::size_t i = 0; i < u.size(); ++i) {
    uint32_t c = u[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < u.size() && u[i + 1] >= 0xDC00 && u[i + 1] < 0xE000)
      c = 0x10000 + ((c - 0xD800) << 10) + (u[++i] - 0xDC00);
    Encode(out, c);
  }
  return out;
}

std::size_t UnitCount(std::string_view s) {
  std::size_t count = 0;
  for (std::size_t i = 0, n; i < s.size(); i += n) count += Decode(s, i, n) >= 0x10000 ? 2 : 1;
  return count;
}

void AppendText(std::string& a, std::string_view b) {
  // A lone high surrogate is ED A0..AF xx, a lone low one ED B0..BF xx.
  auto lone = [](std::string_view s, std::size_t at, unsigned lo) {
    return static_cast<unsigned char>(s[at]) == 0xED &&
           (static_cast<unsigned char>(s[at + 1]) & 0xF0) == lo;
  };
  if (a.size() >= 3 && b.size() >= 3 && lone(a, a.size() - 3, 0xA0) && lone(b, 0, 0xB0)) {
    std::u16string u = ToUnits(std::string_view(a).substr(a.size() - 3));
    u += ToUnits(b.substr(0, 3));
    a.resize(a.size() - 3);
    a += FromUnits(u);
    a += b.substr(3);
    return;
  }
  a += b;
}

std::string Printable(std::string_view s) {
  if (IsAscii(s)) return std::string(s);
  std::string out;
  for (std::size_t i = 0, n; i < s.size(); i += n) {
    uint32_t cp = Decode(s, i, n);
    Encode(out, cp >= 0xD800 && cp < 0xE000 ? 0xFFFD : cp);
  }
  return out;
}

std::string MovieText(std::string raw, int version) {
  if (IsAscii(raw)) return raw;
  std::string out;
  if (version < 6) {
    // Windows-1252's 0x80..0x9F; the rest of its bytes are Latin-1.
    static const char16_t k1252[32] = {
        0x20AC, 0x81,   0x201A, 0x192,  0x201E, 0x2026, 0x2020, 0x2021, 0x2C6,  0x2030, 0x160,
        0x2039, 0x152,  0x8D,   0x17D,  0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x2DC,  0x2122, 0x161,  0x203A, 0x153,  0x9D,   0x17E,  0x178};
    for (char ch : raw) {
      auto c = static_cast<unsigned char>(ch);
      Encode(out, c >= 0x80 && c < 0xA0 ? k1252[c - 0x80] : c);
    }
    return out;
  }
  for (std::size_t i = 0, n; i < raw.size(); i += n) {
    uint32_t cp = Decode(raw, i, n);
    Encode(out, cp >= 0xD800 && cp < 0xE000 ? 0xFFFD : cp);
  }
  return out;
}

char16_t LowerUnit(char16_t c) {
  if (c < 0x80) return c >= 'A' && c <= 'Z' ? static_cast<char16_t>(c + 32) : c;
  return MapCase(kLower, c);
}

char16_t UpperUnit(char16_t c) {
  if (c < 0x80) return c >= 'a' && c <= 'z' ? static_cast<char16_t>(c - 32) : c;
  return MapCase(kUpper, c);
}

std::string LowerText(std::string_view s) { return MapText<'A', LowerUnit>(s); }
std::string UpperText(std::string_view s) { return MapText<'a', UpperUnit>(s); }

int CompareUnits(std::string_view a, std::string_view b) {
  if (IsAscii(a) && IsAscii(b)) return a.compare(b) < 0 ? -1 : a == b ? 0 : 1;
  std::u16string x = ToUnits(a), y = ToUnits(b);
  return x.compare(y) < 0 ? -1 : x == y ? 0 : 1;
}

}  // namespace glimmer::swf

#include "core/swf/records.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/swf/text.h"

namespace glimmer::swf {

void Reader::need(std::size_t n) const {
  if (n > size_ - pos_) throw SwfError("The movie is damaged: a record runs past its end.");
}

void Reader::seek(std::size_t pos) {
  if (pos > size_) throw SwfError("The movie is damaged: a record runs past its end.");
  pos_ = pos;
  bitsLeft_ = 0;
}

const uint8_t* Reader::bytes(std::size_t n) {
  align();
  need(n);
  const uint8_t* p = data_ + pos_;
  pos_ += n;
  return p;
}

uint8_t Reader::u8() { return *bytes(1); }

uint16_t Reader::u16() {
  const uint8_t* p = bytes(2);
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t Reader::u32() {
  const uint8_t* p = bytes(4);
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

float Reader::f32() {
  uint32_t v = u32();
  float f;
  std::memcpy(&f, &v, 4);
  return f;
}

double Reader::f64() {
  uint64_t lo = u32();
  uint64_t hi = u32();
  uint64_t v = hi << 32 | lo;
  double d;
  std::memcpy(&d, &v, 8);
  return d;
}

double Reader::f64Swapped() {
  uint64_t hi = u32();
  uint64_t lo = u32();
  uint64_t v = hi << 32 | lo;
  double d;
  std::memcpy(&d, &v, 8);
  return d;
}

double Reader::fixed8() { return s16() / 256.0; }
double Reader::fixed16() { return s32() / 65536.0; }

uint32_t Reader::encodedU32() {
  uint32_t v = 0;
  for (int i = 0; i < 5; ++i) {
    uint8_t b = u8();
    v |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
    if (!(b & 0x80)) break;
  }
  return v;
}

std::string Reader::cstring() {
  align();
  const void* end = std::memchr(data_ + pos_, 0, size_ - pos_);
  if (!end) throw SwfError("The movie is damaged: a text runs past its record.");
  std::size_t n = static_cast<const uint8_t*>(end) - (data_ + pos_);
  std::string s(reinterpret_cast<const char*>(data_ + pos_), n);
  pos_ += n + 1;
  return s;
}

uint32_t Reader::ub(int bits) {
  if (bits < 0 || bits > 32) throw SwfError("The movie is damaged: a bit field is too wide.");
  uint32_t v = 0;
  while (bits > 0) {
    if (bitsLeft_ == 0) {
      need(1);
      bitBuf_ = data_[pos_++];
      bitsLeft_ = 8;
    }
    int take = std::min(bits, bitsLeft_);
    uint32_t chunk = (bitBuf_ >> (bitsLeft_ - take)) & ((1u << take) - 1);
    v = take == 32 ? chunk : (v << take) | chunk;
    bitsLeft_ -= take;
    bits -= take;
  }
  return v;
}

int32_t Reader::sb(int bits) {
  if (bits == 0) return 0;
  uint32_t v = ub(bits);
  if (bits < 32 && (v & (1u << (bits - 1)))) v |= ~((1u << bits) - 1);
  return static_cast<int32_t>(v);
}

double Reader::fb(int bits) { return sb(bits) / 65536.0; }

Matrix Matrix::operator*(const Matrix& n) const {
  return {a * n.a + c * n.b, b * n.a + d * n.b,        a * n.c + c * n.d,
          b * n.c + d * n.d, a * n.tx + c * n.ty + tx, b * n.tx + d * n.ty + ty};
}

bool Matrix::invertible() const {
  double det = a * d - b * c;
  return std::isfinite(det) && std::fabs(det) > 1e-12;
}

Matrix Matrix::inverted() const {
  double det = a * d - b * c;
  if (!invertible()) return {};
  Matrix m{d / det, -b / det, -c / det, a / det, 0, 0};
  m.tx = -(m.a * tx + m.c * ty);
  m.ty = -(m.b * tx + m.d * ty);
  return m;
}

namespace {
uint8_t Clamp255(double v) {
  if (!(v > 0)) return 0;  // NaN too
  if (v >= 255) return 255;
  return static_cast<uint8_t>(v);
}
}  // namespace

Rgba ColorTransform::apply(Rgba c) const {
  return {Clamp255(c.r * rm + ra), Clamp255(c.g * gm + ga), Clamp255(c.b * bm + ba),
          Clamp255(c.a * am + aa)};
}

ColorTransform ColorTransform::operator*(const ColorTransform& i) const {
  ColorTransform o;
  o.rm = rm * i.rm;
  o.gm = gm * i.gm;
  o.bm = bm * i.bm;
  o.am = am * i.am;
  o.ra = ra + rm * i.ra;
  o.ga = ga + gm * i.ga;
  o.ba = ba + bm * i.ba;
  o.aa = aa + am * i.aa;
  return o;
}

Rgba ReadRgb(Reader& r) {
  Rgba c;
  c.r = r.u8();
  c.g = r.u8();
  c.b = r.u8();
  return c;
}

Rgba ReadRgba(Reader& r) {
  Rgba c = ReadRgb(r);
  c.a = r.u8();
  return c;
}

Rgba ReadArgb(Reader& r) {
  Rgba c;
  c.a = r.u8();
  c.r = r.u8();
  c.g = r.u8();
  c.b = r.u8();
  return c;
}

Rect ReadRect(Reader& r) {
  r.align();
  int n = static_cast<int>(r.ub(5));
  Rect rc;
  rc.xMin = r.sb(n);
  rc.xMax = r.sb(n);
  rc.yMin = r.sb(n);
  rc.yMax = r.sb(n);
  r.align();
  return rc;
}

Matrix ReadMatrix(Reader& r) {
  r.align();
  Matrix m;
  if (r.flag()) {
    int n = static_cast<int>(r.ub(5));
    m.a = r.fb(n);
    m.d = r.fb(n);
  }
  if (r.flag()) {
    int n = static_cast<int>(r.ub(5));
    m.b = r.fb(n);
    m.c = r.fb(n);
  }
  int n = static_cast<int>(r.ub(5));
  m.tx = r.sb(n);
  m.ty = r.sb(n);
  r.align();
  return m;
}

ColorTransform ReadColorTransform(Reader& r, bool withAlpha) {
  r.align();
  ColorTransform t;
  bool hasAdd = r.flag();
  bool hasMult = r.flag();
  int n = static_cast<int>(r.ub(4));
  if (hasMult) {
    t.rm = r.sb(n) / 256.0;
    t.gm = r.sb(n) / 256.0;
    t.bm = r.sb(n) / 256.0;
    if (withAlpha) t.am = r.sb(n) / 256.0;
  }
  if (hasAdd) {
    t.ra = r.sb(n);
    t.ga = r.sb(n);
    t.ba = r.sb(n);
    if (withAlpha) t.aa = r.sb(n);
  }
  r.align();
  return t;
}

namespace {
// Names beyond ASCII fold through the case table; kept out of line so the
// common ASCII comparison stays small.
[[gnu::noinline]] bool SameFoldedText(const std::string& a, const std::string& b) {
  return LowerText(a) == LowerText(b);
}
}  // namespace

bool SameName(const std::string& a, const std::string& b, bool caseless) {
  // Names of other lengths differ: the four letters whose lower case is
  // shorter (U+0130, U+2126, U+212A, U+212B) are left to match exactly,
  // for the speed of every lookup.
  if (a.size() != b.size()) return false;
  if (!caseless) return a == b;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x == y) {
      if (x & 0x80) return SameFoldedText(a, b);
      continue;
    }
    if ((x | y) & 0x80) return SameFoldedText(a, b);
    if ((x | 0x20) != (y | 0x20) || (x | 0x20) < 'a' || (x | 0x20) > 'z') return false;
  }
  return true;
}

}  // namespace glimmer::swf

#pragma once
// The records every SWF tag shares: a byte and bit reader that refuses to
// read past its data, and RECT, MATRIX, CXFORM and colours. Coordinates stay
// in twips (1/20 pixel) here; the callers scale.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace glimmer::swf {

// A damaged or hostile movie. The message is for the user.
class SwfError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Little-endian bytes and MSB-first bit fields over a span it does not own.
// Every read past the end throws SwfError, so a lying length never reads
// memory it should not.
class Reader {
 public:
  Reader(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  std::size_t pos() const { return pos_; }
  std::size_t size() const { return size_; }
  std::size_t remaining() const { return size_ - pos_; }
  bool atEnd() const { return pos_ >= size_; }
  const uint8_t* data() const { return data_; }
  const uint8_t* here() const { return data_ + pos_; }

  uint8_t u8();
  uint16_t u16();
  uint32_t u32();
  int16_t s16() { return static_cast<int16_t>(u16()); }
  int32_t s32() { return static_cast<int32_t>(u32()); }
  float f32();
  double f64();                         // as IEEE little-endian
  double f64Swapped();                  // ActionPush doubles: the two 32-bit words swapped
  double fixed8();                      // signed 8.8
  double fixed16();                     // signed 16.16
  uint32_t encodedU32();                // 1 to 5 bytes of 7 bits (SWF 9+)
  std::string cstring();                // up to and without the NUL; the NUL is consumed
  const uint8_t* bytes(std::size_t n);  // n bytes in place, advanced over
  void skip(std::size_t n) { bytes(n); }
  void seek(std::size_t pos);

  // Bit fields. Byte reads first drop the bits left in the current byte.
  uint32_t ub(int bits);
  int32_t sb(int bits);
  double fb(int bits);  // signed 16.16 in `bits` bits
  bool flag() { return ub(1) != 0; }
  void align() { bitsLeft_ = 0; }

 private:
  void need(std::size_t n) const;

  const uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
  uint8_t bitBuf_ = 0;
  int bitsLeft_ = 0;
};

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
  bool operator!=(const Rgba& o) const { return !(*this == o); }
};

struct Rect {  // twips
  int32_t xMin = 0, xMax = 0, yMin = 0, yMax = 0;
  int32_t width() const { return xMax - xMin; }
  int32_t height() const { return yMax - yMin; }
  bool operator==(const Rect& o) const {
    return xMin == o.xMin && xMax == o.xMax && yMin == o.yMin && yMax == o.yMax;
  }
};

struct Point {
  double x = 0, y = 0;
};

// x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Matrix {
  double a = 1, b = 0, c = 0, d = 1;
  double tx = 0, ty = 0;

  Point apply(double x, double y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
  Point apply(Point p) const { return apply(p.x, p.y); }
  // (m * n).apply(p) == m.apply(n.apply(p)): a parent's matrix times its child's.
  Matrix operator*(const Matrix& n) const;
  // The identity for a matrix that cannot be inverted (it draws nothing anyway).
  Matrix inverted() const;
  bool invertible() const;
  static Matrix Scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  static Matrix Translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
};

// c' = clamp(c * mult + add), the adds in 0..255 units.
struct ColorTransform {
  double rm = 1, gm = 1, bm = 1, am = 1;
  double ra = 0, ga = 0, ba = 0, aa = 0;

  Rgba apply(Rgba c) const;
  // (outer * inner).apply(c) == outer.apply(inner.apply(c)) before clamping.
  ColorTransform operator*(const ColorTransform& inner) const;
  bool isIdentity() const {
    return rm == 1 && gm == 1 && bm == 1 && am == 1 && ra == 0 && ga == 0 && ba == 0 && aa == 0;
  }
};

Rgba ReadRgb(Reader& r);
Rgba ReadRgba(Reader& r);
Rgba ReadArgb(Reader& r);
Rect ReadRect(Reader& r);
Matrix ReadMatrix(Reader& r);
ColorTransform ReadColorTransform(Reader& r, bool withAlpha);

// Names of clips, labels and variables; before SWF 7 they compare without
// regard to case.
bool SameName(const std::string& a, const std::string& b, bool caseless);

}  // namespace glimmer::swf

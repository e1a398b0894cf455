/*
 * Packs SWF bit records by hand or with the writer's Put functions, then reads them back through
 * Reader and compares the fields. The hand-packed tests fix the bit layout on their own, while the
 * last test checks that writer and reader agree.
 */
#include "core/swf/records.h"

#include <gtest/gtest.h>

#include <vector>

#include "tools/swfwriter/swf_writer.h"

namespace glimmer::swf {
namespace {

using swfw::Bits;

// The record takes 5 + 4 * 15 = 65 bits, so seven bits of padding fill the ninth byte. Reading
// 0xAB next proves that ReadRect leaves the reader on a byte boundary.
TEST(SwfRecords, RectKeepsSignBitsAndAligns) {
  Bits b;
  b.put(15, 5);
  for (int32_t v : {-20, 16000, -1, 12000}) b.putSigned(v, 15);
  b.b.push_back(0xAB);  // the next byte after the padded RECT
  Reader r(b.b.data(), b.b.size());
  Rect rc = ReadRect(r);
  EXPECT_EQ(rc.xMin, -20);
  EXPECT_EQ(rc.xMax, 16000);
  EXPECT_EQ(rc.yMin, -1);
  EXPECT_EQ(rc.yMax, 12000);
  EXPECT_EQ(r.u8(), 0xAB);
}

TEST(SwfRecords, MatrixWithScaleRotateAndTranslate) {
  Bits b;
  b.put(1, 1);
  b.put(19, 5);
  // Scale and rotation are 16.16 fixed point, so 2 << 16 reads as 2; 19 bits is the narrowest
  // signed field that holds it.
  b.putSigned(2 << 16, 19);     // a = 2
  b.putSigned(-(1 << 15), 19);  // d = -0.5
  b.put(1, 1);
  b.put(17, 5);
  b.putSigned(1 << 14, 17);     // b = 0.25
  b.putSigned(-(1 << 16), 17);  // c = -1
  b.put(12, 5);
  b.putSigned(-40, 12);
  b.putSigned(2000, 12);
  Reader r(b.b.data(), b.b.size());
  Matrix m = ReadMatrix(r);
  EXPECT_DOUBLE_EQ(m.a, 2);
  EXPECT_DOUBLE_EQ(m.d, -0.5);
  EXPECT_DOUBLE_EQ(m.b, 0.25);
  EXPECT_DOUBLE_EQ(m.c, -1);
  EXPECT_DOUBLE_EQ(m.tx, -40);
  EXPECT_DOUBLE_EQ(m.ty, 2000);
  Point p = m.apply(10, 20);
  EXPECT_DOUBLE_EQ(p.x, 2 * 10 - 20 - 40);
  EXPECT_DOUBLE_EQ(p.y, 0.25 * 10 - 0.5 * 20 + 2000);
  // The determinant is 2 * -0.5 - 0.25 * -1 = -0.75, so an inverse exists; dividing by it may
  // round, hence the tolerance.
  Point back = m.inverted().apply(p);
  EXPECT_NEAR(back.x, 10, 1e-9);
  EXPECT_NEAR(back.y, 20, 1e-9);
}

TEST(SwfRecords, ColorTransformsApplyAndConcatenate) {
  Bits b;
  b.put(1, 1);  // add
  b.put(1, 1);  // mult
  b.put(11, 4);
  // Multipliers come before the added terms and count in 1/256, so 128 is 0.5. Red gives 200 * 0.5
  // + 10 = 110, and blue 200 * 2 = 400 is clamped to 255.
  for (int32_t v : {128, 256, 512, 256}) b.putSigned(v, 11);
  for (int32_t v : {10, -20, 0, -255}) b.putSigned(v, 11);
  Reader r(b.b.data(), b.b.size());
  ColorTransform t = ReadColorTransform(r, true);
  Rgba c = t.apply({200, 100, 200, 255});
  EXPECT_EQ(c, (Rgba{110, 80, 255, 0}));
  ColorTransform half;
  half.rm = 0.5;
  // The right-hand transform applies first: 200 becomes 110, then 55. The other order would give
  // 60.
  EXPECT_EQ((half * t).apply({200, 0, 0, 255}).r, 55);
}

TEST(SwfRecords, ReadsPastTheEndThrow) {
  std::vector<uint8_t> bytes{0x41, 0x42};
  Reader r(bytes.data(), bytes.size());
  EXPECT_THROW(r.u32(), SwfError);
  EXPECT_THROW(r.cstring(), SwfError);  // no NUL
  Reader r2(bytes.data(), bytes.size());
  // Twelve bits take 0x41 and the high half of 0x42, leaving four, so asking for five must throw.
  EXPECT_EQ(r2.ub(12), 0x414u);
  EXPECT_THROW(r2.ub(5), SwfError);
}

TEST(SwfRecords, WriterRecordsReadBack) {
  swfw::Bits b;
  // These fractions are exact in 16.16, as 0.5 is in 1/256 steps, so nothing is lost in writing.
  Matrix m{1.5, -0.25, 0.75, -2, -333, 4000};
  swfw::PutMatrix(b, m);
  ColorTransform t;
  t.rm = 0.5;
  t.aa = -100;
  swfw::PutColorTransform(b, t, true);
  swfw::PutRect(b, {-1, 0, 5, -7});
  Reader r(b.b.data(), b.b.size());
  Matrix m2 = ReadMatrix(r);
  EXPECT_DOUBLE_EQ(m2.a, 1.5);
  EXPECT_DOUBLE_EQ(m2.b, -0.25);
  EXPECT_DOUBLE_EQ(m2.c, 0.75);
  EXPECT_DOUBLE_EQ(m2.d, -2);
  EXPECT_DOUBLE_EQ(m2.tx, -333);
  EXPECT_DOUBLE_EQ(m2.ty, 4000);
  ColorTransform t2 = ReadColorTransform(r, true);
  EXPECT_DOUBLE_EQ(t2.rm, 0.5);
  EXPECT_DOUBLE_EQ(t2.aa, -100);
  EXPECT_EQ(ReadRect(r), (Rect{-1, 0, 5, -7}));
  EXPECT_TRUE(r.atEnd());
}

}  // namespace
}  // namespace glimmer::swf

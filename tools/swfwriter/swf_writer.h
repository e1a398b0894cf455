/*
 * Builds SWF movies in memory by appending to byte vectors. Helpers for tags and shared records
 * gather a body in a local Bytes, pack any bit-level record through a Bits that starts on a byte
 * boundary, and hand the finished body to Tag, which puts the header in front. The tags collect in
 * one caller-owned Bytes, whose contents go to Movie for the file header and optionally on to
 * Compress. Script code is assembled separately in Actions, whose bytes() must be taken after the
 * labels its branches name have been defined.
 */
#pragma once
// A small SWF writer for fixtures, benchmarks and generated movies: bytes,
// MSB-first bit fields, tags with short and long headers, and the shared
// records. Header-only; it trusts its caller.
#include <lzma.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/swf/graphics/filters.h"
#include "core/swf/records.h"

namespace glimmer::swfw {

// Multi-byte integers go out low byte first, whatever the host's byte order: u16(0x1234) appends
// 34 12. The narrower writers keep just the low bits of their argument, so u16 and u32 can pass
// shifted values without masking, and an oversized value is cut, not rejected.
class Bytes {
 public:
  void u8(uint32_t v) { b.push_back(static_cast<uint8_t>(v)); }
  void u16(uint32_t v) {
    u8(v);
    u8(v >> 8);
  }
  void u32(uint32_t v) {
    u16(v);
    u16(v >> 16);
  }
  // The string ends at its 00 byte, so a zero inside s would end it early for a reader.
  void str(const std::string& s) {
    b.insert(b.end(), s.begin(), s.end());
    u8(0);
  }
  void add(const std::vector<uint8_t>& v) { b.insert(b.end(), v.begin(), v.end()); }
  std::size_t size() const { return b.size(); }
  std::vector<uint8_t> b;
};

// Bit fields, most significant bit first, padded to whole bytes.
class Bits {
 public:
  // used_ counts the bits taken in the last byte. At 0 a fresh zero byte is pushed, so only one
  // bits need setting and the unwritten tail of a byte is already zero padding. Putting 5 in 3
  // bits into an empty buffer gives 1010 0000, or 0xA0.
  void put(uint32_t v, int n) {
    for (int i = n - 1; i >= 0; --i) {
      if (used_ == 0) b.push_back(0);
      if (v >> i & 1) b.back() |= static_cast<uint8_t>(0x80 >> used_);
      used_ = (used_ + 1) % 8;
    }
  }
  // Masks to the low n bits of the two's complement form: -3 in 4 bits becomes 1101. The mask is
  // built in 64 bits because n may be 32, where a 32-bit shift would be undefined.
  void putSigned(int32_t v, int n) {
    put(static_cast<uint32_t>(v) & static_cast<uint32_t>((1ull << n) - 1), n);
  }
  void flag(bool f) { put(f ? 1 : 0, 1); }
  // Nothing is appended here: the padding is already in the last byte, and clearing used_ makes
  // the next put open a new one. A second call in a row changes nothing.
  void align() { used_ = 0; }
  std::vector<uint8_t> b;

 private:
  int used_ = 0;
};

// Bits a signed value needs (at least 1).
inline int SignedBits(int32_t v) {
  // n bits hold -2^(n-1) up to 2^(n-1)-1. For 5, widths 1 to 3 fail because 5 >= 4, and 4 bits
  // hold up to 7, so the result is 4. Both 0 and -1 fit in 1. The n < 32 test comes first, which
  // keeps the shifts below at 30 or less.
  int n = 1;
  while (n < 32 && (v < -(1 << (n - 1)) || v >= (1 << (n - 1)))) ++n;
  return n;
}
// One width for a group of values that share a single size field: the widest of them decides.
inline int SignedBits(std::initializer_list<int32_t> vs) {
  int n = 1;
  for (int32_t v : vs) n = std::max(n, SignedBits(v));
  return n;
}

inline void PutRect(Bits& bits, const swf::Rect& r) {
  // All four coordinates share one width, which is itself stored in 5 bits, so each must fit in 31
  // signed bits. The stored order is xMin, xMax, yMin, yMax.
  int n = SignedBits({r.xMin, r.xMax, r.yMin, r.yMax});
  bits.put(static_cast<uint32_t>(n), 5);
  for (int32_t v : {r.xMin, r.xMax, r.yMin, r.yMax}) bits.putSigned(v, n);
  bits.align();
}

inline void PutMatrix(Bits& bits, const swf::Matrix& m) {
  // 16.16 fixed point, rounded half away from zero: the cast truncates, so the half is added with
  // the sign of v. 1.5 becomes 98304, which needs 18 bits.
  auto fx = [](double v) { return static_cast<int32_t>(v * 65536.0 + (v < 0 ? -0.5 : 0.5)); };
  // A missing scale pair means 1 and 1, and a missing rotate pair means 0 and 0. If either member
  // of a pair differs from that, both are written. An identity matrix is thus two clear flags and
  // a 5-bit zero, 7 bits padded to one 00 byte.
  bool scale = m.a != 1 || m.d != 1;
  bits.flag(scale);
  if (scale) {
    int n = SignedBits({fx(m.a), fx(m.d)});
    bits.put(static_cast<uint32_t>(n), 5);
    bits.putSigned(fx(m.a), n);
    bits.putSigned(fx(m.d), n);
  }
  bool rotate = m.b != 0 || m.c != 0;
  bits.flag(rotate);
  if (rotate) {
    int n = SignedBits({fx(m.b), fx(m.c)});
    bits.put(static_cast<uint32_t>(n), 5);
    bits.putSigned(fx(m.b), n);
    bits.putSigned(fx(m.c), n);
  }
  // Translation is in whole units, not fixed point, and the cast drops any fraction towards zero.
  // Two zeros take a width of 0 with no value bits after it, a case SignedBits can't express
  // because it returns at least 1.
  int32_t tx = static_cast<int32_t>(m.tx), ty = static_cast<int32_t>(m.ty);
  int n = (tx == 0 && ty == 0) ? 0 : SignedBits({tx, ty});
  bits.put(static_cast<uint32_t>(n), 5);
  if (n) {
    bits.putSigned(tx, n);
    bits.putSigned(ty, n);
  }
  bits.align();
}

inline void PutColorTransform(Bits& bits, const swf::ColorTransform& t, bool withAlpha) {
  // Multipliers are 8.8 fixed point, so 1.0 is 256 and needs 10 signed bits. The added terms are
  // plain integers, cut towards zero.
  auto m8 = [](double v) { return static_cast<int32_t>(v * 256.0 + (v < 0 ? -0.5 : 0.5)); };
  auto ad = [](double v) { return static_cast<int32_t>(v); };
  std::vector<int32_t> mult{m8(t.rm), m8(t.gm), m8(t.bm)};
  std::vector<int32_t> add{ad(t.ra), ad(t.ga), ad(t.ba)};
  if (withAlpha) {
    mult.push_back(m8(t.am));
    add.push_back(ad(t.aa));
  }
  // Without alpha, t.am and t.aa neither get written nor cause a group to be written.
  bool hasMult = t.rm != 1 || t.gm != 1 || t.bm != 1 || (withAlpha && t.am != 1);
  bool hasAdd = t.ra != 0 || t.ga != 0 || t.ba != 0 || (withAlpha && t.aa != 0);
  // One width serves both groups, and only groups that will be written may widen it. It is stored
  // in 4 bits, so no value may need more than 15.
  int n = 1;
  if (hasMult)
    for (int32_t v : mult) n = std::max(n, SignedBits(v));
  if (hasAdd)
    for (int32_t v : add) n = std::max(n, SignedBits(v));
  // The add flag comes before the multiply flag, yet the multiply values come before the add
  // values. A reader depends on both orders.
  bits.flag(hasAdd);
  bits.flag(hasMult);
  bits.put(static_cast<uint32_t>(n), 4);
  if (hasMult)
    for (int32_t v : mult) bits.putSigned(v, n);
  if (hasAdd)
    for (int32_t v : add) bits.putSigned(v, n);
  bits.align();
}

inline void Tag(Bytes& out, uint16_t code, const std::vector<uint8_t>& body,
                bool forceLong = false) {
  // The header's low six bits hold the length, and 0x3F there means that a 32-bit length follows.
  // So 62 bytes is the longest body with a short header, and 63 needs the long one. Code 9 with 3
  // bytes gives 9 << 6 | 3 = 0x0243, stored as 43 02.
  if (body.size() < 0x3F && !forceLong) {
    out.u16(static_cast<uint32_t>(code) << 6 | static_cast<uint32_t>(body.size()));
  } else {
    out.u16(static_cast<uint32_t>(code) << 6 | 0x3F);
    out.u32(static_cast<uint32_t>(body.size()));
  }
  out.add(body);
}

// An uncompressed ("FWS") movie from its tags (End is added).
inline std::vector<uint8_t> Movie(int version, const swf::Rect& stage, double fps, int frames,
                                  const std::vector<uint8_t>& tags) {
  Bits head;
  PutRect(head, stage);
  Bytes body;
  body.add(head.b);
  // The frame rate is 8.8 fixed point: 24 becomes 6144, stored as 00 18.
  body.u16(static_cast<uint32_t>(fps * 256.0 + 0.5));
  body.u16(static_cast<uint32_t>(frames));
  body.add(tags);
  // The End tag is code 0 with length 0, so its short header is two zero bytes.
  body.u16(0);
  Bytes out;
  out.u8('F');
  out.u8('W');
  out.u8('S');
  out.u8(static_cast<uint32_t>(version));
  // The length field counts the whole file, including the 8 bytes of signature, version and length
  // itself.
  out.u32(static_cast<uint32_t>(body.size() + 8));
  out.add(body.b);
  return out.b;
}

// The same movie with its body after the 8 header bytes compressed: "CWS"
// (zlib) or "ZWS" (LZMA, with its compressed length and 5 property bytes).
inline std::vector<uint8_t> Compress(const std::vector<uint8_t>& fws, char kind) {
  // fws must hold at least the 8 header bytes. Its length field is copied unchanged, so it still
  // gives the uncompressed size, as SWF requires. Any kind other than 'C' takes the LZMA path.
  std::vector<uint8_t> out(fws.begin(), fws.begin() + 8);
  out[0] = static_cast<uint8_t>(kind);
  const uint8_t* body = fws.data() + 8;
  std::size_t n = fws.size() - 8;
  if (kind == 'C') {
    // compress takes the buffer's capacity in size and leaves the number of bytes used there, so
    // only that much of z is copied.
    uLongf size = compressBound(static_cast<uLong>(n));
    std::vector<uint8_t> z(size);
    if (compress(z.data(), &size, body, static_cast<uLong>(n)) != Z_OK)
      throw std::runtime_error("zlib");
    out.insert(out.end(), z.begin(), z.begin() + static_cast<std::ptrdiff_t>(size));
    return out;
  }
  lzma_options_lzma opt;
  lzma_lzma_preset(&opt, 6);
  lzma_stream s = LZMA_STREAM_INIT;
  if (lzma_alone_encoder(&s, &opt) != LZMA_OK) throw std::runtime_error("lzma");
  // The encoder gets all input and one output buffer in a single call, so the buffer must hold the
  // whole result. The spare half and 1024 bytes leave room for data that doesn't shrink. If it
  // were still too small, the return code would not be LZMA_STREAM_END and the function would
  // throw.
  std::vector<uint8_t> z(n + n / 2 + 1024);
  s.next_in = body;
  s.avail_in = n;
  s.next_out = z.data();
  s.avail_out = z.size();
  lzma_ret rc = lzma_code(&s, LZMA_FINISH);
  std::size_t got = z.size() - s.avail_out;
  // Releases the encoder before the check that may throw. got is taken from s beforehand.
  lzma_end(&s);
  if (rc != LZMA_STREAM_END || got < 13) throw std::runtime_error("lzma");
  // .lzma: 5 property bytes, 8 size bytes, data. ZWS: UI32 data length, the
  // 5 property bytes, data.
  uint32_t dataLen = static_cast<uint32_t>(got - 13);
  // The data length is written low byte first and leaves out the 13 header bytes of the .lzma
  // form: 113 bytes produced give 100.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(dataLen >> (8 * i)));
  out.insert(out.end(), z.begin(), z.begin() + 5);
  out.insert(out.end(), z.begin() + 13, z.begin() + static_cast<std::ptrdiff_t>(got));
  return out;
}

// ---- control tags ----------------------------------------------------------

inline void ShowFrame(Bytes& out) { Tag(out, 1, {}); }

inline void SetBackgroundColor(Bytes& out, uint8_t r, uint8_t g, uint8_t b) {
  Tag(out, 9, {r, g, b});
}

inline void FrameLabel(Bytes& out, const std::string& label) {
  Bytes b;
  b.str(label);
  Tag(out, 43, b.b);
}

inline void PlaceObject1(Bytes& out, uint16_t id, uint16_t depth, const swf::Matrix& m = {}) {
  Bytes b;
  b.u16(id);
  b.u16(depth);
  Bits bits;
  PutMatrix(bits, m);
  b.add(bits.b);
  Tag(out, 4, b.b);
}

// PlaceObject2 or 3: a field is written when it is set.
struct Place {
  uint16_t depth = 1;
  bool move = false;
  // Negative means not set, here and for ratio, clipDepth and blendMode, because 0 is a value that
  // can be written.
  int id = -1;
  bool hasMatrix = false;
  swf::Matrix matrix;
  bool hasColor = false;
  swf::ColorTransform color;
  int ratio = -1;
  std::string name;
  int clipDepth = -1;
  int blendMode = -1;  // PlaceObject3 only, as are the filters
  std::vector<swf::Filter> filters;
  // Kept apart from filters so that an empty list can still be written, as a count of 0. Filters
  // without this flag are ignored.
  bool hasFilters = false;
  // onClipEvent handlers: event flags and their code (32-bit flags, so for
  // movies of version 6 and later).
  std::vector<std::pair<uint32_t, std::vector<uint8_t>>> clipActions;
  // The union of their events the record declares; theirs when negative.
  int64_t clipEventsAll = -1;
};

// Signed 16.16: -0.5 becomes -32768, stored as 00 80 FF FF. The step through a signed integer
// keeps the two's complement pattern, since converting a negative double straight to unsigned is
// undefined.
inline void PutFixed16(Bytes& b, double v) {
  b.u32(static_cast<uint32_t>(static_cast<int32_t>(std::lround(v * 65536.0))));
}
inline void PutFixed8(Bytes& b, double v) {
  b.u16(static_cast<uint32_t>(static_cast<int16_t>(std::lround(v * 256.0))));
}
// Copies the bit pattern through memcpy, which avoids aliasing trouble, then stores it low byte
// first.
inline void PutFloat(Bytes& b, float v) {
  uint32_t u;
  std::memcpy(&u, &v, 4);
  b.u32(u);
}
inline void PutRgbaBytes(Bytes& b, swf::Rgba c) {
  b.u8(c.r);
  b.u8(c.g);
  b.u8(c.b);
  b.u8(c.a);
}

// A FILTERLIST (count, then each filter with its id). The count is the
// list's unless `count` says otherwise (for hostile fixtures).
inline void PutFilterList(Bytes& b, const std::vector<swf::Filter>& filters, int count = -1) {
  using K = swf::Filter::Kind;
  b.u8(static_cast<uint32_t>(count >= 0 ? count : static_cast<int>(filters.size())));
  for (const swf::Filter& f : filters) {
    b.u8(static_cast<uint32_t>(f.kind));
    auto flags = [&](bool bevel) {
      // hideObject is stored inverted: bit 0x20 is set when the object itself stays visible. The
      // bevel form gives bit 0x10 to onTop, leaving four bits for passes instead of five. A plain
      // glow with one pass gives 0x20 | 1 = 0x21.
      uint32_t v = (f.inner ? 0x80 : 0) | (f.knockout ? 0x40 : 0) | (f.hideObject ? 0 : 0x20);
      if (bevel)
        v |= (f.onTop ? 0x10 : 0) | (static_cast<uint32_t>(f.passes) & 0x0F);
      else
        v |= static_cast<uint32_t>(f.passes) & 0x1F;
      b.u8(v);
    };
    switch (f.kind) {
      case K::DropShadow:
        PutRgbaBytes(b, f.color);
        PutFixed16(b, f.blurX);
        PutFixed16(b, f.blurY);
        PutFixed16(b, f.angle);
        PutFixed16(b, f.distance);
        PutFixed8(b, f.strength);
        flags(false);
        break;
      case K::Blur:
        PutFixed16(b, f.blurX);
        PutFixed16(b, f.blurY);
        // passes fills the upper five bits and the lower three stay zero: 3 passes give 0x18.
        b.u8(static_cast<uint32_t>(f.passes) << 3);
        break;
      case K::Glow:
        PutRgbaBytes(b, f.color);
        PutFixed16(b, f.blurX);
        PutFixed16(b, f.blurY);
        PutFixed8(b, f.strength);
        flags(false);
        break;
      case K::Bevel:
        PutRgbaBytes(b, f.highlight);
        PutRgbaBytes(b, f.color);
        PutFixed16(b, f.blurX);
        PutFixed16(b, f.blurY);
        PutFixed16(b, f.angle);
        PutFixed16(b, f.distance);
        PutFixed8(b, f.strength);
        flags(true);
        break;
      case K::GradientGlow:
      case K::GradientBevel:
        // One count covers both lists, with all colours first and then all ratios, so ratios must
        // be as long as colors for the fields after them to line up.
        b.u8(static_cast<uint32_t>(f.colors.size()));
        for (const swf::Rgba& c : f.colors) PutRgbaBytes(b, c);
        for (uint8_t r : f.ratios) b.u8(r);
        PutFixed16(b, f.blurX);
        PutFixed16(b, f.blurY);
        PutFixed16(b, f.angle);
        PutFixed16(b, f.distance);
        PutFixed8(b, f.strength);
        flags(true);
        break;
      case K::Convolution:
        // The two dimensions tell a reader how many floats to take, so matrix must hold matrixX *
        // matrixY values. Nothing here checks that.
        b.u8(static_cast<uint32_t>(f.matrixX));
        b.u8(static_cast<uint32_t>(f.matrixY));
        PutFloat(b, f.divisor);
        PutFloat(b, f.bias);
        for (float v : f.matrix) PutFloat(b, v);
        PutRgbaBytes(b, f.defaultColor);
        b.u8((f.clamp ? 0x02 : 0) | (f.preserveAlpha ? 0x01 : 0));
        break;
      case K::ColorMatrix:
        for (float v : f.colorMatrix) PutFloat(b, v);
        break;
      case K::DisplacementMap:  // no SWF record: its id alone, as a hostile list has
        break;
    }
  }
}

inline void PlaceObject(Bytes& out, const Place& p, int version = 2) {
  Bytes b;
  // Each flag must use the same condition as the matching write below, because a reader finds the
  // fields from these bits alone. An id and a matrix give 0x02 | 0x04 = 0x06.
  uint8_t f = 0;
  if (p.move) f |= 0x01;
  if (p.id >= 0) f |= 0x02;
  if (p.hasMatrix) f |= 0x04;
  if (p.hasColor) f |= 0x08;
  if (p.ratio >= 0) f |= 0x10;
  if (!p.name.empty()) f |= 0x20;
  if (p.clipDepth >= 0) f |= 0x40;
  if (!p.clipActions.empty()) f |= 0x80;
  b.u8(f);
  // Version 3 has a second flag byte between the first one and the depth. In version 2 blendMode
  // and filters are dropped without notice.
  if (version >= 3) b.u8((p.blendMode >= 0 ? 0x02 : 0) | (p.hasFilters ? 0x01 : 0));
  // From here on the order is fixed by the format and differs from the order of the flag bits:
  // filters and blend mode come before the clip actions, although 0x80 is in the first flag byte.
  b.u16(p.depth);
  if (p.id >= 0) b.u16(static_cast<uint32_t>(p.id));
  if (p.hasMatrix) {
    Bits bits;
    PutMatrix(bits, p.matrix);
    b.add(bits.b);
  }
  if (p.hasColor) {
    Bits bits;
    PutColorTransform(bits, p.color, true);
    b.add(bits.b);
  }
  if (p.ratio >= 0) b.u16(static_cast<uint32_t>(p.ratio));
  if (!p.name.empty()) b.str(p.name);
  if (p.clipDepth >= 0) b.u16(static_cast<uint32_t>(p.clipDepth));
  if (version >= 3 && p.hasFilters) PutFilterList(b, p.filters);
  if (version >= 3 && p.blendMode >= 0) b.u8(static_cast<uint32_t>(p.blendMode));
  if (!p.clipActions.empty()) {
    // clipEventsAll is 64 bits wide so that every 32-bit mask, even one with the top bit set,
    // stays distinct from the negative "not set" value.
    uint32_t all = 0;
    for (const auto& a : p.clipActions) all |= a.first;
    if (p.clipEventsAll >= 0) all = static_cast<uint32_t>(p.clipEventsAll);
    b.u16(0);
    b.u32(all);
    // Each handler is its event flags, the byte count of its code, then the code as given, with no
    // end byte added. A zero flags word closes the list, so a handler whose own flags are 0 would
    // read as the end.
    for (const auto& a : p.clipActions) {
      b.u32(a.first);
      b.u32(static_cast<uint32_t>(a.second.size()));
      b.add(a.second);
    }
    b.u32(0);
  }
  Tag(out, version >= 3 ? 70 : 26, b.b);
}

inline void RemoveObject(Bytes& out, uint16_t id, uint16_t depth) {
  Bytes b;
  b.u16(id);
  b.u16(depth);
  Tag(out, 5, b.b);
}

inline void RemoveObject2(Bytes& out, uint16_t depth) {
  Bytes b;
  b.u16(depth);
  Tag(out, 28, b.b);
}

// DefineSprite: its own control tags, End added.
inline void DefineSprite(Bytes& out, uint16_t id, uint16_t frames,
                         const std::vector<uint8_t>& tags) {
  // frames is written as given and isn't compared with the ShowFrame tags in tags. The long header
  // is forced even for a short body.
  Bytes b;
  b.u16(id);
  b.u16(frames);
  b.add(tags);
  b.u16(0);
  Tag(out, 39, b.b, true);
}

// Seven bits per byte, lowest group first, with 0x80 set while more follow. 300 gives AC 02. The
// loop runs at least once so that 0 still takes one byte, and a full 32-bit value takes five.
inline void EncodedU32(Bytes& b, uint32_t v) {
  do {
    uint32_t byte = v & 0x7F;
    v >>= 7;
    if (v) byte |= 0x80;
    b.u8(byte);
  } while (v);
}

// Scenes (name, first frame 0-based) and labels (frame 0-based, name).
inline void DefineSceneAndFrameLabelData(
    Bytes& out, const std::vector<std::pair<std::string, uint32_t>>& scenes,
    const std::vector<std::pair<uint32_t, std::string>>& labels) {
  Bytes b;
  EncodedU32(b, static_cast<uint32_t>(scenes.size()));
  for (const auto& s : scenes) {
    // Scenes are written frame first, the reverse of the order in their pair; labels keep their
    // pair's order.
    EncodedU32(b, s.second);
    b.str(s.first);
  }
  EncodedU32(b, static_cast<uint32_t>(labels.size()));
  for (const auto& l : labels) {
    EncodedU32(b, l.first);
    b.str(l.second);
  }
  Tag(out, 86, b.b);
}

// ---- actions -----------------------------------------------------------------

// A small assembler: actions in order, with named branch targets resolved
// when the bytes are taken.
class Actions {
 public:
  // Appends the bare code with no length. SWF actions from 0x80 up carry a length field, so those
  // go through record.
  Actions& op(uint8_t code) {
    code_.u8(code);
    return *this;
  }
  Actions& push(const std::string& s) {
    return pushRaw(0, [&](Bytes& b) { b.str(s); });
  }
  Actions& push(const char* s) { return push(std::string(s)); }
  // The high 32-bit half goes first, each half low byte first, as the push action expects. 1.0 is
  // stored as 00 00 F0 3F 00 00 00 00.
  Actions& push(double d) {
    return pushRaw(6, [&](Bytes& b) {
      uint64_t v;
      std::memcpy(&v, &d, 8);
      b.u32(static_cast<uint32_t>(v >> 32));
      b.u32(static_cast<uint32_t>(v));
    });
  }
  Actions& push(int i) {
    return pushRaw(7, [&](Bytes& b) { b.u32(static_cast<uint32_t>(i)); });
  }
  // Has its own name because a bool passed to push would pick the int overload and be stored as a
  // number.
  Actions& pushBool(bool v) {
    return pushRaw(5, [&](Bytes& b) { b.u8(v ? 1 : 0); });
  }
  Actions& pushNull() {
    return pushRaw(2, [](Bytes&) {});
  }
  Actions& pushUndefined() {
    return pushRaw(3, [](Bytes&) {});
  }
  Actions& pushRegister(uint8_t r) {
    return pushRaw(4, [&](Bytes& b) { b.u8(r); });
  }
  // The index refers to the order of strings given to constantPool. Type 8 has a one-byte index
  // and type 9 a two-byte one, so 300 is stored as 09 2C 01.
  Actions& pushConstant(uint16_t i) {
    return i < 256 ? pushRaw(8, [&](Bytes& b) { b.u8(i); })
                   : pushRaw(9, [&](Bytes& b) { b.u16(i); });
  }
  Actions& constantPool(const std::vector<std::string>& strings) {
    Bytes b;
    b.u16(static_cast<uint32_t>(strings.size()));
    for (const auto& s : strings) b.str(s);
    return record(0x88, b.b);
  }
  Actions& storeRegister(uint8_t r) { return record(0x87, {r}); }
  Actions& gotoFrame(uint16_t frame0) {
    Bytes b;
    b.u16(frame0);
    return record(0x81, b.b);
  }
  Actions& gotoLabel(const std::string& label) {
    Bytes b;
    b.str(label);
    return record(0x8C, b.b);
  }
  Actions& gotoFrame2(bool play) { return record(0x9F, {static_cast<uint8_t>(play ? 1 : 0)}); }
  Actions& getUrl(const std::string& url, const std::string& target) {
    Bytes b;
    b.str(url);
    b.str(target);
    return record(0x83, b.b);
  }
  Actions& getUrl2(uint8_t flags) { return record(0x9A, {flags}); }
  Actions& setTarget(const std::string& t) {
    Bytes b;
    b.str(t);
    return record(0x8B, b.b);
  }
  // Common single-byte actions.
  Actions& play() { return op(0x06); }
  Actions& stop() { return op(0x07); }
  Actions& trace() { return op(0x26); }
  Actions& getVariable() { return op(0x1C); }
  Actions& setVariable() { return op(0x1D); }

  // Records the current byte offset, so the label names whatever is appended next. Reusing a name
  // moves the label, and every branch to it, even one added earlier, then resolves to the last
  // position.
  Actions& label(const std::string& name) {
    labels_[name] = code_.size();
    return *this;
  }
  Actions& jump(const std::string& to) { return branch(0x99, to); }
  Actions& branchIfTrue(const std::string& to) { return branch(0x9D, to); }
  // DefineFunction with named parameters and a body of its own.
  Actions& defineFunction(const std::string& name, const std::vector<std::string>& params,
                          const Actions& body) {
    // The body is resolved on its own, so its branches can reach only its own labels. It is copied
    // in now, without an end byte, and later changes to body have no effect here.
    std::vector<uint8_t> code = body.bytes(false);
    Bytes b;
    b.str(name);
    b.u16(static_cast<uint32_t>(params.size()));
    for (const auto& p : params) b.str(p);
    b.u16(static_cast<uint32_t>(code.size()));
    // The record's length covers the name, parameters and code size but not the code, which
    // follows the record directly. Putting the code in the payload would make the length wrong.
    // Function2, with and try blocks work the same way.
    record(0x9B, b.b);
    code_.add(code);
    return *this;
  }
  // DefineFunction2: parameters in registers (0: by name), the register
  // count and the preload/suppress flags.
  Actions& defineFunction2(const std::string& name,
                           const std::vector<std::pair<uint8_t, std::string>>& params,
                           uint8_t registers, uint16_t flags, const Actions& body) {
    std::vector<uint8_t> code = body.bytes(false);
    Bytes b;
    b.str(name);
    b.u16(static_cast<uint32_t>(params.size()));
    b.u8(registers);
    b.u16(flags);
    for (const auto& p : params) {
      b.u8(p.first);
      b.str(p.second);
    }
    b.u16(static_cast<uint32_t>(code.size()));
    record(0x8E, b.b);
    code_.add(code);
    return *this;
  }
  // with (the object on the stack) { body }
  Actions& withBlock(const Actions& body) {
    std::vector<uint8_t> w = body.bytes(false);
    Bytes b;
    b.u16(static_cast<uint32_t>(w.size()));
    record(0x94, b.b);
    code_.add(w);
    return *this;
  }
  // Try with a catch into a variable (none when catchName is empty) and a
  // finally block (none when empty).
  Actions& tryBlock(const Actions& body, const std::string& catchName, const Actions& onCatch,
                    const Actions& onFinally) {
    std::vector<uint8_t> t = body.bytes(false), c = onCatch.bytes(false),
                         f = onFinally.bytes(false);
    Bytes b;
    // Bit 1 announces a catch and bit 2 a finally. All three sizes and the name are written in
    // every case, an empty name as a single 00, and the blocks follow in the order of their sizes.
    b.u8((catchName.empty() ? 0 : 1) | (f.empty() ? 0 : 2));
    b.u16(static_cast<uint32_t>(t.size()));
    b.u16(static_cast<uint32_t>(c.size()));
    b.u16(static_cast<uint32_t>(f.size()));
    b.str(catchName);
    record(0x8F, b.b);
    code_.add(t);
    code_.add(c);
    code_.add(f);
    return *this;
  }
  // A raw record, for hostile fixtures.
  Actions& record(uint8_t code, const std::vector<uint8_t>& payload) {
    code_.u8(code);
    code_.u16(static_cast<uint32_t>(payload.size()));
    code_.add(payload);
    return *this;
  }

  // The code with branch offsets filled in, ended by 00 unless asked not to.
  std::vector<uint8_t> bytes(bool end = true) const {
    // Patches a copy, so the assembler stays unchanged and can be extended and taken again. A
    // branch to an undefined label throws here, not when the branch is added.
    std::vector<uint8_t> out = code_.b;
    for (const auto& f : fixups_) {
      auto it = labels_.find(f.second);
      if (it == labels_.end()) throw std::runtime_error("no label " + f.second);
      // Offsets count from the byte after the two-byte operand. A jump at offset 0 has its operand
      // at 3 and ends at 5, so a label at 0 gives -5, stored as FB FF. Targets must lie within a
      // signed 16-bit distance.
      int32_t off = static_cast<int32_t>(it->second) - static_cast<int32_t>(f.first + 2);
      out[f.first] = static_cast<uint8_t>(off);
      out[f.first + 1] = static_cast<uint8_t>(off >> 8);
    }
    if (end) out.push_back(0);
    return out;
  }

 private:
  template <class F>
  Actions& pushRaw(uint8_t type, F f) {
    // Each value gets a push record of its own, made of a type byte and the value. push(5) yields
    // 96 05 00 07 05 00 00 00.
    Bytes b;
    b.u8(type);
    f(b);
    return record(0x96, b.b);
  }
  Actions& branch(uint8_t code, const std::string& to) {
    code_.u8(code);
    code_.u16(2);
    // The position must be taken after the code and length and before the placeholder, because
    // bytes() overwrites the two bytes found there.
    fixups_.emplace_back(code_.size(), to);
    code_.u16(0);
    return *this;
  }
  Bytes code_;
  std::map<std::string, std::size_t> labels_;
  std::vector<std::pair<std::size_t, std::string>> fixups_;
};

inline void DoAction(Bytes& out, const Actions& a) { Tag(out, 12, a.bytes()); }

// A DefineShape of one rectangle in a solid colour, for timeline fixtures
// (the drawing tests have their own shapes).
inline void DefineRectShape(Bytes& out, uint16_t id, const swf::Rect& r, uint8_t red, uint8_t green,
                            uint8_t blue) {
  Bytes b;
  b.u16(id);
  Bits bounds;
  PutRect(bounds, r);
  b.add(bounds.b);
  b.u8(1);  // one fill style
  b.u8(0x00);
  b.u8(red);
  b.u8(green);
  b.u8(blue);
  b.u8(0);  // no line styles
  Bits s;
  s.put(1, 4);  // fill bits
  s.put(0, 4);  // line bits
  // Move to the top-left corner with fill 1 on the left... fill0 on the
  // right side of a clockwise outline.
  s.put(0, 1);
  // These five state flags are followed by the data they announce: the move, then the fill0 index,
  // whose width is the fill bit count set above. The move is an absolute position, while the edges
  // after it are relative.
  s.put(0x01 | 0x02, 5);  // fill0 and move
  int n = SignedBits({r.xMin, r.yMin});
  s.put(static_cast<uint32_t>(n), 5);
  s.putSigned(r.xMin, n);
  s.putSigned(r.yMin, n);
  s.put(1, 1);  // fill0 = 1
  auto line = [&](int32_t dx, int32_t dy) {
    // The width is stored less 2 in four bits, so it runs from 2 to 17 and an edge must fit in 17
    // signed bits. A horizontal edge of 2000 needs 12 bits and stores 10.
    int nb = std::max(2, SignedBits({dx, dy}));
    s.put(1, 1);  // edge
    s.put(1, 1);  // straight
    s.put(static_cast<uint32_t>(nb - 2), 4);
    if (dx != 0 && dy != 0) {
      s.put(1, 1);
      s.putSigned(dx, nb);
      s.putSigned(dy, nb);
    } else {
      s.put(0, 1);
      // A straight edge along one axis stores a single delta, and this bit is 1 when it is
      // vertical.
      s.put(dx == 0 ? 1 : 0, 1);
      s.putSigned(dx == 0 ? dy : dx, nb);
    }
  };
  // Each side is undone by its opposite, so the outline closes at its starting corner.
  line(r.width(), 0);
  line(0, r.height());
  line(-r.width(), 0);
  line(0, -r.height());
  // A non-edge record with all five state flags clear ends the shape. Bits has already padded the
  // last byte, so no align is needed.
  s.put(0, 1);
  s.put(0, 5);  // end
  b.add(s.b);
  Tag(out, 2, b.b);
}

}  // namespace glimmer::swfw

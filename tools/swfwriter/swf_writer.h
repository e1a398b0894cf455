#pragma once
// A small SWF writer for fixtures, benchmarks and generated movies: bytes,
// MSB-first bit fields, tags with short and long headers, and the shared
// records. Header-only; it trusts its caller.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/swf/records.h"

namespace glimmer::swfw {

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
  void put(uint32_t v, int n) {
    for (int i = n - 1; i >= 0; --i) {
      if (used_ == 0) b.push_back(0);
      if (v >> i & 1) b.back() |= static_cast<uint8_t>(0x80 >> used_);
      used_ = (used_ + 1) % 8;
    }
  }
  void putSigned(int32_t v, int n) {
    put(static_cast<uint32_t>(v) & static_cast<uint32_t>((1ull << n) - 1), n);
  }
  void flag(bool f) { put(f ? 1 : 0, 1); }
  void align() { used_ = 0; }
  std::vector<uint8_t> b;

 private:
  int used_ = 0;
};

// Bits a signed value needs (at least 1).
inline int SignedBits(int32_t v) {
  int n = 1;
  while (n < 32 && (v < -(1 << (n - 1)) || v >= (1 << (n - 1)))) ++n;
  return n;
}
inline int SignedBits(std::initializer_list<int32_t> vs) {
  int n = 1;
  for (int32_t v : vs) n = std::max(n, SignedBits(v));
  return n;
}

inline void PutRect(Bits& bits, const swf::Rect& r) {
  int n = SignedBits({r.xMin, r.xMax, r.yMin, r.yMax});
  bits.put(static_cast<uint32_t>(n), 5);
  for (int32_t v : {r.xMin, r.xMax, r.yMin, r.yMax}) bits.putSigned(v, n);
  bits.align();
}

inline void PutMatrix(Bits& bits, const swf::Matrix& m) {
  auto fx = [](double v) { return static_cast<int32_t>(v * 65536.0 + (v < 0 ? -0.5 : 0.5)); };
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
  auto m8 = [](double v) { return static_cast<int32_t>(v * 256.0 + (v < 0 ? -0.5 : 0.5)); };
  auto ad = [](double v) { return static_cast<int32_t>(v); };
  std::vector<int32_t> mult{m8(t.rm), m8(t.gm), m8(t.bm)};
  std::vector<int32_t> add{ad(t.ra), ad(t.ga), ad(t.ba)};
  if (withAlpha) {
    mult.push_back(m8(t.am));
    add.push_back(ad(t.aa));
  }
  bool hasMult = t.rm != 1 || t.gm != 1 || t.bm != 1 || (withAlpha && t.am != 1);
  bool hasAdd = t.ra != 0 || t.ga != 0 || t.ba != 0 || (withAlpha && t.aa != 0);
  int n = 1;
  if (hasMult)
    for (int32_t v : mult) n = std::max(n, SignedBits(v));
  if (hasAdd)
    for (int32_t v : add) n = std::max(n, SignedBits(v));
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
  body.u16(static_cast<uint32_t>(fps * 256.0 + 0.5));
  body.u16(static_cast<uint32_t>(frames));
  body.add(tags);
  body.u16(0);
  Bytes out;
  out.u8('F');
  out.u8('W');
  out.u8('S');
  out.u8(static_cast<uint32_t>(version));
  out.u32(static_cast<uint32_t>(body.size() + 8));
  out.add(body.b);
  return out.b;
}

}  // namespace glimmer::swfw

// Little-endian field access on byte buffers. Every on-disk integer of the
// formats goes through these instead of casting structs over buffers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

inline uint16_t GetU16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t GetU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline int32_t GetI32(const uint8_t* p) { return static_cast<int32_t>(GetU32(p)); }
inline int16_t GetI16(const uint8_t* p) { return static_cast<int16_t>(GetU16(p)); }

inline void PutU16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void PutU32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}
inline void PutI32(uint8_t* p, int32_t v) { PutU32(p, static_cast<uint32_t>(v)); }

// The first zero byte of p[0..n), or p + n when there is none (a zero byte
// ends the texts of several formats).
inline const uint8_t* FindZero(const uint8_t* p, size_t n) {
  const void* zero = n == 0 ? nullptr : std::memchr(p, 0, n);
  return zero == nullptr ? p + n : static_cast<const uint8_t*>(zero);
}

// Bounds-checked reads from a byte vector: 0 when the field lies outside.
inline uint16_t GetU16At(const std::vector<uint8_t>& b, size_t off) {
  return off + 2 <= b.size() ? GetU16(b.data() + off) : 0;
}
inline uint32_t GetU32At(const std::vector<uint8_t>& b, size_t off) {
  return off + 4 <= b.size() ? GetU32(b.data() + off) : 0;
}

/*
 * Stores fields in a byte vector at given offsets and reads them back. The image's writers get
 * room from At, directly or through one another, and return the image so that calls can be
 * chained. The free writers grow the caller's vector the same way, while the readers never change
 * it.
 */
#include "msgbase/core/byteimage.h"

#include <algorithm>

// The pointer holds only until the next growth, which may move the bytes, so callers use it at
// once. Four bytes at offset 10 of an empty image make it 14 long, the gap zero.
uint8_t* ByteImage::At(size_t at, size_t width) {
  if (bytes_.size() < at + width) bytes_.resize(at + width, 0);
  return bytes_.data() + at;
}

ByteImage& ByteImage::U8(size_t at, uint8_t value) {
  *At(at, 1) = value;
  return *this;
}

ByteImage& ByteImage::U16(size_t at, uint16_t value) {
  PutU16(At(at, 2), value);
  return *this;
}

ByteImage& ByteImage::U32(size_t at, uint32_t value) {
  PutU32(At(at, 4), value);
  return *this;
}

ByteImage& ByteImage::Address(size_t at, const FidoAddress& address) {
  return U16(at, address.Zone)
      .U16(at + 2, address.Net)
      .U16(at + 4, address.Node)
      .U16(at + 6, address.Point);
}

ByteImage& ByteImage::Fixed(size_t at, size_t size, const std::string& text) {
  uint8_t* p = At(at, size);
  // Clearing first keeps a shorter text from leaving the end of a longer one behind it.
  std::fill(p, p + size, 0);
  std::copy_n(text.begin(), std::min(size, text.size()), p);
  return *this;
}

ByteImage& ByteImage::Counted(size_t at, size_t capacity, const std::string& text) {
  // The capacity may be at most 255, or the length byte cannot hold n. "Joe" with capacity 35
  // gives the byte 3, three letters and 32 zeros.
  size_t n = std::min(capacity, text.size());
  U8(at, static_cast<uint8_t>(n));
  return Fixed(at + 1, capacity, text.substr(0, n));
}

ByteImage& ByteImage::Raw(size_t at, const std::string& bytes) {
  std::copy(bytes.begin(), bytes.end(), At(at, bytes.size()));
  return *this;
}

ByteImage& ByteImage::Raw(size_t at, const std::vector<uint8_t>& bytes) {
  std::copy(bytes.begin(), bytes.end(), At(at, bytes.size()));
  return *this;
}

ByteImage& ByteImage::Resize(size_t size) {
  bytes_.resize(size, 0);
  return *this;
}

void PutU16At(std::vector<uint8_t>& bytes, size_t at, uint16_t value) {
  if (bytes.size() < at + 2) bytes.resize(at + 2, 0);
  PutU16(bytes.data() + at, value);
}

void PutU32At(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  if (bytes.size() < at + 4) bytes.resize(at + 4, 0);
  PutU32(bytes.data() + at, value);
}

uint8_t GetU8At(const std::vector<uint8_t>& bytes, size_t at) {
  return at < bytes.size() ? bytes[at] : 0;
}

FidoAddress GetAddressAt(const std::vector<uint8_t>& bytes, size_t at) {
  return FidoAddress{GetU16At(bytes, at), GetU16At(bytes, at + 2), GetU16At(bytes, at + 4),
                     GetU16At(bytes, at + 6)};
}

std::string GetFixedAt(const std::vector<uint8_t>& bytes, size_t at, size_t size) {
  std::string text;
  for (size_t i = at; i < at + size && i < bytes.size() && bytes[i] != 0; ++i) {
    text += static_cast<char>(bytes[i]);
  }
  return text;
}

std::string GetCountedAt(const std::vector<uint8_t>& bytes, size_t at, size_t capacity) {
  // A length byte of 200 in a field of 35 characters reads 35, not the bytes of the next field.
  size_t n = std::min<size_t>(GetU8At(bytes, at), capacity);
  return GetBytesAt(bytes, at + 1, n);
}

std::string GetBytesAt(const std::vector<uint8_t>& bytes, size_t at, size_t size) {
  if (at >= bytes.size()) return std::string();
  return std::string(
      bytes.begin() + static_cast<std::ptrdiff_t>(at),
      bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), at + size)));
}

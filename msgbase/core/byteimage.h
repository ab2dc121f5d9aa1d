// Test support: byte-exact file images built from the layout tables of the
// formats, written field by field at their offsets in little-endian order,
// independent of the formats' own code; and readers of such fields for the
// assertions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "msgbase/core/bytes.h"
#include "msgbase/core/types.h"

// An image that grows to hold every field written into it.
class ByteImage {
 public:
  ByteImage() = default;
  explicit ByteImage(size_t size) : bytes_(size, 0) {}
  explicit ByteImage(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

  ByteImage& U8(size_t at, uint8_t value);
  ByteImage& U16(size_t at, uint16_t value);
  ByteImage& U32(size_t at, uint32_t value);
  // Zone, net, node and point as four u16.
  ByteImage& Address(size_t at, const FidoAddress& address);
  // A fixed field of size bytes: the text cut to size, zero-padded.
  ByteImage& Fixed(size_t at, size_t size, const std::string& text);
  // A counted string of capacity characters (capacity + 1 bytes): the
  // length byte, the text cut to capacity, zero-padded.
  ByteImage& Counted(size_t at, size_t capacity, const std::string& text);
  // Bytes as they are.
  ByteImage& Raw(size_t at, const std::string& bytes);
  ByteImage& Raw(size_t at, const std::vector<uint8_t>& bytes);
  ByteImage& Append(const std::string& bytes) { return Raw(bytes_.size(), bytes); }
  ByteImage& Append(const std::vector<uint8_t>& bytes) { return Raw(bytes_.size(), bytes); }
  // Grows (with zero bytes) or cuts the image.
  ByteImage& Resize(size_t size);

  size_t Size() const { return bytes_.size(); }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  std::vector<uint8_t>& Bytes() { return bytes_; }

 private:
  uint8_t* At(size_t at, size_t width);
  std::vector<uint8_t> bytes_;
};

// Field writers into a plain byte vector, which grows as needed.
void PutU16At(std::vector<uint8_t>& bytes, size_t at, uint16_t value);
void PutU32At(std::vector<uint8_t>& bytes, size_t at, uint32_t value);

// Field readers for assertions (GetU16At and GetU32At are in bytes.h): an
// empty text or zero where the field lies outside the bytes.
uint8_t GetU8At(const std::vector<uint8_t>& bytes, size_t at);
FidoAddress GetAddressAt(const std::vector<uint8_t>& bytes, size_t at);
// A fixed field up to its first zero byte.
std::string GetFixedAt(const std::vector<uint8_t>& bytes, size_t at, size_t size);
// A counted string, its length byte limited to the capacity.
std::string GetCountedAt(const std::vector<uint8_t>& bytes, size_t at, size_t capacity);
// size bytes from at on (fewer at the end), as text.
std::string GetBytesAt(const std::vector<uint8_t>& bytes, size_t at, size_t size);

/*
 * Computes the CRC-32 step by table, one byte at a time.
 */
#include "msgbase/core/crc32.h"

#include <array>

namespace {

constexpr std::array<uint32_t, 256> MakeTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    // One pass per bit, lowest first: 128 shifts down to 1 in seven passes, and the eighth gives
    // 0xEDB88320.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? (0xEDB88320u ^ (c >> 1)) : (c >> 1);
    table[i] = c;
  }
  return table;
}

constexpr std::array<uint32_t, 256> kTable = MakeTable();

}  // namespace

uint32_t Crc32Update(uint32_t crc, uint8_t byte) {
  return (crc >> 8) ^ kTable[(crc ^ byte) & 0xFF];
}

uint32_t Crc32Text(uint32_t crc, const std::string& text) {
  for (char c : text) crc = Crc32Update(crc, static_cast<uint8_t>(c));
  return crc;
}

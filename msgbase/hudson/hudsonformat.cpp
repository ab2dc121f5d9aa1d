/*
 * Converts between raw record bytes and the strings and counts used elsewhere, clamping string
 * lengths and checking board numbers on the way.
 */
#include "msgbase/hudson/hudsonformat.h"

#include <algorithm>
#include <cstring>

#include "msgbase/core/bytes.h"

namespace hudson {

std::string GetPascalString(const uint8_t* field, size_t capacity) {
  // A damaged length byte of 255 in a 35-character field yields 35, which keeps the read inside
  // the field.
  size_t length = std::min<size_t>(field[0], capacity);
  return std::string(reinterpret_cast<const char*>(field + 1), length);
}

void PutPascalString(uint8_t* field, size_t capacity, const std::string& text) {
  size_t length = std::min(text.size(), capacity);
  // Clears the length byte too, so the field must span capacity + 1 bytes.
  std::memset(field, 0, capacity + 1);
  field[0] = static_cast<uint8_t>(length);
  std::memcpy(field + 1, text.data(), length);
}

Counters EmptyCounters() {
  Counters c{};
  PutU16(c.data() + info::kLowMsg, 1);
  return c;
}

uint16_t BoardCount(const Counters& counters, int board) {
  if (!ValidBoard(board)) return 0;
  return GetU16(counters.data() + info::BoardCount(board));
}

void SetBoardCount(Counters& counters, int board, uint16_t value) {
  if (ValidBoard(board)) PutU16(counters.data() + info::BoardCount(board), value);
}

}  // namespace hudson

/*
 * Turns an area number into its directory, file names and last-read offset, and converts names and
 * length-prefixed strings to their stored form. Results depend on the arguments alone. The area
 * arithmetic does no range check, so callers test AreaValid first.
 */
#include "msgbase/ezycom/ezycomlayout.h"

#include <cstring>

#include "msgbase/core/crc32.h"
#include "msgbase/core/text.h"

namespace ezycom {

bool AreaValid(int area) { return area >= kFirstArea && area <= kLastArea; }

// Each group holds 100 areas: area 100 gives 99 / 100 + 1 = 1, area 101 gives 2.
std::string AreaDirectoryName(int area) { return "AREA" + std::to_string((area - 1) / 100 + 1); }

std::string AreaDirectory(const std::string& baseDir, int area) {
  return baseDir + AreaDirectoryName(area) + "/";
}

std::string AreaDigits(int area) {
  std::string digits = std::to_string(area);
  return digits.size() >= 3 ? digits : PadLeft(digits, '0', 3);
}

std::string HeaderFileName(int area) { return "MsgH" + AreaDigits(area) + ".BBS"; }
std::string TextFileName(int area) { return "MsgT" + AreaDigits(area) + ".BBS"; }

int64_t LastReadOffset(int area) { return 2 * (static_cast<int64_t>(area) + (area - 1) / 16); }

uint32_t NameCrc(const std::string& name) { return Crc32Text(0xFFFFFFFFu, UpperText(name)); }

std::string GetString(const uint8_t* field, size_t capacity) {
  size_t length = field[0] <= capacity ? field[0] : capacity;
  return std::string(reinterpret_cast<const char*>(field + 1), length);
}

void PutString(uint8_t* field, size_t capacity, const std::string& text) {
  std::string cut = CutText(text, capacity);
  // The field must have capacity + 1 bytes, the first being the length.
  std::memset(field, 0, capacity + 1);
  field[0] = static_cast<uint8_t>(cut.size());
  std::memcpy(field + 1, cut.data(), cut.size());
}

}  // namespace ezycom

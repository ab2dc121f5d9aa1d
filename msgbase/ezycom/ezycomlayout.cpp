#include "msgbase/ezycom/ezycomlayout.h"

#include <cstring>

#include "msgbase/core/crc32.h"
#include "msgbase/core/text.h"

const char* const EzyFastFileName = "MsgFast.Bbs";
const char* const EzyExportFileName = "MsgExprt.Bbs";
const char* const EzyCountFileName = "MsgCount.Bbs";
const char* const EzyLastReadFileName = "LastComb.Bbs";

bool EzyAreaValid(int area) { return area >= EzyFirstArea && area <= EzyLastArea; }

std::string EzyAreaDirectory(const std::string& baseDir, int area) {
  return baseDir + "AREA" + std::to_string((area - 1) / 100 + 1) + "/";
}

std::string EzyAreaDigits(int area) {
  std::string digits = std::to_string(area);
  return digits.size() >= 3 ? digits : PadLeft(digits, '0', 3);
}

std::string EzyHeaderFileName(int area) { return "MsgH" + EzyAreaDigits(area) + ".BBS"; }
std::string EzyTextFileName(int area) { return "MsgT" + EzyAreaDigits(area) + ".BBS"; }

int64_t EzyLastReadOffset(int area) { return 2 * (static_cast<int64_t>(area) + (area - 1) / 16); }

uint32_t EzyNameCrc(const std::string& name) { return Crc32Text(0xFFFFFFFFu, UpperText(name)); }

std::string EzyGetString(const uint8_t* field, size_t capacity) {
  size_t length = field[0] <= capacity ? field[0] : capacity;
  return std::string(reinterpret_cast<const char*>(field + 1), length);
}

void EzyPutString(uint8_t* field, size_t capacity, const std::string& text) {
  std::string cut = CutText(text, capacity);
  std::memset(field, 0, capacity + 1);
  field[0] = static_cast<uint8_t>(cut.size());
  std::memcpy(field + 1, cut.data(), cut.size());
}

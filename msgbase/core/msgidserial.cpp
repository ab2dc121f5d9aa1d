#include "msgbase/core/msgidserial.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "msgbase/core/fileio.h"

namespace {

// What this process handed out last, for the case that the file fails.
std::atomic<uint32_t> lastInProcess{0};

uint32_t After(uint32_t last, uint32_t now) {
  return last == UINT32_MAX ? now : std::max(now, last + 1);
}

uint32_t ParseHex(const char* text, uint32_t length) {
  uint32_t value = 0;
  for (uint32_t i = 0; i < length && i < 8; ++i) {
    const char c = text[i];
    uint32_t digit;
    if (c >= '0' && c <= '9') {
      digit = static_cast<uint32_t>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<uint32_t>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<uint32_t>(c - 'A' + 10);
    } else {
      break;
    }
    value = value << 4 | digit;
  }
  return value;
}

// Under the lock: the last serial from the file, the next one into it.
uint16_t TakeFromFile(DosFile& file, uint32_t now, uint32_t* serial) {
  char stored[16] = {};
  uint32_t got = 0;
  if (uint16_t r = ReadRecordsAt(file, 0, stored, sizeof stored, &got)) return r;
  const uint32_t next = After(std::max(ParseHex(stored, got), lastInProcess.load()), now);
  char text[16];
  std::snprintf(text, sizeof text, "%08x\n", next);
  if (uint16_t r = WriteRecordsAt(file, 0, text, 9)) return r;
  if (got > 9) {
    if (uint16_t r = TruncateFile(file)) return r;
  }
  CommitFile(file);
  *serial = next;
  return 0;
}

}  // namespace

uint16_t NextMsgIdSerial(const std::string& path, uint32_t now, uint32_t* serial) {
  DosFile file;
  file.Assign(path);
  uint16_t result = OpenOrCreateRetry(file, 1);
  if (result == 0) {
    result = LockRegionRetry(file, 0, 1);
    if (result == 0) {
      result = TakeFromFile(file, now, serial);
      UnlockRegion(file, 0, 1);
    }
    CloseFile(file);
  }
  if (result != 0) *serial = After(lastInProcess.load(), now);
  // Several threads may come here; the highest serial handed out stays.
  uint32_t seen = lastInProcess.load();
  while (seen < *serial && !lastInProcess.compare_exchange_weak(seen, *serial)) {
  }
  return result;
}

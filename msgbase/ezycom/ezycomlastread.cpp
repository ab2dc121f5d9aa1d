// The last-read words of LastComb.Bbs in the base directory: one word per
// area, w meaning message w - 1 and 0 meaning none. The file belongs to the
// BBS; it is never created here.
#include "msgbase/core/bytes.h"
#include "msgbase/ezycom/ezycommsgbase.h"

using namespace ezycom;

int32_t TEzycomMsgBase::GetLastRead(int32_t /*user*/) {
  if (!AreaValid(S.Area)) return 0;
  DosFile file;
  file.Assign(BasePath(kLastReadFileName));
  file.SetMode(OpenAccess::ReadOnly);
  if (ResetRetry(file, 1) != 0) return 0;
  uint8_t word[2] = {0, 0};
  uint32_t got = 0;
  bool ok = ReadRecordsAt(file, LastReadOffset(S.Area), word, 2, &got) == 0 && got == 2;
  CloseFile(file);
  uint16_t stored = ok ? GetU16(word) : 0;
  return stored == 0 ? 0 : stored - 1;
}

void TEzycomMsgBase::PutLastRead(int32_t /*user*/, int32_t number) {
  if (!AreaValid(S.Area)) return;
  DosFile file;
  file.Assign(BasePath(kLastReadFileName));
  file.SetMode(OpenAccess::ReadWrite);
  if (ResetRetry(file, 1) != 0) return;
  uint8_t word[2];
  PutU16(word, static_cast<uint16_t>(static_cast<uint32_t>(number) + 1));
  WriteRecordsAt(file, LastReadOffset(S.Area), word, 2);
  CloseFile(file);
}

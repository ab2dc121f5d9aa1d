// Mail for the user: the search over MSGTOIDX.BBS (100 records at a time)
// and the last-read numbers in LastRead.Bbs, one 400-byte record per user.
#include <algorithm>

#include "msgbase/core/bytes.h"
#include "msgbase/core/text.h"
#include "msgbase/hudson/hudsonmsgbase.h"

using namespace hudson;

namespace {
// Blanks are trimmed before the cut, so they use up none of the kNameCap characters. Stored names
// are only put in upper case, so a stored "Anna Alt " with its trailing blank does not match.
std::string SearchName(const std::string& name) {
  return CutText(TrimChar(UpperText(name), ' '), hdr::kNameCap);
}
}  // namespace

// A count of 0 makes the first step of FindPersonalNext run past the window, which loads the
// records from 0 on.
void THudsonMsgBase::FindPersonalFirst(const std::string& name1, const std::string& name2) {
  S.PersonalCount = 0;
  S.PersonalBase = 0;
  S.PersonalCursor = 1;
  S.PersonalFound = false;
  S.PersonalName1 = SearchName(name1);
  S.PersonalName2 = SearchName(name2);
  FindPersonalNext();
}

void THudsonMsgBase::FindPersonalNext() {
  ++S.PersonalCursor;
  S.PersonalFound = false;
  for (;;) {
    if (S.PersonalCursor > S.PersonalCount) {
      // The base moves on by the records actually read. At the end of the index that is 0, so a
      // further call tries the same place again.
      S.PersonalBase += S.PersonalCount;
      S.PersonalCursor = 1;
      S.PersonalCount = 0;
      S.PersonalChunk.resize(static_cast<size_t>(kToIdxChunk) * kToIdxSize);
      // As for seeking, only records all three parallel files hold.
      uint32_t wanted = static_cast<uint32_t>(
          std::clamp<int64_t>(StoredRecords() - S.PersonalBase, 0, kToIdxChunk));
      uint32_t got = 0;
      if (wanted > 0 &&
          ReadRecordsAt(S.ToIdx, S.PersonalBase, S.PersonalChunk.data(), wanted, &got) == 0) {
        S.PersonalCount = got;
      }
    }
    if (S.PersonalCount == 0) return;
    const uint8_t* record =
        S.PersonalChunk.data() + static_cast<size_t>(S.PersonalCursor - 1) * kToIdxSize;
    std::string name = UpperText(GetPascalString(record, hdr::kNameCap));
    if (name == S.PersonalName2 || name == S.PersonalName1) {
      // Positions count from 0: with base 200 and cursor 41 this is 240, the 241st record.
      S.Position = S.PersonalBase + S.PersonalCursor - 1;
      ReadHeader();
      // The recipient index covers every board; this object serves one.
      if (S.HeaderPosition == S.Position && S.Header[hdr::kBoard] == S.Board &&
          !GetReceivedFlag()) {
        S.PersonalFound = true;
        return;
      }
    }
    ++S.PersonalCursor;
  }
}

bool THudsonMsgBase::PersonalFound() { return S.PersonalFound; }

void THudsonMsgBase::ReadLastReadRecord(int32_t user, std::array<uint8_t, kLastReadSize>& record) {
  record.fill(0);
  if (user < 0) return;
  const std::string path = FilePath(kLastReadName);
  int64_t offset = static_cast<int64_t>(user) * kLastReadSize;
  // A record that is only partly in the file counts as absent: user 1 needs 800 bytes, so a file
  // of 500 gives zeros.
  if (FileSizeByName(path) < offset + kLastReadSize) return;
  if (ReadFileAt(path, record.data(), kLastReadSize, offset) != 0) record.fill(0);
}

int32_t THudsonMsgBase::GetLastRead(int32_t user) {
  if (!ValidBoard(S.Board)) return 0;
  std::array<uint8_t, kLastReadSize> record;
  ReadLastReadRecord(user, record);
  // Board 7 has its word at bytes 12 and 13, board 200 at 398 and 399, the end of the record.
  return GetU16(record.data() + 2 * (S.Board - 1));
}

void THudsonMsgBase::PutLastRead(int32_t user, int32_t number) {
  if (user < 0 || !ValidBoard(S.Board)) return;
  const std::string path = FilePath(kLastReadName);
  int64_t offset = static_cast<int64_t>(user) * kLastReadSize;
  if (FileSizeByName(path) < offset + kLastReadSize) {
    if (ExtendFile(path, offset + kLastReadSize) != 0) return;
  }
  std::array<uint8_t, kLastReadSize> record{};
  // The other boards' words are written back with this one, so without the old record nothing may
  // be written: zeros would replace their numbers.
  if (ReadFileAt(path, record.data(), kLastReadSize, offset) != 0) return;
  PutU16(record.data() + 2 * (S.Board - 1), static_cast<uint16_t>(number));
  WriteFileAt(path, record.data(), kLastReadSize, offset);
}

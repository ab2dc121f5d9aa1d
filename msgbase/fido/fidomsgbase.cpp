// TFidoMsgBase: lifecycle, the directory and its number map, seeking,
// deleting, last-read pointers and the personal-mail search.
#include "msgbase/fido/fidomsgbase.h"

#include <algorithm>

#include "msgbase/core/fileio.h"
#include "msgbase/core/text.h"
#include "msgbase/fido/fidoplausible.h"

TFidoMsgBase::TFidoMsgBase() = default;

TFidoMsgBase::~TFidoMsgBase() {
  CloseMessageFile();
  if (S.TempOpen) DeleteTempFile();
}

// The path is taken whole: a cut one would name another directory.
void TFidoMsgBase::AssignPath(const std::string& path) { S.BasePath = AddBackslash(path); }

uint16_t TFidoMsgBase::OpenBase() {
  const uint16_t listed = S.NumberMap.Scan(S.BasePath);
  // No directory there is this format's own code; any other reason the
  // directory cannot be listed (no access, a name too long) is the system's.
  if (listed == DosErrFileNotFound || listed == DosErrPathNotFound) return FidoErrBaseMissing;
  if (listed != 0) return listed;
  return LooksLikeMessageArea() ? 0 : FidoErrNotMsgArea;
}

bool TFidoMsgBase::LooksLikeMessageArea() {
  const int32_t numbers[] = {S.NumberMap.Low(), S.NumberMap.High()};
  bool refuted = false;
  for (size_t i = 0; i < 2; ++i) {
    const int32_t n = numbers[i];
    if (n == 0 || (i == 1 && n == numbers[0])) continue;
    const std::string path = MessagePath(n);
    // An empty file, or one gone since the scan, is being written or
    // deleted by another program: it tells nothing.
    const int32_t size = FileSizeByName(path);
    if (size <= 0) continue;
    uint8_t header[fido::kTextStart] = {};
    const auto count = static_cast<uint32_t>(std::min<int32_t>(size, fido::kTextStart));
    if (ReadFileAt(path, header, count, 0) != 0) continue;
    if (IsPlausibleStoredHeader(header, count, size)) return true;
    refuted = true;
  }
  return !refuted;
}

uint16_t TFidoMsgBase::CloseBase() { return 0; }

uint16_t TFidoMsgBase::CreateBase(uint16_t /*maxMsgs*/, uint16_t /*keepDays*/) {
  return ForceDirectory(S.BasePath) ? 0 : FidoErrCannotCreate;
}

bool TFidoMsgBase::BaseExists() { return DirectoryExists(S.BasePath); }

void TFidoMsgBase::BuildNumberMap() { S.NumberMap.Scan(S.BasePath); }

bool TFidoMsgBase::MsgExists(int32_t number) const {
  return number > 0 && number < 32000 && S.NumberMap.Has(number);
}

std::string TFidoMsgBase::MessagePath(int32_t number) const {
  return S.BasePath + S.NumberMap.FileName(number);
}

std::string TFidoMsgBase::LastReadPath() const { return S.BasePath + "LastRead"; }

bool TFidoMsgBase::CloseMsgFile() {
  if (!S.MsgFile->IsOpen()) return true;
  if (S.MsgFile->Close()) return true;
  // The window could not be written back: the changes are lost either way,
  // and the handle must not stay behind to block the next file.
  S.MsgFile = std::make_unique<TBufferedFile>(fido::kWindowSize);
  return false;
}

void TFidoMsgBase::CloseMessageFile() {
  if (S.MsgOpen) CloseMsgFile();
  S.MsgOpen = false;
}

void TFidoMsgBase::DeleteTempFile() {
  CloseMsgFile();
  if (!S.TempName.empty()) EraseFile(S.TempName);
  S.TempOpen = false;
}

// Seeking over the number map; the disk is not touched.

void TFidoMsgBase::SeekFrom(int32_t number) {
  S.CurrentNumber = number <= 0 ? 0 : (number > 32000 ? 32000 : number - 1);
  SeekNext();
}

void TFidoMsgBase::SeekNext() { S.CurrentNumber = S.NumberMap.Next(S.CurrentNumber); }

void TFidoMsgBase::SeekPrevious() {
  S.CurrentNumber = S.CurrentNumber <= 0 ? 0 : S.NumberMap.Previous(S.CurrentNumber);
}

bool TFidoMsgBase::Found() { return S.CurrentNumber != 0; }

int32_t TFidoMsgBase::GetHighMsgNumber() { return S.NumberMap.High(); }

int32_t TFidoMsgBase::CountMessages() { return S.NumberMap.Count(); }

int32_t TFidoMsgBase::GetMsgNumber() { return S.CurrentNumber; }

int32_t TFidoMsgBase::GetMsgPosition() { return S.CurrentNumber; }

void TFidoMsgBase::PutMsgPosition(int32_t position) { S.CurrentNumber = position; }

void TFidoMsgBase::PutMailType(uint8_t kind) { S.MailType = kind; }

uint16_t TFidoMsgBase::GetSubArea() { return 0; }

void TFidoMsgBase::RewriteHeader() {}

void TFidoMsgBase::PutDefaultZone(uint16_t zone) { S.DefaultZone = zone; }

uint16_t TFidoMsgBase::DeleteMessage() {
  CloseMessageFile();
  // Without a current message there is nothing to erase (a stray file such
  // as 0.msg is not a message of this base).
  if (S.CurrentNumber < FidoNumberMap::kLowest || S.CurrentNumber > FidoNumberMap::kHighest) {
    return DosErrFileNotFound;
  }
  uint16_t result = EraseFile(MessagePath(S.CurrentNumber));
  S.NumberMap.Remove(S.CurrentNumber);
  return result;
}

// Last-read file: 16-bit numbers, entry u at offset 2u.

int32_t TFidoMsgBase::GetLastRead(int32_t user) {
  if (user < 0) return 0;
  int64_t offset = 2 * static_cast<int64_t>(user);
  if (FileSizeByName(LastReadPath()) < offset + 2) return 0;
  uint8_t bytes[2] = {0, 0};
  if (ReadFileAt(LastReadPath(), bytes, 2, offset) != 0) return 0;
  return bytes[0] | (bytes[1] << 8);
}

void TFidoMsgBase::PutLastRead(int32_t user, int32_t number) {
  if (user < 0) return;
  int64_t offset = 2 * static_cast<int64_t>(user);
  if (FileSizeByName(LastReadPath()) < offset + 2 &&
      ExtendFile(LastReadPath(), offset + 2) != 0) {
    return;
  }
  uint8_t bytes[2] = {0, 0};
  if (ReadFileAt(LastReadPath(), bytes, 2, offset) != 0) return;
  bytes[0] = static_cast<uint8_t>(number);
  bytes[1] = static_cast<uint8_t>(number >> 8);
  WriteFileAt(LastReadPath(), bytes, 2, offset);
}

// Personal-mail search.

void TFidoMsgBase::FindPersonalFirst(const std::string& name1, const std::string& name2) {
  S.PersonalName1 = CutText(UpperText(name1), fido::kNameLength);
  S.PersonalName2 = CutText(UpperText(name2), fido::kNameLength);
  S.CurrentNumber = 0;
  FindPersonalNext();
}

void TFidoMsgBase::FindPersonalNext() {
  SeekFrom(S.CurrentNumber + 1);
  while (Found()) {
    ReadHeader();
    std::string to = UpperText(GetToName());
    // An empty search name matches nobody: a message without a recipient
    // (or whose file has gone) is nobody's personal mail.
    bool nameMatches = (!S.PersonalName1.empty() && to == S.PersonalName1) ||
                       (!S.PersonalName2.empty() && to == S.PersonalName2);
    if (nameMatches && !GetReceivedFlag()) return;
    SeekNext();
  }
}

bool TFidoMsgBase::PersonalFound() { return Found(); }

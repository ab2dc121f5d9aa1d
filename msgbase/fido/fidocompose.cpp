// TFidoMsgBase: composing a new message in a temporary file and storing it
// under the next free number.
#include <algorithm>
#include <chrono>

#include "msgbase/core/address.h"
#include "msgbase/core/datetime.h"
#include "msgbase/core/fileio.h"
#include "msgbase/core/text.h"
#include "msgbase/fido/fidomsgbase.h"

namespace {

constexpr uint8_t kCr = 13;
// How long SaveMessage goes on to further numbers while other programs keep
// taking the one it chose: as long as the other formats wait for a lock.
constexpr std::chrono::milliseconds kStoreTimeLimit(ShareRetries * LockRetryDelayMs);

// More than one file answers to the name when letter case is ignored.
bool HasSpellingTwin(const std::string& path) {
  size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  std::vector<DirEntry> entries;
  if (ListDirectory(dir, &entries) != 0) return false;
  int matches = 0;
  for (const DirEntry& e : entries) matches += EqualsNoCase(e.Name, name) ? 1 : 0;
  return matches > 1;
}

}  // namespace

bool TFidoMsgBase::StartNewMessage() {
  S.ReadError = 0;
  S.TextPos = fido::kTextStart;
  S.DestAddr.Zone = S.DestAddr.Point = 0;
  S.OrigAddr.Zone = S.OrigAddr.Point = 0;
  S.ComposeFailed = false;
  if (S.TempOpen) {
    DeleteTempFile();
  } else {
    CloseMessageFile();
  }

  S.TempName = UniqueTempName(S.BasePath);
  if (S.TempName.empty()) {
    S.ReadError = FidoErrNoTempName;
  } else if (S.MsgFile->Open(S.TempName, OpenAccess::ReadWrite)) {
    S.TempOpen = true;
  } else {
    S.ReadError = FidoErrCannotOpenTemp;
    if (FileExists(S.TempName)) EraseFile(S.TempName);
  }
  if (!S.TempOpen) return false;

  const uint8_t zeros[fido::kTextStart] = {};
  WriteBytesAt(0, zeros, sizeof zeros);
  return !S.ComposeFailed;
}

void TFidoMsgBase::AppendChar(uint8_t ch) {
  WriteByteAt(S.TextPos, ch);
  ++S.TextPos;
}

void TFidoMsgBase::AppendText(const std::string& text) {
  for (char c : text) AppendChar(static_cast<uint8_t>(c));
}

void TFidoMsgBase::AppendLine(const std::string& text) {
  AppendText(text);
  AppendChar(kCr);
}

void TFidoMsgBase::AddAddressLine(const std::string& line) {
  if (S.TextPos != fido::kTextStart && ReadByteAt(S.TextPos - 1) != kCr) AppendChar(kCr);
  AppendLine(line);
}

void TFidoMsgBase::PutDestAddr(const FidoAddress& a) {
  S.DestAddr = a;
  WriteWordAt(fido::kDestNetOffset, a.Net);
  WriteWordAt(fido::kDestNodeOffset, a.Node);
  if (S.MailType != MailTypeNet) return;
  if (a.Point != 0) AddAddressLine("\x01TOPT " + std::to_string(a.Point));
  if (S.OrigAddr.Zone != 0) {
    AddAddressLine("\x01INTL " + Address3DToText(S.DestAddr) + " " + Address3DToText(S.OrigAddr));
  }
}

void TFidoMsgBase::PutOrigAddr(const FidoAddress& a) {
  S.OrigAddr = a;
  WriteWordAt(fido::kOrigNetOffset, a.Net);
  WriteWordAt(fido::kOrigNodeOffset, a.Node);
  if (S.MailType != MailTypeNet) return;
  if (a.Point != 0) AddAddressLine("\x01" "FMPT " + std::to_string(a.Point));
  if (S.DestAddr.Zone != 0) {
    AddAddressLine("\x01INTL " + Address3DToText(S.DestAddr) + " " + Address3DToText(S.OrigAddr));
  }
}

uint16_t TFidoMsgBase::SaveMessage() {
  if (!S.TempOpen) return S.ReadError != 0 ? S.ReadError : FidoErrCannotOpenTemp;
  AppendChar(0);
  WriteLongAt(fido::kDateArrivedOffset, NowPacked());
  WriteLongAt(fido::kDateWrittenOffset,
              PackDateTime(FieldsFromDateTimeText(S.DateText, S.TimeText)));
  // A message that could not be written whole is not stored at all.
  const bool closed = CloseMsgFile();
  if (S.ComposeFailed || !closed) {
    DeleteTempFile();
    return FidoErrWriteFailed;
  }
  return StoreUnderNextNumber();
}

uint16_t TFidoMsgBase::StoreUnderNextNumber() {
  int32_t n = GetHighMsgNumber() + 1;
  if (n <= FidoNumberMap::kHighest && FileExists(MessagePath(n))) {
    // Another program has added messages since the map was built.
    BuildNumberMap();
    n = GetHighMsgNumber() + 1;
  }
  // Every number lost to another writer is followed by the next free one,
  // until one is won; only time bounds this, as any count of writers may
  // be saving at the same moment.
  const auto deadline = std::chrono::steady_clock::now() + kStoreTimeLimit;
  uint16_t result = DosErrFileExists;
  for (;;) {
    if (n > FidoNumberMap::kHighest) {
      result = FidoErrNumbersExhausted;
      break;
    }
    // The rename never replaces a file of that name in any letter case.
    const std::string target = MessagePath(n);
    result = RenameFile(S.TempName, target);
    if (result == 0 && HasSpellingTwin(target)) {
      // Another program stored the same number in another letter case at
      // the same moment: its file stays, ours moves on to a further number.
      S.TempName = ResolvePathCase(target);
      result = DosErrFileExists;
    }
    if (result == 0) {
      S.NumberMap.Add(n);
      S.CurrentNumber = n;
      S.TempOpen = false;
      S.TempName.clear();
      return 0;
    }
    if (result != DosErrFileExists || std::chrono::steady_clock::now() >= deadline) break;
    // Taken in the meantime: the message goes after whatever is there now.
    BuildNumberMap();
    n = std::max(GetHighMsgNumber() + 1, n + 1);
  }
  DeleteTempFile();
  return result;
}

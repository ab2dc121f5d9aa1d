// Reading a Squish base: positioning over the in-memory index, frame and
// message headers, the control lines and the text, attributes and the
// personal-mail search. Every offset and length from the files is checked
// against the data file before use.
#include <algorithm>
#include <new>

#include "msgbase/core/datetime.h"
#include "msgbase/core/text.h"
#include "msgbase/squish/squishcontrol.h"
#include "msgbase/squish/squishmsgbase.h"

using namespace squish;

// Frames lie behind the base header; a frame offset inside it (0 included)
// is damage and is neither read nor written.
uint16_t TSquishMsgBase::ReadFrameHeader(FrameHeader& header, uint32_t offset) {
  if (offset < S.BaseHeaderLength) return S.LastError = SquishErrDamagedFrame;
  uint8_t bytes[kFrameHeaderFields];
  if (uint16_t r = ReadAt(S.Data, offset, bytes, sizeof bytes)) return r;
  header.Decode(bytes);
  return 0;
}

uint16_t TSquishMsgBase::ReadCurrentFrameHeader(uint32_t offset) {
  return ReadFrameHeader(S.Frame, offset);
}

uint16_t TSquishMsgBase::ReadMsgHeader(uint32_t frameOffset) {
  if (frameOffset < S.BaseHeaderLength) return S.LastError = SquishErrDamagedFrame;
  MsgHeader header;
  if (uint16_t r = ReadAt(S.Data, static_cast<int64_t>(frameOffset) + S.FrameHeaderSize,
                          header.Bytes.data(), kMsgHeaderSize)) {
    return r;
  }
  S.Msg = header;
  return 0;
}

// A frame on a chain about to be changed: it must be readable, carry the
// frame id and be of the kind the chain holds, or the change is not made
// (a link into the middle of other bytes must not become a chain end).
uint16_t TSquishMsgBase::ReadLinkedFrame(uint32_t offset, bool wantFree, FrameHeader& header) {
  if (ReadFrameHeader(header, offset) != 0 || header.FrameId != kFrameId ||
      (header.FrameType == kFrameFree) != wantFree) {
    return S.LastError = SquishErrDamagedFrame;
  }
  return 0;
}

namespace {

// One read of a frame while a walk reads texts takes this many bytes: the
// headers and, for nearly every message, its whole control area and text.
constexpr uint32_t kFrameReadAhead = 8192;

}  // namespace

uint16_t TSquishMsgBase::ReadFrameBytes(uint32_t offset, bool withText) {
  S.FrameBytesOffset = 0;
  if (offset < S.BaseHeaderLength) return S.LastError = SquishErrDamagedFrame;
  const uint32_t headers = uint32_t{S.FrameHeaderSize} + kMsgHeaderSize;
  const int64_t end =
      DataEndWithin(int64_t{offset} + std::max(headers, withText ? kFrameReadAhead : 0));
  if (end < int64_t{offset} + headers) return S.LastError = SquishErrShortRead;
  S.FrameBytes.resize(static_cast<size_t>(end - offset));
  uint32_t got = 0;
  uint16_t r = ReadRecordsAt(S.Data, offset, S.FrameBytes.data(),
                             static_cast<uint32_t>(S.FrameBytes.size()), &got);
  S.FrameBytes.resize(got);
  if (r == 0 && got < headers) r = SquishErrShortRead;
  if ((S.LastError = r) != 0) return r;
  S.FrameBytesOffset = offset;
  return 0;
}

// The control area and the text after the message header: the control
// area's fields come first, as control lines, then the text. They come
// from the read of the headers where it took them whole.
uint16_t TSquishMsgBase::ReadMsgText(uint32_t frameOffset) {
  S.TextBuf.clear();
  S.TextZero = 0;
  S.EndOfText = false;
  LineWrapped = false;
  S.TextPos = 1;
  S.TextsWanted = true;
  uint32_t msgLength = S.Frame.MsgLength;
  if (frameOffset < S.BaseHeaderLength || msgLength < kMsgHeaderSize ||
      msgLength > S.Frame.FrameLength) {
    return S.LastError = msgLength == 0 ? 0 : SquishErrDamagedFrame;
  }
  const size_t skip = size_t{S.FrameHeaderSize} + kMsgHeaderSize;
  int64_t start = static_cast<int64_t>(frameOffset) + static_cast<int64_t>(skip);
  uint64_t wanted = msgLength - kMsgHeaderSize;
  const uint8_t* stored = nullptr;
  uint32_t count = 0;
  uint16_t r = 0;
  std::vector<uint8_t> read;
  if (S.FrameBytesOffset == frameOffset && S.FrameBytes.size() >= skip + wanted) {
    stored = S.FrameBytes.data() + skip;
    count = static_cast<uint32_t>(wanted);
  } else {
    int64_t present = DataEndWithin(start + static_cast<int64_t>(wanted)) - start;
    count = static_cast<uint32_t>(std::max<int64_t>(present, 0));
    try {
      read.resize(count);
    } catch (const std::bad_alloc&) {
      return S.LastError = SquishErrNoIndex;
    }
    uint32_t got = 0;
    r = count == 0 ? 0 : ReadRecordsAt(S.Data, start, read.data(), count, &got);
    S.LastError = r;
    if (r != 0) return r;
    count = got;
    stored = read.data();
  }
  const size_t control = static_cast<size_t>(std::min<uint64_t>(S.Frame.ControlLength, count));
  try {
    S.TextBuf = ControlAreaLines(stored, control);
    S.TextBuf.insert(S.TextBuf.end(), stored + control, stored + count);
  } catch (const std::bad_alloc&) {
    S.TextBuf.clear();
    return S.LastError = SquishErrNoIndex;
  }
  S.TextZero = static_cast<size_t>(FindZero(S.TextBuf.data(), S.TextBuf.size()) - S.TextBuf.data());
  // A text cut short by the end of the file keeps the bytes it has.
  return S.LastError = count < wanted ? SquishErrShortRead : r;
}

// The control area alone, read from behind the message header; a damaged
// frame gives none. The error of the last file step stays as it was.
std::string TSquishMsgBase::GetHeaderKludges() {
  constexpr uint32_t kControlMax = 64 * 1024;
  const uint32_t msgLength = S.Frame.MsgLength;
  if (!S.HeaderLoaded || msgLength < kMsgHeaderSize || msgLength > S.Frame.FrameLength) return {};
  const uint32_t length = std::min(
      {S.Frame.ControlLength, msgLength - static_cast<uint32_t>(kMsgHeaderSize), kControlMax});
  std::vector<uint8_t> area(length);
  uint32_t got = 0;
  const int64_t start = static_cast<int64_t>(S.CurFrameOffset) + S.FrameHeaderSize + kMsgHeaderSize;
  if (length == 0 || ReadRecordsAt(S.Data, start, area.data(), length, &got) != 0) return {};
  const std::vector<uint8_t> lines = ControlAreaLines(area.data(), got);
  return std::string(lines.begin(), lines.end());
}

void TSquishMsgBase::ResetTextPos() { S.TextPos = 0; }

void TSquishMsgBase::RewindText() { ReadMsgText(S.CurFrameOffset); }

// The bytes NextTextChar gives from the position: up to the next zero byte.
bool TSquishMsgBase::TextInMemory(std::string_view* rest) {
  const int64_t size = static_cast<int64_t>(S.TextBuf.size());
  if (S.EndOfText || S.TextPos < 1 || S.TextPos > size) {
    *rest = std::string_view();
    return true;
  }
  const size_t from = static_cast<size_t>(S.TextPos - 1);
  size_t end = S.TextZero;
  if (from > end) {
    end = static_cast<size_t>(FindZero(S.TextBuf.data() + from, S.TextBuf.size() - from) -
                              S.TextBuf.data());
  }
  *rest = std::string_view(reinterpret_cast<const char*>(S.TextBuf.data()) + from, end - from);
  return true;
}

void TSquishMsgBase::SkipText(size_t n, bool ended) {
  S.TextPos += static_cast<int64_t>(n);
  if (ended) S.EndOfText = true;
}

// A zero byte ends the text, as does the end of the bytes read.
uint8_t TSquishMsgBase::NextTextChar() {
  if (S.TextPos < 1 || S.TextPos > static_cast<int64_t>(S.TextBuf.size()) ||
      S.TextBuf[static_cast<size_t>(S.TextPos - 1)] == 0) {
    S.EndOfText = true;
    return 0;
  }
  return S.TextBuf[static_cast<size_t>(S.TextPos++ - 1)];
}

bool TSquishMsgBase::TextEnded() { return S.EndOfText; }

int32_t TSquishMsgBase::GetTextPos() {
  return static_cast<int32_t>(std::clamp<int64_t>(S.TextPos, INT32_MIN, INT32_MAX));
}

// Reading goes on from the position, also after the text had ended.
void TSquishMsgBase::PutTextPos(int32_t position) {
  S.TextPos = position;
  S.EndOfText = false;
}

// Seeking. Without the lock the index is re-read on every SeekFrom, so a
// walk sees what the tosser stored meanwhile; under this object's lock the
// index in memory is the base (it may hold messages not yet written back).

void TSquishMsgBase::SeekFrom(int32_t number) {
  S.CurPos = 1;
  if (!S.Locked) LoadIndex();
  int64_t count = static_cast<int64_t>(S.Index.size());
  while (S.CurPos <= count &&
         static_cast<int32_t>(S.Index[static_cast<size_t>(S.CurPos - 1)].Umsgid) < number) {
    SeekNext();
  }
}

void TSquishMsgBase::SeekNext() { ++S.CurPos; }

void TSquishMsgBase::SeekPrevious() {
  if (S.CurPos > 0) --S.CurPos;
}

bool TSquishMsgBase::Found() {
  return S.CurPos >= 1 && S.CurPos <= static_cast<int64_t>(S.Index.size());
}

void TSquishMsgBase::PutMsgPosition(int32_t position) { SeekFrom(position); }

int32_t TSquishMsgBase::GetMsgPosition() { return GetMsgNumber(); }

int32_t TSquishMsgBase::GetMsgNumber() {
  return Found() ? static_cast<int32_t>(S.Index[static_cast<size_t>(S.CurPos - 1)].Umsgid) : -1;
}

int32_t TSquishMsgBase::GetDisplayNumber() {
  return static_cast<int32_t>(std::min<int64_t>(S.CurPos, INT32_MAX));
}

int64_t TSquishMsgBase::GetCurrentFrameOffset() {
  return Found() ? S.Index[static_cast<size_t>(S.CurPos - 1)].FrameOffset : -1;
}

uint32_t TSquishMsgBase::GetCurrentHash() {
  return Found() ? S.Index[static_cast<size_t>(S.CurPos - 1)].NameHashValue : 0;
}

uint32_t TSquishMsgBase::GetMaxUmsgid() {
  uint32_t highest = 0;
  for (const IndexEntry& e : S.Index) highest = std::max(highest, e.Umsgid);
  return highest;
}

int32_t TSquishMsgBase::GetHighMsgNumber() {
  uint32_t next = S.Base.U32(kNextUid);
  return next == 0 ? 0 : static_cast<int32_t>(std::min<uint32_t>(next - 1, INT32_MAX));
}

uint32_t TSquishMsgBase::GetFirstFrame() { return S.Base.U32(kBeginFrame); }
uint32_t TSquishMsgBase::GetHighWater() { return S.Base.U32(kHighWater); }
uint32_t TSquishMsgBase::GetNextFrame() { return S.Frame.NextFrame; }

// A header that cannot be read gives empty fields and no text, never the
// fields of the message read before.
void TSquishMsgBase::ReadHeader() {
  S.Frame = FrameHeader{};
  S.Msg = MsgHeader{};
  S.HeaderLoaded = false;
  S.CurFrameOffset = 0;
  S.CurUmsgid = 0;
  if (!Found()) return;
  const IndexEntry& entry = S.Index[static_cast<size_t>(S.CurPos - 1)];
  S.CurFrameOffset = entry.FrameOffset;
  S.CurUmsgid = entry.Umsgid;
  // One read for both headers, and for the text too while a walk reads texts.
  const bool withText = S.TextsWanted;
  S.TextsWanted = false;
  if (ReadFrameBytes(S.CurFrameOffset, withText) != 0) return;
  S.Frame.Decode(S.FrameBytes.data());
  std::copy_n(S.FrameBytes.begin() + S.FrameHeaderSize, kMsgHeaderSize, S.Msg.Bytes.begin());
  S.HeaderLoaded = true;
}

std::string TSquishMsgBase::GetFromName() { return S.Msg.Text(kFromName, kNameTextSize); }
std::string TSquishMsgBase::GetToName() { return S.Msg.Text(kToName, kNameTextSize); }
std::string TSquishMsgBase::GetSubject() { return S.Msg.Text(kSubject, kSubjectSize); }

std::string TSquishMsgBase::GetDateText() {
  return PackedToDateText(SwapHalves(S.Msg.U32(kDateWritten)));
}

std::string TSquishMsgBase::GetTimeText() {
  return PackedToTimeText(SwapHalves(S.Msg.U32(kDateWritten)));
}

int32_t TSquishMsgBase::GetReplyTo() { return static_cast<int32_t>(S.Msg.U32(kReplyTo)); }
int32_t TSquishMsgBase::GetReplyNext() { return static_cast<int32_t>(S.Msg.U32(kReplies)); }

void TSquishMsgBase::GetOrigAddr(FidoAddress& address) { address = S.Msg.Address(kOrigAddr); }
void TSquishMsgBase::GetDestAddr(FidoAddress& address) { address = S.Msg.Address(kDestAddr); }

// A deleted message is no longer in the index, so none is ever seen.

void TSquishMsgBase::PutMailType(uint8_t) {}
uint16_t TSquishMsgBase::GetSubArea() { return 0; }

uint32_t TSquishMsgBase::NameHash(const std::string& name) { return squish::NameHash(name); }

// Personal mail: the name hashes in the index pick the candidates, the
// upper-cased recipient name and a clear Received attribute decide.

void TSquishMsgBase::FindPersonalFirst(const std::string& name1, const std::string& name2) {
  S.CurPos = 0;
  if (!S.Locked) LoadIndex();
  S.SearchName1 = CutText(UpperText(name1), kNameTextSize);
  S.SearchName2 = CutText(UpperText(name2), kNameTextSize);
  S.SearchHash1 = NameHash(name1);
  S.SearchHash2 = NameHash(name2);
  FindPersonalNext();
}

void TSquishMsgBase::FindPersonalNext() {
  int64_t count = static_cast<int64_t>(S.Index.size());
  if (S.CurPos <= count) ++S.CurPos;
  while (S.CurPos <= count) {
    uint32_t hash = S.Index[static_cast<size_t>(S.CurPos - 1)].NameHashValue;
    if (hash == S.SearchHash1 || hash == S.SearchHash2) {
      ReadHeader();
      std::string to = UpperText(GetToName());
      if ((to == S.SearchName2 || to == S.SearchName1) && !GetReceivedFlag()) return;
    }
    ++S.CurPos;
  }
}

bool TSquishMsgBase::PersonalFound() { return Found(); }

// Changing a Squish base: storing a new message in a reused or appended
// frame, the two frame chains, deleting onto the free chain, purging beyond
// the base's limit, rewriting a header and creating a base.
//
// Every change is made under the lock on byte 0 of the data file. Frames
// are written at once; the base header and the index reach the files when
// the lock is released. Each frame a change will touch is read and checked
// before the first write, so a damaged chain gives an error code instead of
// writes at offsets nobody owns; and a new frame is written whole before
// anything links to it.
#include <algorithm>
#include <new>

#include "msgbase/core/datetime.h"
#include "msgbase/core/text.h"
#include "msgbase/squish/squishcontrol.h"
#include "msgbase/squish/squishmsgbase.h"

using namespace squish;

uint16_t TSquishMsgBase::WriteFrameHeader(const FrameHeader& header, uint32_t offset) {
  if (offset < S.BaseHeaderLength) return S.LastError = SquishErrDamagedFrame;
  uint8_t bytes[kFrameHeaderFields];
  header.Encode(bytes);
  return WriteAt(offset, bytes, sizeof bytes);
}

uint16_t TSquishMsgBase::WriteCurrentFrameHeader(uint32_t offset) {
  return WriteFrameHeader(S.Frame, offset);
}

uint16_t TSquishMsgBase::WriteMsgHeader(uint32_t frameOffset) {
  if (frameOffset < S.BaseHeaderLength) return S.LastError = SquishErrDamagedFrame;
  return WriteAt(int64_t{frameOffset} + S.FrameHeaderSize, S.Msg.Bytes.data(), kMsgHeaderSize);
}

// The new message's control area and text, as SaveMessage prepared them.
uint16_t TSquishMsgBase::WriteMsgText(uint32_t frameOffset) {
  if (frameOffset < S.BaseHeaderLength) return S.LastError = SquishErrDamagedFrame;
  return WriteAt(int64_t{frameOffset} + S.FrameHeaderSize + kMsgHeaderSize, S.FrameText.data(),
                 static_cast<uint32_t>(S.FrameText.size()));
}

// Takes a frame out of its chain by linking its neighbours to each other.
// The neighbours must be frames of the same chain (both read first);
// otherwise nothing is written.
uint16_t TSquishMsgBase::UnlinkFrame(const FrameHeader& header) {
  bool free = header.FrameType == kFrameFree;
  FrameHeader prev, next;
  if (header.PrevFrame != 0 && ReadLinkedFrame(header.PrevFrame, free, prev) != 0) {
    return SquishErrDamagedFrame;
  }
  if (header.NextFrame != 0 && ReadLinkedFrame(header.NextFrame, free, next) != 0) {
    return SquishErrDamagedFrame;
  }
  if (header.PrevFrame != 0) {
    prev.NextFrame = header.NextFrame;
    if (uint16_t r = WriteFrameHeader(prev, header.PrevFrame)) return r;
  }
  if (header.NextFrame != 0) {
    next.PrevFrame = header.PrevFrame;
    if (uint16_t r = WriteFrameHeader(next, header.NextFrame)) return r;
  }
  return 0;
}

uint16_t TSquishMsgBase::LinkFrameAfter(FrameHeader& header, uint32_t frame, uint32_t next) {
  if (frame == 0) return 0;
  FrameHeader before;
  if (uint16_t r = ReadLinkedFrame(frame, false, before)) return r;
  before.NextFrame = next;
  if (uint16_t r = WriteFrameHeader(before, frame)) return r;
  header.PrevFrame = frame;
  return 0;
}

// The free chain, as far as it can be trusted: at most 500 frames, each
// read once, each a free frame lying within the frames of the base. The
// walk stops at the first frame that is not, so a looping or broken chain
// never offers a frame twice or one that belongs to a message.
void TSquishMsgBase::LoadFreeTable() {
  S.FreeTable.fill(FreeEntry{});
  S.FreeCount = 0;
  S.FreeLoaded = true;
  uint32_t offset = S.Base.U32(kFreeFrame);
  uint64_t end = S.Base.U32(kEndFrame);
  while (offset != 0 && S.FreeCount < kFreeTableSize) {
    bool seen = std::any_of(S.FreeTable.begin(), S.FreeTable.begin() + S.FreeCount,
                            [&](const FreeEntry& e) { return e.Offset == offset; });
    FrameHeader header;
    if (seen || ReadLinkedFrame(offset, true, header) != 0 ||
        static_cast<uint64_t>(offset) + S.FrameHeaderSize + header.FrameLength > end) {
      break;
    }
    S.FreeTable[S.FreeCount++] = FreeEntry{offset, header.FrameLength};
    offset = header.NextFrame;
  }
}

// Best fit: the free frame with the smallest length strictly above the
// need (one of exactly the need is left alone); the first of equal ones.
uint16_t TSquishMsgBase::AllocateFrame(uint32_t& length, uint32_t& offset) {
  if (!S.FreeLoaded) LoadFreeTable();
  for (;;) {
    size_t best = kFreeTableSize;
    for (size_t i = 0; i < S.FreeCount; ++i) {
      const FreeEntry& e = S.FreeTable[i];
      if (e.Offset != 0 && e.Length > length &&
          (best == kFreeTableSize || e.Length < S.FreeTable[best].Length)) {
        best = i;
      }
    }
    if (best == kFreeTableSize) {
      length = 0;
      offset = S.Base.U32(kEndFrame);
      return 0;
    }
    FreeEntry chosen = S.FreeTable[best];
    S.FreeTable[best] = FreeEntry{};
    // A frame that is no longer what the table says, or one a message of
    // the index still lives in (a delete cut short), is dropped from it.
    FrameHeader header;
    if (ReadLinkedFrame(chosen.Offset, true, header) != 0 || header.FrameLength != chosen.Length ||
        std::any_of(S.Index.begin(), S.Index.end(),
                    [&](const IndexEntry& e) { return e.FrameOffset == chosen.Offset; })) {
      continue;
    }
    uint16_t r = UnlinkFrame(header);
    if (r == SquishErrDamagedFrame) continue;
    if (r != 0) return r;
    if (header.PrevFrame == 0) S.Base.SetU32(kFreeFrame, header.NextFrame);
    if (header.NextFrame == 0) S.Base.SetU32(kLastFreeFrame, header.PrevFrame);
    offset = chosen.Offset;
    length = header.FrameLength;
    return 0;
  }
}

void TSquishMsgBase::RecordFree(uint32_t offset, uint32_t length) {
  for (size_t i = 0; i < kFreeTableSize; ++i) {
    if (S.FreeTable[i].Offset == 0) {
      S.FreeTable[i] = FreeEntry{offset, length};
      S.FreeCount = std::max(S.FreeCount, i + 1);
      return;
    }
  }
}

// The dates of the new message from the date and time texts given, and
// the moment it arrives in the base.
void TSquishMsgBase::StampDates() {
  DateTimeFields fields = FieldsFromDateTimeText(S.DateText, S.TimeText);
  std::string fts = FormatDateTimePattern("DD NNN YY  ", fields) + CutText(S.TimeText, 5) + ":00";
  S.Msg.SetText(kFtsDate, kFtsDateSize, fts);
  S.Msg.SetU32(kDateWritten, SwapHalves(PackDateTime(fields)));
  S.Msg.SetU32(kDateArrived, SwapHalves(NowPacked()));
}

// The end of the message chain when the header names a free frame as its
// last and the index's last entry names the same frame: what a delete of
// the last message leaves when it is cut short after freeing the frame and
// before the index and the header were written. The chain is walked from
// its head to the frame that ends it; last becomes 0 for a chain that was
// the freed frame alone. Nonzero for any other state (a damaged base).
uint16_t TSquishMsgBase::FindChainEnd(uint32_t& last, FrameHeader& lastHeader) {
  FrameHeader freed;
  if (S.Index.empty() || S.Index.back().FrameOffset != last ||
      ReadLinkedFrame(last, true, freed) != 0) {
    return SquishErrDamagedFrame;
  }
  uint32_t at = S.Base.U32(kBeginFrame);
  if (at == last) {
    last = 0;
    S.Base.SetU32(kBeginFrame, 0);
    return 0;
  }
  for (size_t steps = 0; at != 0 && steps <= S.Index.size() + 1; ++steps) {
    FrameHeader h;
    if (ReadLinkedFrame(at, false, h) != 0) return SquishErrDamagedFrame;
    if (h.NextFrame == 0 || h.NextFrame == last) {
      last = at;
      lastHeader = h;
      return 0;
    }
    at = h.NextFrame;
  }
  return SquishErrDamagedFrame;
}

uint16_t TSquishMsgBase::SaveMessage() {
  AppendChar(0);  // the stored text always ends with a zero byte
  StampDates();
  bool wasLocked = S.Locked;
  if (!wasLocked && !LockBase()) return SquishErrLocked;
  uint16_t result = SaveLocked();
  if (!wasLocked) {
    uint16_t r = UnlockWriting();
    if (result == 0) result = r;
  }
  return result;
}

uint16_t TSquishMsgBase::SaveLocked() {
  if (!S.BaseValid) return S.LastError = S.BaseError;
  if (!S.IndexValid) return S.LastError = S.IndexError;
  if (S.ComposeFailed) return S.LastError = SquishErrNoIndex;
  // The control lines of the text go into the frame's control area.
  size_t textLength =
      std::min<size_t>(static_cast<size_t>(std::max<int64_t>(S.TextPos, 0)), S.TextBuf.size());
  uint32_t controlLength = 0;
  try {
    SplitText split = SplitControlLines(S.TextBuf.data(), textLength);
    controlLength = static_cast<uint32_t>(std::min<size_t>(split.Control.size(), UINT32_MAX));
    S.FrameText = std::move(split.Control);
    S.FrameText.insert(S.FrameText.end(), split.Text.begin(), split.Text.end());
  } catch (const std::bad_alloc&) {
    return S.LastError = SquishErrNoIndex;
  }
  uint64_t needed = uint64_t{S.FrameText.size()} + kMsgHeaderSize;
  uint32_t highest = S.HighestId;
  if (needed > UINT32_MAX || highest == UINT32_MAX) return S.LastError = SquishErrBaseFull;
  // The id continues the base's count; it never repeats one in use, and it
  // stays a number the interface can seek (a positive 32-bit one).
  uint32_t id = S.Base.U32(kNextUid);
  if (id == 0 || id <= highest || id > INT32_MAX) id = highest + 1;
  if (id > INT32_MAX) return S.LastError = SquishErrBaseFull;
  try {
    if (S.Index.size() == S.Index.capacity()) S.Index.reserve(S.Index.size() * 2 + 16);
  } catch (const std::bad_alloc&) {
    return S.LastError = SquishErrNoIndex;
  }

  uint32_t last = S.Base.U32(kLastFrame);
  FrameHeader lastHeader;
  if (last != 0 && ReadLinkedFrame(last, false, lastHeader) != 0 &&
      FindChainEnd(last, lastHeader) != 0) {
    return SquishErrDamagedFrame;
  }

  uint32_t length = static_cast<uint32_t>(needed);
  uint32_t offset = 0;
  if (uint16_t r = AllocateFrame(length, offset)) return r;
  bool append = length == 0;
  if (append) {
    // The logical end as the header has it, but never inside the last
    // message frame and never beyond the real end of the file: a damaged
    // value must neither overwrite a message nor blow the file up.
    uint64_t end = offset;
    if (last != 0)
      end = std::max<uint64_t>(end, uint64_t{last} + S.FrameHeaderSize + lastHeader.FrameLength);
    int64_t size = DataSize();
    if (size >= 0 && end > static_cast<uint64_t>(size)) end = static_cast<uint64_t>(size);
    if (end < S.BaseHeaderLength) return S.LastError = SquishErrDamagedFrame;
    if (end + S.FrameHeaderSize + needed > UINT32_MAX) return S.LastError = SquishErrBaseFull;
    offset = static_cast<uint32_t>(end);
  }

  FrameHeader frame;
  frame.FrameId = kFrameId;
  frame.PrevFrame = last;
  frame.FrameLength = append ? static_cast<uint32_t>(needed) : length;
  frame.MsgLength = static_cast<uint32_t>(needed);
  frame.ControlLength = controlLength;
  frame.FrameType = kFrameMessage;
  S.Frame = frame;
  // The frame header last: until it is written, a reused frame still reads
  // as the free frame it was.
  if (uint16_t r = WriteMsgHeader(offset)) return r;
  if (uint16_t r = WriteMsgText(offset)) return r;
  if (uint16_t r = WriteFrameHeader(frame, offset)) return r;
  if (last != 0) {
    if (uint16_t r = LinkFrameAfter(S.Frame, last, offset)) return r;
  } else {
    S.Base.SetU32(kBeginFrame, offset);
  }
  S.Base.SetU32(kLastFrame, offset);
  if (append) S.Base.SetU32(kEndFrame, offset + S.FrameHeaderSize + static_cast<uint32_t>(needed));

  S.Index.push_back(IndexEntry{offset, id, NameHash(S.Msg.Text(kToName, kNameTextSize))});
  S.HighestId = id;
  S.Base.SetU32(kNextUid, id + 1);
  S.Base.SetU32(kNumMsg, static_cast<uint32_t>(S.Index.size()));
  S.Base.SetU32(kHighMsg, static_cast<uint32_t>(S.Index.size()));
  S.CurFrameOffset = offset;
  S.CurUmsgid = id;
  S.HeaderLoaded = true;

  // The message is stored; a purge that fails only leaves older ones.
  PurgeToMaxMsg();
  S.CurPos = static_cast<int64_t>(S.Index.size());
  return S.LastError = 0;
}

uint16_t TSquishMsgBase::DeleteMessage() {
  if (!Found()) return 0;
  return DeleteByUmsgid(S.Index[static_cast<size_t>(S.CurPos - 1)].Umsgid);
}

uint16_t TSquishMsgBase::DeleteByUmsgid(uint32_t id) {
  bool wasLocked = S.Locked;
  if (!wasLocked && !LockBase()) return SquishErrLocked;
  uint16_t result = 0;
  if (!S.IndexValid) {
    result = S.LastError = S.IndexError;
  } else {
    auto it = std::find_if(S.Index.begin(), S.Index.end(),
                           [id](const IndexEntry& e) { return e.Umsgid == id; });
    if (it != S.Index.end()) result = DeleteAt(static_cast<size_t>(it - S.Index.begin()));
  }
  if (!wasLocked) {
    uint16_t r = UnlockWriting();
    if (result == 0) result = r;
  }
  return result;
}

// Moves the frame of index entry i from the message chain to the end of
// the free chain and drops the entry. The frame keeps its bytes; the data
// file never shrinks.
uint16_t TSquishMsgBase::DeleteAt(size_t i) {
  if (!S.BaseValid) return S.LastError = S.BaseError;
  if (!S.IndexValid) return S.LastError = S.IndexError;
  uint32_t offset = S.Index[i].FrameOffset;
  FrameHeader frame;
  if (ReadLinkedFrame(offset, false, frame) != 0) return SquishErrDamagedFrame;
  // A free chain whose tail is not a free frame (left so by an interrupted
  // save) is given up for a new one: its frames are no longer reused, but
  // deleting keeps working and no message is touched.
  uint32_t lastFree = S.Base.U32(kLastFreeFrame);
  FrameHeader tail;
  bool newChain = S.Base.U32(kFreeFrame) == 0 || lastFree == 0 || lastFree == offset ||
                  ReadLinkedFrame(lastFree, true, tail) != 0;

  if (uint16_t r = UnlinkFrame(frame)) return r;
  if (frame.PrevFrame == 0) S.Base.SetU32(kBeginFrame, frame.NextFrame);
  if (frame.NextFrame == 0) S.Base.SetU32(kLastFrame, frame.PrevFrame);

  frame.FrameType = kFrameFree;
  frame.NextFrame = 0;
  frame.PrevFrame = newChain ? 0 : lastFree;
  if (!newChain) {
    tail.NextFrame = offset;
    if (uint16_t r = WriteFrameHeader(tail, lastFree)) return r;
  }
  if (uint16_t r = WriteFrameHeader(frame, offset)) return r;
  if (newChain) S.Base.SetU32(kFreeFrame, offset);
  S.Base.SetU32(kLastFreeFrame, offset);
  RecordFree(offset, frame.FrameLength);

  S.Index.erase(S.Index.begin() + static_cast<std::ptrdiff_t>(i));
  S.Base.SetU32(kNumMsg, static_cast<uint32_t>(S.Index.size()));
  uint32_t high = S.Base.U32(kHighMsg);
  if (high > 0) S.Base.SetU32(kHighMsg, high - 1);
  return S.LastError = 0;
}

// Keeps at most MaxMsg messages: the SkipMsg oldest stay, the next oldest
// go. Runs under the lock SaveMessage holds; stops at the first message
// that cannot be deleted.
uint16_t TSquishMsgBase::PurgeToMaxMsg() {
  if (!S.IndexValid) return S.LastError = S.IndexError;
  uint32_t maxMsg = S.Base.U32(kMaxMsg);
  uint32_t skipMsg = S.Base.U32(kSkipMsg);
  if (maxMsg == 0 || maxMsg <= skipMsg) return 0;
  while (S.Index.size() > maxMsg) {
    if (uint16_t r = DeleteAt(skipMsg)) return r;
  }
  return 0;
}

// Writes the message header read last back after attribute changes. The
// frame header is left as it is on disk: its links may have changed since
// it was read, and nothing of it is ours to change here.
void TSquishMsgBase::RewriteHeader() {
  if (!S.HeaderLoaded) return;
  bool wasLocked = S.Locked;
  if (!wasLocked && !LockBase()) return;
  if (S.BaseValid && S.IndexValid) {
    auto it = std::find_if(S.Index.begin(), S.Index.end(), [this](const IndexEntry& e) {
      return e.FrameOffset == S.CurFrameOffset;
    });
    if (it != S.Index.end() && WriteMsgHeader(S.CurFrameOffset) == 0) {
      // A received message drops out of the personal search.
      it->NameHashValue = GetReceivedFlag() ? 0 : NameHash(S.Msg.Text(kToName, kNameTextSize));
    }
  }
  if (!wasLocked) UnlockWriting();
}

// An existing data file is never written over: that would orphan every
// message in it.
uint16_t TSquishMsgBase::CreateBase(uint16_t maxMsgs, uint16_t keepDays) {
  if (S.Data.IsOpen()) return SquishErrBaseOpen;
  // An existing base is kept as it is: creating it is done.
  if (FileExists(FileName(".sqd"))) return 0;
  size_t slash = S.BasePath.rfind('/');
  if (slash != std::string::npos && slash > 0) ForceDirectory(S.BasePath.substr(0, slash + 1));
  BaseHeader header;
  header.SetU16(kHeaderLength, kStandardBaseHeaderLength);
  header.SetU16(kFrameHeaderSize, S.FrameHeaderSize);
  header.SetU32(kNextUid, 1);
  TextToArray(S.BasePath, 78, header.Bytes.data() + kBaseName);
  header.SetU32(kMaxMsg, maxMsgs);
  header.SetU16(kKeepDays, keepDays);
  header.SetU32(kEndFrame, kStandardBaseHeaderLength);
  // The index and last-read files first, never emptied (another program may
  // be creating the base at this moment); then the data file whole in one
  // step: the base exists from then on, complete, and a second creator
  // finds it there.
  WriteFileAt(FileName(".sqi"), nullptr, 0, 0);
  WriteFileAt(FileName(".sql"), nullptr, 0, 0);
  const uint16_t result =
      CreateWholeFile(FileName(".sqd"), header.Bytes.data(), kStandardBaseHeaderLength);
  return result == DosErrFileExists ? 0 : result;
}

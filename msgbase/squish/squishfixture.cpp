/*
 * Lays out the two files of a Squish base in memory, for tests to write to disk, and takes such
 * bytes apart again. AppendFrame places messages and free frames alike: it reads the end and the
 * chain tail from the base header in Sqd, adds and links the frame and writes the new values back,
 * so the header bytes carry the state from call to call. AddMessage then fills the frame and adds
 * an index record to Sqi. The readers work on plain byte vectors, whoever wrote them.
 */
#include "msgbase/squish/squishfixture.h"

#include <algorithm>
#include <array>

#include "msgbase/core/byteimage.h"
#include "msgbase/core/testdir.h"
#include "msgbase/squish/squishlayout.h"

namespace squishtest {

Builder::Builder(uint16_t frameHeaderSize, uint16_t headerLength)
    : frameHeaderSize_(frameHeaderSize) {
  Sqd.assign(headerLength, 0);
  PutU16At(Sqd, HeaderLengthAt, headerLength);
  PutU32At(Sqd, NextUidAt, 1);
  PutU32At(Sqd, EndFrameAt, headerLength);
  PutU16At(Sqd, FrameHeaderSizeAt, frameHeaderSize);
}

namespace {

// The six u32 fields of a frame header in their order on disk; the two
// u16 fields follow them.
std::array<uint32_t*, 6> Words(Frame& f) {
  return {&f.Id, &f.Next, &f.Prev, &f.FrameLength, &f.MsgLength, &f.ControlLength};
}

}  // namespace

Frame ReadFrame(const std::vector<uint8_t>& sqd, uint32_t offset) {
  Frame f;
  std::array<uint32_t*, 6> words = Words(f);
  for (size_t i = 0; i < words.size(); ++i) *words[i] = GetU32At(sqd, offset + 4 * i);
  f.Type = GetU16At(sqd, offset + 24);
  f.Reserved = GetU16At(sqd, offset + 26);
  return f;
}

void WriteFrame(std::vector<uint8_t>& sqd, uint32_t offset, const Frame& frame) {
  Frame f = frame;
  std::array<uint32_t*, 6> words = Words(f);
  for (size_t i = 0; i < words.size(); ++i) PutU32At(sqd, offset + 4 * i, *words[i]);
  PutU16At(sqd, offset + 24, f.Type);
  PutU16At(sqd, offset + 26, f.Reserved);
}

// Appends a frame and links it behind the tail of its chain.
uint32_t Builder::AppendFrame(uint32_t frameLength, uint16_t type) {
  uint32_t offset = GetU32At(Sqd, EndFrameAt);
  size_t headAt = type == 1 ? FreeFrameAt : BeginFrameAt;
  size_t tailAt = type == 1 ? LastFreeFrameAt : LastFrameAt;
  uint32_t tail = GetU32At(Sqd, tailAt);
  Frame f;
  f.Id = 0xAFAE4453;
  f.Prev = tail;
  f.FrameLength = frameLength;
  f.Type = type;
  // Grows from the end noted in the base header, not from Sqd.size(), and fills with zeros, so
  // slack and free frames read as zero.
  Sqd.resize(offset + frameHeaderSize_ + frameLength, 0);
  WriteFrame(Sqd, offset, f);
  // A tail of 0 means an empty chain, so the new frame becomes its head too. Otherwise the old
  // tail gets its forward link.
  if (tail != 0) {
    Frame t = ReadFrame(Sqd, tail);
    t.Next = offset;
    WriteFrame(Sqd, tail, t);
  } else {
    PutU32At(Sqd, headAt, offset);
  }
  PutU32At(Sqd, tailAt, offset);
  PutU32At(Sqd, EndFrameAt, offset + frameHeaderSize_ + frameLength);
  return offset;
}

uint32_t Builder::AddMessage(const Message& m) {
  uint32_t msgLength =
      static_cast<uint32_t>(238 + m.Control.size() + m.Text.size() + (m.Terminate ? 1 : 0));
  uint32_t offset = AppendFrame(msgLength + m.Slack, 0);
  Frame f = ReadFrame(Sqd, offset);
  f.MsgLength = msgLength;
  f.ControlLength = static_cast<uint32_t>(m.Control.size());
  WriteFrame(Sqd, offset, f);
  ByteImage header(238);
  header.U32(0, m.Attributes);
  // Names are cut to 35 of 36 bytes and the subject to 71 of 72, which leaves room for a closing
  // zero.
  header.Fixed(4, 36, m.From.substr(0, 35)).Fixed(40, 36, m.To.substr(0, 35));
  header.Fixed(76, 72, m.Subject.substr(0, 71));
  header.Address(148, m.Orig).Address(156, m.Dest);
  header.U32(164, m.DateWritten).U32(174, m.ReplyTo).U32(178, m.ReplyNext);
  header.Append(m.Control).Append(m.Text);
  std::copy(header.Bytes().begin(), header.Bytes().end(), Sqd.begin() + offset + frameHeaderSize_);

  uint32_t id = m.Umsgid != 0 ? m.Umsgid : GetU32At(Sqd, NextUidAt);
  // Hashes the same 35 characters that were stored. 0xFFFFFFFF can stand for "not given" because
  // NameHash clears the top bit.
  uint32_t hash = m.IndexHash != 0xFFFFFFFF ? m.IndexHash : squish::NameHash(m.To.substr(0, 35));
  size_t at = Sqi.size();
  PutU32At(Sqi, at, offset);
  PutU32At(Sqi, at + 4, id);
  PutU32At(Sqi, at + 8, hash);
  PutU32At(Sqd, NumMsgAt, GetU32At(Sqd, NumMsgAt) + 1);
  PutU32At(Sqd, HighMsgAt, GetU32At(Sqd, NumMsgAt));
  PutU32At(Sqd, NextUidAt, id + 1);
  return offset;
}

uint32_t Builder::AddFreeFrame(uint32_t frameLength) { return AppendFrame(frameLength, 1); }

void Builder::Write(const std::string& base, const std::string& sqd, const std::string& sqi) const {
  WriteWholeFile(base + sqd, Sqd);
  WriteWholeFile(base + sqi, Sqi);
}

std::vector<IndexRecord> ReadIndex(const std::vector<uint8_t>& sqi) {
  std::vector<IndexRecord> records;
  // A rest of fewer than 12 bytes is no record: 30 bytes give two.
  for (size_t at = 0; at + 12 <= sqi.size(); at += 12) {
    records.push_back(IndexRecord{GetU32At(sqi, at), GetU32At(sqi, at + 4), GetU32At(sqi, at + 8)});
  }
  return records;
}

std::vector<uint32_t> WalkChain(const std::vector<uint8_t>& sqd, uint32_t head, size_t limit) {
  std::vector<uint32_t> chain;
  // A looped chain never reaches 0; there only the limit ends the walk.
  for (uint32_t at = head; at != 0 && chain.size() < limit; at = ReadFrame(sqd, at).Next) {
    chain.push_back(at);
  }
  return chain;
}

}  // namespace squishtest

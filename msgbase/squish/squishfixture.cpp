#include "msgbase/squish/squishfixture.h"

#include "msgbase/core/testdir.h"
#include "msgbase/squish/squishlayout.h"

namespace squishtest {

void Put16(std::vector<uint8_t>& b, size_t off, uint16_t v) {
  if (b.size() < off + 2) b.resize(off + 2);
  b[off] = static_cast<uint8_t>(v & 0xFF);
  b[off + 1] = static_cast<uint8_t>(v >> 8);
}

void Put32(std::vector<uint8_t>& b, size_t off, uint32_t v) {
  Put16(b, off, static_cast<uint16_t>(v & 0xFFFF));
  Put16(b, off + 2, static_cast<uint16_t>(v >> 16));
}

uint16_t Get16(const std::vector<uint8_t>& b, size_t off) {
  if (off + 2 > b.size()) return 0;
  return static_cast<uint16_t>(b[off] + 256 * b[off + 1]);
}

uint32_t Get32(const std::vector<uint8_t>& b, size_t off) {
  return Get16(b, off) + 65536u * Get16(b, off + 2);
}

std::string GetText(const std::vector<uint8_t>& b, size_t off, size_t size) {
  std::string s;
  for (size_t i = off; i < off + size && i < b.size() && b[i] != 0; ++i)
    s += static_cast<char>(b[i]);
  return s;
}

static void PutText(std::vector<uint8_t>& b, size_t off, const std::string& s) {
  if (b.size() < off + s.size()) b.resize(off + s.size());
  for (size_t i = 0; i < s.size(); ++i) b[off + i] = static_cast<uint8_t>(s[i]);
}

static void PutAddress(std::vector<uint8_t>& b, size_t off, const FidoAddress& a) {
  Put16(b, off, a.Zone);
  Put16(b, off + 2, a.Net);
  Put16(b, off + 4, a.Node);
  Put16(b, off + 6, a.Point);
}

Builder::Builder(uint16_t frameHeaderSize, uint16_t headerLength)
    : frameHeaderSize_(frameHeaderSize) {
  Sqd.assign(headerLength, 0);
  Put16(Sqd, HeaderLengthAt, headerLength);
  Put32(Sqd, NextUidAt, 1);
  Put32(Sqd, EndFrameAt, headerLength);
  Put16(Sqd, FrameHeaderSizeAt, frameHeaderSize);
}

Frame ReadFrame(const std::vector<uint8_t>& sqd, uint32_t offset) {
  Frame f;
  f.Id = Get32(sqd, offset);
  f.Next = Get32(sqd, offset + 4);
  f.Prev = Get32(sqd, offset + 8);
  f.FrameLength = Get32(sqd, offset + 12);
  f.MsgLength = Get32(sqd, offset + 16);
  f.ControlLength = Get32(sqd, offset + 20);
  f.Type = Get16(sqd, offset + 24);
  f.Reserved = Get16(sqd, offset + 26);
  return f;
}

void WriteFrame(std::vector<uint8_t>& sqd, uint32_t offset, const Frame& f) {
  Put32(sqd, offset, f.Id);
  Put32(sqd, offset + 4, f.Next);
  Put32(sqd, offset + 8, f.Prev);
  Put32(sqd, offset + 12, f.FrameLength);
  Put32(sqd, offset + 16, f.MsgLength);
  Put32(sqd, offset + 20, f.ControlLength);
  Put16(sqd, offset + 24, f.Type);
  Put16(sqd, offset + 26, f.Reserved);
}

// Appends a frame and links it behind the tail of its chain.
uint32_t Builder::AppendFrame(uint32_t frameLength, uint16_t type) {
  uint32_t offset = Get32(Sqd, EndFrameAt);
  size_t headAt = type == 1 ? FreeFrameAt : BeginFrameAt;
  size_t tailAt = type == 1 ? LastFreeFrameAt : LastFrameAt;
  uint32_t tail = Get32(Sqd, tailAt);
  Frame f;
  f.Id = 0xAFAE4453;
  f.Prev = tail;
  f.FrameLength = frameLength;
  f.Type = type;
  Sqd.resize(offset + frameHeaderSize_ + frameLength, 0);
  WriteFrame(Sqd, offset, f);
  if (tail != 0) {
    Frame t = ReadFrame(Sqd, tail);
    t.Next = offset;
    WriteFrame(Sqd, tail, t);
  } else {
    Put32(Sqd, headAt, offset);
  }
  Put32(Sqd, tailAt, offset);
  Put32(Sqd, EndFrameAt, offset + frameHeaderSize_ + frameLength);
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
  size_t h = offset + frameHeaderSize_;
  Put32(Sqd, h + 0, m.Attributes);
  PutText(Sqd, h + 4, m.From.substr(0, 35));
  PutText(Sqd, h + 40, m.To.substr(0, 35));
  PutText(Sqd, h + 76, m.Subject.substr(0, 71));
  PutAddress(Sqd, h + 148, m.Orig);
  PutAddress(Sqd, h + 156, m.Dest);
  Put32(Sqd, h + 164, m.DateWritten);
  Put32(Sqd, h + 174, m.ReplyTo);
  Put32(Sqd, h + 178, m.ReplyNext);
  PutText(Sqd, h + 238, m.Control);
  PutText(Sqd, h + 238 + m.Control.size(), m.Text);

  uint32_t id = m.Umsgid != 0 ? m.Umsgid : Get32(Sqd, NextUidAt);
  uint32_t hash = m.IndexHash != 0xFFFFFFFF ? m.IndexHash : squish::NameHash(m.To.substr(0, 35));
  size_t at = Sqi.size();
  Put32(Sqi, at, offset);
  Put32(Sqi, at + 4, id);
  Put32(Sqi, at + 8, hash);
  Put32(Sqd, NumMsgAt, Get32(Sqd, NumMsgAt) + 1);
  Put32(Sqd, HighMsgAt, Get32(Sqd, NumMsgAt));
  Put32(Sqd, NextUidAt, id + 1);
  return offset;
}

uint32_t Builder::AddFreeFrame(uint32_t frameLength) { return AppendFrame(frameLength, 1); }

void Builder::Write(const std::string& base, const std::string& sqd, const std::string& sqi) const {
  WriteWholeFile(base + sqd, Sqd);
  WriteWholeFile(base + sqi, Sqi);
}

std::vector<IndexRecord> ReadIndex(const std::vector<uint8_t>& sqi) {
  std::vector<IndexRecord> records;
  for (size_t at = 0; at + 12 <= sqi.size(); at += 12) {
    records.push_back(IndexRecord{Get32(sqi, at), Get32(sqi, at + 4), Get32(sqi, at + 8)});
  }
  return records;
}

std::vector<uint32_t> WalkChain(const std::vector<uint8_t>& sqd, uint32_t head, size_t limit) {
  std::vector<uint32_t> chain;
  for (uint32_t at = head; at != 0 && chain.size() < limit; at = ReadFrame(sqd, at).Next) {
    chain.push_back(at);
  }
  return chain;
}

}  // namespace squishtest

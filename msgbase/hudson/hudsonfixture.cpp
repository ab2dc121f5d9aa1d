/*
 * Builds the files of a Hudson base in memory and reads single fields back from disk. Add appends
 * one message to the text, header, recipient and index images, which stay parallel by record
 * number. Write stores those images as they stand, so a test can damage the public vectors between
 * the two calls. The counters come from the list of added messages instead, so such damage does
 * not reach them.
 */
#include "msgbase/hudson/hudsonfixture.h"

#include <algorithm>
#include <cstdio>

#include "msgbase/core/byteimage.h"
#include "msgbase/core/fileio.h"
#include "msgbase/core/testdir.h"

HudsonFixture& HudsonFixture::Add(const FixtureMessage& m) {
  // The number of the first free block, taken before this message's blocks are appended.
  size_t startBlock = Txt.size() / 256;
  size_t blocks = 0;
  // An empty text still takes one block. 255 characters fill one block, 256 need two.
  for (size_t i = 0; i < m.Text.size() || blocks == 0; i += 255) {
    std::string part = m.Text.substr(std::min(i, m.Text.size()), 255);
    std::vector<uint8_t> block = ByteImage(256).Counted(0, 255, part).Bytes();
    Txt.insert(Txt.end(), block.begin(), block.end());
    ++blocks;
  }
  ByteImage h(187);
  h.U16(0, m.Number).U16(2, m.ReplyTo);
  // Any value from 0 up is an override, so a test can store 0 blocks; only a negative one selects
  // the computed run.
  h.U16(8, static_cast<uint16_t>(m.StartBlock >= 0 ? m.StartBlock : static_cast<int>(startBlock)));
  h.U16(10, static_cast<uint16_t>(m.NumBlocks >= 0 ? m.NumBlocks : static_cast<int>(blocks)));
  h.U16(12, 240).U16(14, 5);  // destination net/node 2:240/5
  h.U16(16, 241).U16(18, 6);  // origin 2:241/6
  h.U8(20, 2).U8(21, 2);
  h.U8(24, static_cast<uint8_t>(m.MsgAttr | (m.Deleted ? 0x01 : 0))).U8(25, m.NetAttr);
  h.U8(26, m.Board);
  h.Counted(27, 5, m.Time).Counted(33, 8, m.Date);
  h.Counted(42, 35, m.To).Counted(78, 35, m.From).Counted(114, 72, m.Subject);
  Hdr.insert(Hdr.end(), h.Bytes().begin(), h.Bytes().end());

  // Deletion replaces the name here and the number in the index, while the header keeps the real
  // recipient and number.
  std::vector<uint8_t> to = ByteImage(36).Counted(0, 35, m.Deleted ? "* Deleted *" : m.To).Bytes();
  ToIdx.insert(ToIdx.end(), to.begin(), to.end());

  std::vector<uint8_t> idx =
      ByteImage(3).U16(0, m.Deleted ? 0xFFFF : m.Number).U8(2, m.Board).Bytes();
  Idx.insert(Idx.end(), idx.begin(), idx.end());
  messages_.push_back(m);
  return *this;
}

std::vector<uint8_t> HudsonFixture::Info() const {
  ByteImage info(406);
  info.U16(0, 1);
  uint16_t high = 0, total = 0;
  // 201 entries let the board number be the subscript; entry 0 stays unused.
  std::vector<uint16_t> boards(201, 0);
  for (const FixtureMessage& m : messages_) {
    if (m.Deleted) continue;
    high = std::max(high, m.Number);
    ++total;
    // A live message on a board outside 1..200 still counts in the total, so the board counts can
    // sum to less.
    if (m.Board >= 1 && m.Board <= 200) ++boards[m.Board];
  }
  // CountersSet replaces only the highest number; the total and board counts are still computed.
  info.U16(2, CountersSet ? High : high).U16(4, total);
  // Board 1 lands at offset 6 and board 200 at 404, the last word of the 406 bytes.
  for (size_t b = 1; b <= 200; ++b) info.U16(4 + 2 * b, boards[b]);
  return info.Bytes();
}

void HudsonFixture::Write(const std::string& dir) const {
  WriteWholeFile(dir + "/MSGINFO.BBS", Info());
  WriteWholeFile(dir + "/MSGIDX.BBS", Idx);
  WriteWholeFile(dir + "/MSGTOIDX.BBS", ToIdx);
  WriteWholeFile(dir + "/MSGHDR.BBS", Hdr);
  WriteWholeFile(dir + "/MSGTXT.BBS", Txt);
}

InfoFields ReadInfo(const std::string& dir) {
  std::vector<uint8_t> b = ReadWholeFile(BaseFile(dir, "MSGINFO.BBS"));
  InfoFields f;
  f.Low = GetU16At(b, 0);
  f.High = GetU16At(b, 2);
  f.Total = GetU16At(b, 4);
  for (int i = 1; i <= 200; ++i) f.Board[i] = GetU16At(b, 4 + 2 * static_cast<size_t>(i));
  return f;
}

std::vector<IdxRecord> ReadIdx(const std::string& dir) {
  std::vector<uint8_t> b = ReadWholeFile(BaseFile(dir, "MSGIDX.BBS"));
  std::vector<IdxRecord> out;
  // Only whole records count: 7 bytes give two records and the last byte is ignored.
  for (size_t i = 0; i + 3 <= b.size(); i += 3) out.push_back({GetU16At(b, i), b[i + 2]});
  return out;
}

std::vector<std::string> ReadToIdx(const std::string& dir) {
  std::vector<uint8_t> b = ReadWholeFile(BaseFile(dir, "MSGTOIDX.BBS"));
  std::vector<std::string> out;
  for (size_t i = 0; i + 36 <= b.size(); i += 36) out.push_back(GetCountedAt(b, i, 35));
  return out;
}

std::vector<std::vector<uint8_t>> ReadHeaders(const std::string& dir) {
  std::vector<uint8_t> b = ReadWholeFile(BaseFile(dir, "MSGHDR.BBS"));
  std::vector<std::vector<uint8_t>> out;
  for (size_t i = 0; i + 187 <= b.size(); i += 187) {
    out.emplace_back(b.begin() + static_cast<long>(i), b.begin() + static_cast<long>(i + 187));
  }
  return out;
}

// Takes a full path and does not pass it through BaseFile, so the caller settles the letter case.
// An odd last byte is dropped.
std::vector<uint16_t> ReadWords(const std::string& path) {
  std::vector<uint8_t> b = ReadWholeFile(path);
  std::vector<uint16_t> out;
  for (size_t i = 0; i + 2 <= b.size(); i += 2) out.push_back(GetU16At(b, i));
  return out;
}

std::string ReadStoredText(const std::string& dir, const std::vector<uint8_t>& header) {
  std::vector<uint8_t> txt = ReadWholeFile(BaseFile(dir, "MSGTXT.BBS"));
  size_t start = GetU16At(header, 8), count = GetU16At(header, 10);
  std::string text;
  // The run may point past the file in a damaged base; the second condition ends it at the last
  // whole block.
  for (size_t k = start; k < start + count && (k + 1) * 256 <= txt.size(); ++k) {
    text += GetCountedAt(txt, k * 256, 255);
  }
  return text;
}

std::string BaseFile(const std::string& dir, const std::string& name) {
  return ResolvePathCase(dir + "/" + name);
}

std::string BoardPath(int board, const std::string& dir) {
  char digits[8];
  // Zero-padded to three digits: board 5 in "/tmp/x" gives "005/tmp/x".
  std::snprintf(digits, sizeof digits, "%03d", board);
  return std::string(digits) + dir;
}

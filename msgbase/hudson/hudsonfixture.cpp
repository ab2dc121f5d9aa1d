#include "msgbase/hudson/hudsonfixture.h"

#include <algorithm>
#include <cstdio>

#include "msgbase/core/testdir.h"

namespace {

void Put16(std::vector<uint8_t>& b, size_t off, uint16_t v) {
  b[off] = static_cast<uint8_t>(v);
  b[off + 1] = static_cast<uint8_t>(v >> 8);
}

uint16_t Get16(const std::vector<uint8_t>& b, size_t off) {
  return off + 2 <= b.size() ? static_cast<uint16_t>(b[off] | (b[off + 1] << 8)) : 0;
}

void PutString(std::vector<uint8_t>& b, size_t off, size_t cap, const std::string& s) {
  size_t n = std::min(s.size(), cap);
  b[off] = static_cast<uint8_t>(n);
  std::copy(s.begin(), s.begin() + static_cast<long>(n), b.begin() + static_cast<long>(off + 1));
}

std::string GetString(const std::vector<uint8_t>& b, size_t off, size_t cap) {
  size_t n = std::min<size_t>(b[off], cap);
  return std::string(b.begin() + static_cast<long>(off + 1),
                     b.begin() + static_cast<long>(off + 1 + n));
}

}  // namespace

HudsonFixture& HudsonFixture::Add(const FixtureMessage& m) {
  size_t startBlock = Txt.size() / 256;
  size_t blocks = 0;
  for (size_t i = 0; i < m.Text.size() || blocks == 0; i += 255) {
    std::vector<uint8_t> block(256, 0);
    std::string part = m.Text.substr(std::min(i, m.Text.size()), 255);
    PutString(block, 0, 255, part);
    Txt.insert(Txt.end(), block.begin(), block.end());
    ++blocks;
  }
  std::vector<uint8_t> h(187, 0);
  Put16(h, 0, m.Number);
  Put16(h, 2, m.ReplyTo);
  Put16(h, 8, static_cast<uint16_t>(m.StartBlock >= 0 ? m.StartBlock : static_cast<int>(startBlock)));
  Put16(h, 10, static_cast<uint16_t>(m.NumBlocks >= 0 ? m.NumBlocks : static_cast<int>(blocks)));
  Put16(h, 12, 240);  // destination net/node 2:240/5
  Put16(h, 14, 5);
  Put16(h, 16, 241);  // origin 2:241/6
  Put16(h, 18, 6);
  h[20] = 2;
  h[21] = 2;
  h[24] = static_cast<uint8_t>(m.MsgAttr | (m.Deleted ? 0x01 : 0));
  h[25] = m.NetAttr;
  h[26] = m.Board;
  PutString(h, 27, 5, m.Time);
  PutString(h, 33, 8, m.Date);
  PutString(h, 42, 35, m.To);
  PutString(h, 78, 35, m.From);
  PutString(h, 114, 72, m.Subject);
  Hdr.insert(Hdr.end(), h.begin(), h.end());

  std::vector<uint8_t> to(36, 0);
  PutString(to, 0, 35, m.Deleted ? "* Deleted *" : m.To);
  ToIdx.insert(ToIdx.end(), to.begin(), to.end());

  std::vector<uint8_t> idx(3, 0);
  Put16(idx, 0, m.Deleted ? 0xFFFF : m.Number);
  idx[2] = m.Board;
  Idx.insert(Idx.end(), idx.begin(), idx.end());
  messages_.push_back(m);
  return *this;
}

std::vector<uint8_t> HudsonFixture::Info() const {
  std::vector<uint8_t> info(406, 0);
  Put16(info, 0, 1);
  uint16_t high = 0, total = 0;
  std::vector<uint16_t> boards(201, 0);
  for (const FixtureMessage& m : messages_) {
    if (m.Deleted) continue;
    high = std::max(high, m.Number);
    ++total;
    if (m.Board >= 1 && m.Board <= 200) ++boards[m.Board];
  }
  Put16(info, 2, CountersSet ? High : high);
  Put16(info, 4, total);
  for (int b = 1; b <= 200; ++b) Put16(info, 4 + 2 * static_cast<size_t>(b), boards[static_cast<size_t>(b)]);
  return info;
}

void HudsonFixture::Write(const std::string& dir) const {
  WriteWholeFile(dir + "/MSGINFO.BBS", Info());
  WriteWholeFile(dir + "/MSGIDX.BBS", Idx);
  WriteWholeFile(dir + "/MSGTOIDX.BBS", ToIdx);
  WriteWholeFile(dir + "/MSGHDR.BBS", Hdr);
  WriteWholeFile(dir + "/MSGTXT.BBS", Txt);
}

InfoFields ReadInfo(const std::string& dir) {
  std::vector<uint8_t> b = ReadWholeFile(dir + "/MSGINFO.BBS");
  InfoFields f;
  f.Low = Get16(b, 0);
  f.High = Get16(b, 2);
  f.Total = Get16(b, 4);
  for (int i = 1; i <= 200; ++i) f.Board[i] = Get16(b, 4 + 2 * static_cast<size_t>(i));
  return f;
}

std::vector<IdxRecord> ReadIdx(const std::string& dir) {
  std::vector<uint8_t> b = ReadWholeFile(dir + "/MSGIDX.BBS");
  std::vector<IdxRecord> out;
  for (size_t i = 0; i + 3 <= b.size(); i += 3) out.push_back({Get16(b, i), b[i + 2]});
  return out;
}

std::vector<std::string> ReadToIdx(const std::string& dir) {
  std::vector<uint8_t> b = ReadWholeFile(dir + "/MSGTOIDX.BBS");
  std::vector<std::string> out;
  for (size_t i = 0; i + 36 <= b.size(); i += 36) out.push_back(GetString(b, i, 35));
  return out;
}

std::vector<std::vector<uint8_t>> ReadHeaders(const std::string& dir) {
  std::vector<uint8_t> b = ReadWholeFile(dir + "/MSGHDR.BBS");
  std::vector<std::vector<uint8_t>> out;
  for (size_t i = 0; i + 187 <= b.size(); i += 187) {
    out.emplace_back(b.begin() + static_cast<long>(i), b.begin() + static_cast<long>(i + 187));
  }
  return out;
}

std::vector<uint16_t> ReadWords(const std::string& path) {
  std::vector<uint8_t> b = ReadWholeFile(path);
  std::vector<uint16_t> out;
  for (size_t i = 0; i + 2 <= b.size(); i += 2) out.push_back(Get16(b, i));
  return out;
}

std::string ReadStoredText(const std::string& dir, const std::vector<uint8_t>& header) {
  std::vector<uint8_t> txt = ReadWholeFile(dir + "/MSGTXT.BBS");
  size_t start = Get16(header, 8), count = Get16(header, 10);
  std::string text;
  for (size_t k = start; k < start + count && (k + 1) * 256 <= txt.size(); ++k) {
    text += GetString(txt, k * 256, 255);
  }
  return text;
}

std::string BoardPath(int board, const std::string& dir) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%03d", board);
  return std::string(digits) + dir;
}

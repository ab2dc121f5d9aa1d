#include "msgbase/jam/jamfixture.h"

#include <gtest/gtest.h>

#include "msgbase/core/bytes.h"
#include "msgbase/core/testdir.h"
#include "msgbase/jam/jamlayout.h"
#include "msgbase/jam/jammsgbase.h"

namespace {

void Put32(std::vector<uint8_t>& b, size_t off, uint32_t v) {
  if (b.size() < off + 4) b.resize(off + 4);
  PutU32(b.data() + off, v);
}

void Append32(std::vector<uint8_t>& b, uint32_t v) { Put32(b, b.size(), v); }
void Append16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}

}  // namespace

JamFixtureFiles JamFixture::Build() const {
  JamFixtureFiles f;
  f.Header.assign(jam::kBaseHeaderSize, 0);
  f.Header[0] = 'J';
  f.Header[1] = 'A';
  f.Header[2] = 'M';
  uint32_t active = 0;
  for (const JamFixtureMessage& m : Messages) active += m.DeletedInIndex ? 0 : 1;
  Put32(f.Header, jam::kBhModCounter, ModCounter);
  Put32(f.Header, jam::kBhActiveMsgs, ActiveMsgs.value_or(active));
  Put32(f.Header, jam::kBhPasswordCrc, jam::kNoPassword);
  Put32(f.Header, jam::kBhBaseMsgNum, BaseMsgNum);

  uint32_t number = BaseMsgNum;
  for (const JamFixtureMessage& m : Messages) {
    std::vector<uint8_t> sub;
    std::string to;
    for (const auto& [id, data] : m.Subfields) {
      if (id == jam::kSfReceiverName) to = data;
      Append16(sub, id);
      Append16(sub, 0);
      Append32(sub, static_cast<uint32_t>(data.size()));
      sub.insert(sub.end(), data.begin(), data.end());
    }
    const uint32_t headerOffset = static_cast<uint32_t>(f.Header.size());
    const uint32_t textOffset = static_cast<uint32_t>(f.Text.size());
    f.Text.insert(f.Text.end(), m.Text.begin(), m.Text.end());

    std::vector<uint8_t> h(jam::kMsgHeaderSize, 0);
    h[0] = 'J';
    h[1] = 'A';
    h[2] = 'M';
    h[jam::kMhRevision] = 1;
    Put32(h, jam::kMhSubfieldLength, m.SubfieldLength.value_or(static_cast<uint32_t>(sub.size())));
    Put32(h, jam::kMhMsgIdCrc, jam::kNoCrc);
    Put32(h, jam::kMhReplyIdCrc, jam::kNoCrc);
    Put32(h, jam::kMhReplyTo, m.ReplyTo);
    Put32(h, jam::kMhFirstReply, m.FirstReply);
    Put32(h, jam::kMhNextReply, m.NextReply);
    Put32(h, jam::kMhDateWritten, m.DateWritten);
    Put32(h, jam::kMhMsgNum, number);
    Put32(h, jam::kMhAttributes, m.Attributes);
    Put32(h, jam::kMhTextOffset, m.TextOffset.value_or(textOffset));
    Put32(h, jam::kMhTextLength, m.TextLength.value_or(static_cast<uint32_t>(m.Text.size())));
    Put32(h, jam::kMhPasswordCrc, jam::kNoPassword);
    Put32(h, jam::kMhCost, m.Cost);
    f.Header.insert(f.Header.end(), h.begin(), h.end());
    f.Header.insert(f.Header.end(), sub.begin(), sub.end());

    if (m.DeletedInIndex) {
      Append32(f.Index, jam::kDeletedIndexValue);
      Append32(f.Index, jam::kDeletedIndexValue);
    } else {
      Append32(f.Index, m.ToCrc.value_or(jam::NameCrc(to)));
      Append32(f.Index, m.HeaderOffset.value_or(headerOffset));
    }
    ++number;
  }
  for (const auto& [user, values] : LastRead) {
    Append32(f.LastRead, user);
    Append32(f.LastRead, user);
    Append32(f.LastRead, values.first);
    Append32(f.LastRead, values.second);
  }
  return f;
}

void JamFixture::Write(const std::string& basePath) const {
  JamFixtureFiles f = Build();
  WriteWholeFile(basePath + ".jhr", f.Header);
  WriteWholeFile(basePath + ".jdt", f.Text);
  WriteWholeFile(basePath + ".jdx", f.Index);
  WriteWholeFile(basePath + ".jlr", f.LastRead);
}

JamFixtureMessage PlainMessage(const std::string& from, const std::string& to,
                               const std::string& subject, const std::string& text) {
  JamFixtureMessage m;
  m.Subfields = {
      {jam::kSfSenderName, from}, {jam::kSfReceiverName, to}, {jam::kSfSubject, subject}};
  m.Text = text;
  return m;
}

uint32_t U32At(const std::vector<uint8_t>& bytes, size_t offset) { return GetU32At(bytes, offset); }
uint16_t U16At(const std::vector<uint8_t>& bytes, size_t offset) { return GetU16At(bytes, offset); }

std::vector<JamSubfieldSeen> SubfieldsAt(const std::vector<uint8_t>& header, size_t offset) {
  std::vector<JamSubfieldSeen> seen;
  const uint32_t length = U32At(header, offset + jam::kMhSubfieldLength);
  size_t p = offset + jam::kMsgHeaderSize;
  const size_t end = p + length;
  while (p + jam::kSubfieldHeaderSize <= end && end <= header.size()) {
    const uint16_t id = U16At(header, p);
    const uint32_t n = U32At(header, p + 4);
    if (p + jam::kSubfieldHeaderSize + n > end) break;
    seen.push_back({id, std::string(header.begin() + static_cast<std::ptrdiff_t>(p + 8),
                                    header.begin() + static_cast<std::ptrdiff_t>(p + 8 + n))});
    p += jam::kSubfieldHeaderSize + n;
  }
  return seen;
}

std::unique_ptr<TJamMsgBase> OpenJam(const std::string& basePath) {
  auto base = std::make_unique<TJamMsgBase>();
  base->AssignPath(basePath);
  uint16_t r = base->OpenBase();
  EXPECT_EQ(r, 0) << "OpenBase " << basePath;
  if (r != 0) return nullptr;
  return base;
}

std::vector<std::string> TextLines(TMsgBase& base, uint16_t width) {
  std::vector<std::string> lines;
  base.RewindText();
  for (int guard = 0; !base.TextEnded() && guard < 100000; ++guard) {
    lines.push_back(base.NextTextLine(width));
  }
  return lines;
}

std::vector<int32_t> WalkNumbers(TMsgBase& base, size_t limit) {
  std::vector<int32_t> numbers;
  for (base.SeekFrom(0); base.Found() && numbers.size() < limit; base.SeekNext()) {
    numbers.push_back(base.GetMsgNumber());
  }
  return numbers;
}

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
  f.Header.assign(jam::BaseHeaderSize, 0);
  f.Header[0] = 'J';
  f.Header[1] = 'A';
  f.Header[2] = 'M';
  uint32_t active = 0;
  for (const JamFixtureMessage& m : Messages) active += m.DeletedInIndex ? 0 : 1;
  Put32(f.Header, jam::BhModCounter, ModCounter);
  Put32(f.Header, jam::BhActiveMsgs, ActiveMsgs.value_or(active));
  Put32(f.Header, jam::BhPasswordCrc, jam::NoPassword);
  Put32(f.Header, jam::BhBaseMsgNum, BaseMsgNum);

  uint32_t number = BaseMsgNum;
  for (const JamFixtureMessage& m : Messages) {
    std::vector<uint8_t> sub;
    std::string to;
    for (const auto& [id, data] : m.Subfields) {
      if (id == jam::SfReceiverName) to = data;
      Append16(sub, id);
      Append16(sub, 0);
      Append32(sub, static_cast<uint32_t>(data.size()));
      sub.insert(sub.end(), data.begin(), data.end());
    }
    const uint32_t headerOffset = static_cast<uint32_t>(f.Header.size());
    const uint32_t textOffset = static_cast<uint32_t>(f.Text.size());
    f.Text.insert(f.Text.end(), m.Text.begin(), m.Text.end());

    std::vector<uint8_t> h(jam::MsgHeaderSize, 0);
    h[0] = 'J';
    h[1] = 'A';
    h[2] = 'M';
    h[jam::MhRevision] = 1;
    Put32(h, jam::MhSubfieldLength, m.SubfieldLength.value_or(static_cast<uint32_t>(sub.size())));
    Put32(h, jam::MhMsgIdCrc, jam::NoCrc);
    Put32(h, jam::MhReplyIdCrc, jam::NoCrc);
    Put32(h, jam::MhReplyTo, m.ReplyTo);
    Put32(h, jam::MhFirstReply, m.FirstReply);
    Put32(h, jam::MhNextReply, m.NextReply);
    Put32(h, jam::MhDateWritten, m.DateWritten);
    Put32(h, jam::MhMsgNum, number);
    Put32(h, jam::MhAttributes, m.Attributes);
    Put32(h, jam::MhTextOffset, m.TextOffset.value_or(textOffset));
    Put32(h, jam::MhTextLength, m.TextLength.value_or(static_cast<uint32_t>(m.Text.size())));
    Put32(h, jam::MhPasswordCrc, jam::NoPassword);
    Put32(h, jam::MhCost, m.Cost);
    f.Header.insert(f.Header.end(), h.begin(), h.end());
    f.Header.insert(f.Header.end(), sub.begin(), sub.end());

    if (m.DeletedInIndex) {
      Append32(f.Index, jam::DeletedIndexValue);
      Append32(f.Index, jam::DeletedIndexValue);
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
  m.Subfields = {{jam::SfSenderName, from}, {jam::SfReceiverName, to}, {jam::SfSubject, subject}};
  m.Text = text;
  return m;
}

uint32_t U32At(const std::vector<uint8_t>& bytes, size_t offset) { return GetU32At(bytes, offset); }
uint16_t U16At(const std::vector<uint8_t>& bytes, size_t offset) { return GetU16At(bytes, offset); }

std::vector<JamSubfieldSeen> SubfieldsAt(const std::vector<uint8_t>& header, size_t offset) {
  std::vector<JamSubfieldSeen> seen;
  const uint32_t length = U32At(header, offset + jam::MhSubfieldLength);
  size_t p = offset + jam::MsgHeaderSize;
  const size_t end = p + length;
  while (p + jam::SubfieldHeaderSize <= end && end <= header.size()) {
    const uint16_t id = U16At(header, p);
    const uint32_t n = U32At(header, p + 4);
    if (p + jam::SubfieldHeaderSize + n > end) break;
    seen.push_back({id, std::string(header.begin() + static_cast<std::ptrdiff_t>(p + 8),
                                    header.begin() + static_cast<std::ptrdiff_t>(p + 8 + n))});
    p += jam::SubfieldHeaderSize + n;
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

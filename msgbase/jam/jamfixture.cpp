/*
 * Builds the files of a JAM base in memory from a list of message descriptions, writes them out,
 * and reads subfields back from header bytes. Build goes through the messages once and grows the
 * header, text and index images together, so that each index record can point at the header just
 * added and each header at its text. The optional damage values replace single fields and leave
 * the bytes around them as computed.
 */
#include "msgbase/jam/jamfixture.h"

#include <gtest/gtest.h>

#include "msgbase/core/byteimage.h"
#include "msgbase/core/testdir.h"
#include "msgbase/jam/jamlayout.h"
#include "msgbase/jam/jammsgbase.h"

JamFixtureFiles JamFixture::Build() const {
  JamFixtureFiles f;
  uint32_t active = 0;
  for (const JamFixtureMessage& m : Messages) active += m.DeletedInIndex ? 0 : 1;
  ByteImage header(jam::kBaseHeaderSize);
  header.Raw(0, std::string("JAM"));
  header.U32(jam::kBhModCounter, ModCounter).U32(jam::kBhActiveMsgs, ActiveMsgs.value_or(active));
  header.U32(jam::kBhPasswordCrc, jam::kNoPassword).U32(jam::kBhBaseMsgNum, BaseMsgNum);
  ByteImage text, index, lastRead;

  uint32_t number = BaseMsgNum;
  for (const JamFixtureMessage& m : Messages) {
    ByteImage sub;
    // The last receiver subfield gives the name for the index CRC. Without one the name stays
    // empty and its CRC is 0xFFFFFFFF, the same value as the deletion mark.
    std::string to;
    for (const auto& [id, data] : m.Subfields) {
      if (id == jam::kSfReceiverName) to = data;
      const size_t at = sub.Size();
      sub.U16(at, id).U16(at + 2, 0).U32(at + 4, static_cast<uint32_t>(data.size())).Append(data);
    }
    // Both offsets are taken before anything is appended. The first header lies at 1024; with
    // three subfields of one character each (3 * 9 = 27 bytes) the second lies at 1024 + 76 + 27 =
    // 1127.
    const uint32_t headerOffset = static_cast<uint32_t>(header.Size());
    const uint32_t textOffset = static_cast<uint32_t>(text.Size());
    text.Append(m.Text);

    ByteImage h(jam::kMsgHeaderSize);
    h.Raw(0, std::string("JAM")).U16(jam::kMhRevision, 1);
    // A given SubfieldLength changes only this field; the real subfields are still appended, so
    // later headers keep their true offsets.
    h.U32(jam::kMhSubfieldLength, m.SubfieldLength.value_or(static_cast<uint32_t>(sub.Size())));
    h.U32(jam::kMhMsgIdCrc, jam::kNoCrc).U32(jam::kMhReplyIdCrc, jam::kNoCrc);
    h.U32(jam::kMhReplyTo, m.ReplyTo).U32(jam::kMhFirstReply, m.FirstReply);
    h.U32(jam::kMhNextReply, m.NextReply).U32(jam::kMhDateWritten, m.DateWritten);
    h.U32(jam::kMhMsgNum, number).U32(jam::kMhAttributes, m.Attributes);
    h.U32(jam::kMhTextOffset, m.TextOffset.value_or(textOffset));
    h.U32(jam::kMhTextLength, m.TextLength.value_or(static_cast<uint32_t>(m.Text.size())));
    h.U32(jam::kMhPasswordCrc, jam::kNoPassword).U32(jam::kMhCost, m.Cost);
    header.Append(h.Bytes()).Append(sub.Bytes());

    const size_t at = index.Size();
    // A message deleted in the index keeps its header and text in the files, and its index record
    // still takes a place, since numbers are positions in the index.
    if (m.DeletedInIndex) {
      index.U32(at, jam::kDeletedIndexValue).U32(at + 4, jam::kDeletedIndexValue);
    } else {
      index.U32(at, m.ToCrc.value_or(jam::NameCrc(to)))
          .U32(at + 4, m.HeaderOffset.value_or(headerOffset));
    }
    ++number;
  }
  for (const auto& [user, values] : LastRead) {
    // The user key goes into both the CRC and the id field, so a search by either finds the
    // record.
    const size_t at = lastRead.Size();
    lastRead.U32(at, user).U32(at + 4, user).U32(at + 8, values.first).U32(at + 12, values.second);
  }
  f.Header = header.Bytes();
  f.Text = text.Bytes();
  f.Index = index.Bytes();
  f.LastRead = lastRead.Bytes();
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
  m.Subfields = {{jam::kSfSenderName, from}, {jam::kSfReceiverName, to}, {jam::kSfSubject, subject}};
  m.Text = text;
  return m;
}

std::vector<JamSubfieldSeen> SubfieldsAt(const std::vector<uint8_t>& header, size_t offset) {
  std::vector<JamSubfieldSeen> seen;
  const uint32_t length = GetU32At(header, offset + jam::kMhSubfieldLength);
  size_t p = offset + jam::kMsgHeaderSize;
  const size_t end = p + length;
  // When the stated length runs past the end of the file, nothing is returned, not even the
  // subfields that would fit.
  while (p + jam::kSubfieldHeaderSize <= end && end <= header.size()) {
    const uint16_t id = GetU16At(header, p);
    const uint32_t n = GetU32At(header, p + 4);
    // A subfield whose data would pass the end of the area ends the list; those before it are
    // kept.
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
  // EXPECT is used because ASSERT needs a function returning void; the caller has to check for
  // nullptr.
  EXPECT_EQ(r, 0) << "OpenBase " << basePath;
  if (r != 0) return nullptr;
  return base;
}

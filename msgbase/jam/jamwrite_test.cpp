/*
 * Drives the writing side of TJamMsgBase on real files in a temporary directory and checks what
 * ends up on disk. A test gets its base either from NewBase, which starts empty, or from a
 * JamFixture, whose byte image also serves as the expected result. It then saves, deletes or
 * rewrites through the class and looks at the raw files by field offset, or reads back through the
 * seek and read methods. The index ties the files together: its 8-byte record gives the header's
 * offset, and that header gives the offset and length of the text.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "msgbase/core/byteimage.h"
#include "msgbase/core/bytes.h"
#include "msgbase/core/datetime.h"
#include "msgbase/core/msgbuilder.h"
#include "msgbase/core/testdir.h"
#include "msgbase/jam/jamfixture.h"
#include "msgbase/jam/jamlayout.h"
#include "msgbase/jam/jammsgbase.h"

namespace {

using namespace jam;

// Creates the files with one object and opens them with another, so the tests work on what
// CreateBase put on disk and not on state kept in memory. A function that returns a value cannot
// use ASSERT, so a failure is only recorded here and callers test the result for nullptr.
std::unique_ptr<TJamMsgBase> NewBase(const std::string& path) {
  TJamMsgBase maker;
  maker.AssignPath(path);
  EXPECT_EQ(maker.CreateBase(0, 0), 0);
  return OpenJam(path);
}

// Composes a message the way the reader does.
void Compose(TMsgBase& base, uint8_t mailType, const std::string& text) {
  base.PutMailType(mailType);
  base.StartNewMessage();
  base.PutFromName("Hans Meier");
  base.PutToName("Otto Normal");
  base.PutSubject("Betreff");
  base.PutOrigAddr(FidoAddress{2, 240, 5, 0});
  base.PutDestAddr(FidoAddress{2, 2411, 8, 1});
  // The date text is month-day-year: this is 7 March 1996, which SaveMessage turns into the
  // written date.
  base.PutDateText("03-07-96");
  base.PutTimeText("10:05");
  base.AppendText(text);
}

}  // namespace

TEST(JamCreateTest, CreatesFourFilesWithLowerCaseExtensions) {
  TestDir dir;
  TJamMsgBase base;
  // Neither sub nor sub/dir has been made; CreateBase has to create the path up to the last slash
  // itself.
  base.AssignPath(dir.File("sub/dir/area"));
  // CreateBase leaves both arguments unused, so 100 and 10 must not show up anywhere in the
  // header.
  ASSERT_EQ(base.CreateBase(100, 10), 0);
  EXPECT_EQ(FileNames(dir.File("sub/dir")),
            (std::vector<std::string>{"area.jdt", "area.jdx", "area.jhr", "area.jlr"}));
  std::vector<uint8_t> jhr = ReadWholeFile(dir.File("sub/dir/area.jhr"));
  ASSERT_EQ(jhr.size(), 1024u);
  // The length 4 is needed because the signature ends in a NUL, at which a string built from the
  // literal alone would stop.
  EXPECT_EQ(std::string(jhr.begin(), jhr.begin() + 4), std::string("JAM\0", 4));
  EXPECT_NE(GetU32At(jhr, kBhDateCreated), 0u);
  EXPECT_EQ(GetU32At(jhr, kBhModCounter), 0u);
  EXPECT_EQ(GetU32At(jhr, kBhActiveMsgs), 0u);
  EXPECT_EQ(GetU32At(jhr, kBhPasswordCrc), 0xFFFFFFFFu);
  EXPECT_EQ(GetU32At(jhr, kBhBaseMsgNum), 1u);
  // The six four-byte fields checked above fill bytes 0 to 23; the remaining 1000 bytes of the
  // base header have to be zero.
  EXPECT_TRUE(std::all_of(jhr.begin() + 24, jhr.end(), [](uint8_t b) { return b == 0; }));
  EXPECT_EQ(ReadWholeFile(dir.File("sub/dir/area.jdx")).size(), 0u);
}

TEST(JamCreateTest, AnExistingBaseIsLeftAlone) {
  TestDir dir;
  JamFixture f;
  f.BaseMsgNum = 50;
  f.Messages.push_back(PlainMessage("a", "b", "c", "d"));
  f.Write(dir.File("b"));
  const std::vector<uint8_t> before = ReadWholeFile(dir.File("b.jhr"));
  TJamMsgBase base;
  // The files are named b and the path says B, so the base has to be found regardless of case. If
  // it were not, a case-sensitive file system would end up with a second set of files and the
  // count of four below would fail.
  base.AssignPath(dir.File("B"));
  EXPECT_EQ(base.CreateBase(0, 0), 0);
  EXPECT_EQ(ReadWholeFile(dir.File("b.jhr")), before);
  EXPECT_EQ(FileNames(dir.Path()).size(), 4u);
}

TEST(JamSaveTest, FirstMessageOfANewBaseByteForByte) {
  TestDir dir;
  auto base = NewBase(dir.File("area"));
  ASSERT_NE(base, nullptr);
  // The CR inside the text is stored as it is; only the missing one at the end makes SaveMessage
  // add CR LF.
  Compose(*base, MailTypeNet, "Hallo Otto,\rwie geht's?");
  base->PutPrivateFlag(true);
  base->PutCrashFlag(true);
  base->PutIsReceiptFlag(true);  // no such bit: nothing
  base->PutCost(77);
  // The three link numbers differ so that a mix-up shows: they must land in the reply-to,
  // first-reply and next-reply fields in that order.
  base->PutReplyTo(4);
  base->PutReplyNext(6);
  base->PutNextSeeAlso(8);
  ASSERT_EQ(base->SaveMessage(), 0);
  EXPECT_TRUE(base->Found());
  EXPECT_EQ(base->GetMsgNumber(), 1);
  ASSERT_EQ(base->CloseBase(), 0);

  const std::string text = "Hallo Otto,\rwie geht's?\r\n";  // CR LF added
  std::vector<uint8_t> jdt = ReadWholeFile(dir.File("area.jdt"));
  EXPECT_EQ(std::string(jdt.begin(), jdt.end()), text);

  std::vector<uint8_t> jdx = ReadWholeFile(dir.File("area.jdx"));
  ASSERT_EQ(jdx.size(), 8u);
  // NameCrc gives the same value for the lower-case name as for the "Otto Normal" that was saved,
  // so a recipient can be looked up whatever the case.
  EXPECT_EQ(GetU32At(jdx, kIxToCrc), NameCrc("otto normal"));
  // The first message header starts directly behind the 1024-byte base header.
  EXPECT_EQ(GetU32At(jdx, kIxHeaderOffset), 1024u);

  std::vector<uint8_t> jhr = ReadWholeFile(dir.File("area.jhr"));
  EXPECT_EQ(GetU32At(jhr, kBhActiveMsgs), 1u);
  EXPECT_EQ(GetU32At(jhr, kBhModCounter), 1u);
  EXPECT_EQ(GetU32At(jhr, kBhBaseMsgNum), 1u);
  const size_t h = 1024;
  EXPECT_EQ(std::string(jhr.begin() + h, jhr.begin() + h + 4), std::string("JAM\0", 4));
  EXPECT_EQ(GetU16At(jhr, h + kMhRevision), 1u);
  EXPECT_EQ(GetU32At(jhr, h + kMhTimesRead), 0u);
  // All bits set stands for "no CRC": this message has neither a MSGID nor a REPLY line.
  EXPECT_EQ(GetU32At(jhr, h + kMhMsgIdCrc), 0xFFFFFFFFu);
  EXPECT_EQ(GetU32At(jhr, h + kMhReplyIdCrc), 0xFFFFFFFFu);
  EXPECT_EQ(GetU32At(jhr, h + kMhReplyTo), 4u);
  EXPECT_EQ(GetU32At(jhr, h + kMhFirstReply), 6u);
  EXPECT_EQ(GetU32At(jhr, h + kMhNextReply), 8u);
  EXPECT_EQ(GetU32At(jhr, h + kMhDateWritten),
            static_cast<uint32_t>(DateTimeToUnix(DateTimeFields{1996, 3, 7, 10, 5, 0})));
  EXPECT_EQ(GetU32At(jhr, h + kMhDateReceived), 0u);
  EXPECT_NE(GetU32At(jhr, h + kMhDateProcessed), 0u);
  EXPECT_EQ(GetU32At(jhr, h + kMhMsgNum), 1u);
  EXPECT_EQ(GetU32At(jhr, h + kMhAttributes), kAttrPrivate | kAttrCrash | kAttrTypeNet);
  EXPECT_EQ(GetU32At(jhr, h + kMhAttributes2), 0u);
  EXPECT_EQ(GetU32At(jhr, h + kMhTextOffset), 0u);
  // The stored length includes the added CR LF: 23 characters composed, 25 stored.
  EXPECT_EQ(GetU32At(jhr, h + kMhTextLength), text.size());
  EXPECT_EQ(GetU32At(jhr, h + kMhPasswordCrc), 0xFFFFFFFFu);
  EXPECT_EQ(GetU32At(jhr, h + kMhCost), 77u);

  // The order is the one in which SaveMessage appends them: receiver, sender, subject,
  // destination, origin. A point number of 0 is left out of the address text, so 2:240/5.0 becomes
  // "2:240/5".
  const std::vector<JamSubfieldSeen> expected = {
      {kSfReceiverName, "Otto Normal"}, {kSfSenderName, "Hans Meier"}, {kSfSubject, "Betreff"},
      {kSfDestAddress, "2:2411/8.1"},   {kSfOrigAddress, "2:240/5"},
  };
  EXPECT_EQ(SubfieldsAt(jhr, h), expected);
  size_t subfieldBytes = 0;
  // Each subfield has an 8-byte head in front of its data: low id, high id and a four-byte length.
  // Here that is 40 bytes of heads and 45 of data, 85 in all, and the file ends at 1024 + 76 + 85
  // = 1185.
  for (const auto& s : expected) subfieldBytes += 8 + s.Data.size();
  EXPECT_EQ(GetU32At(jhr, h + kMhSubfieldLength), subfieldBytes);
  EXPECT_EQ(jhr.size(), h + 76 + subfieldBytes);
  // Steps from head to head using the length at p + 4, so a wrong length would also throw off the
  // subfields after it.
  for (size_t p = h + 76; p < jhr.size(); p += 8 + GetU32At(jhr, p + 4)) {
    EXPECT_EQ(GetU16At(jhr, p + 2), 0u) << "high id";
  }
}

TEST(JamSaveTest, KindOfAreaBitsAndTextEnds) {
  TestDir dir;
  auto base = NewBase(dir.File("area"));
  ASSERT_NE(base, nullptr);
  // Each row covers one branch of SaveMessage. A text ending in LF still gets CR LF because only
  // CR counts as an end, an empty text gets nothing added, and mail type 7 matches no case and
  // leaves the kind bits at 0.
  struct Case {
    uint8_t mailType;
    std::string text;
    uint32_t kind;
    std::string stored;
  } cases[] = {
      {MailTypeLocal, "ends with CR\r", kAttrTypeLocal, "ends with CR\r"},
      {MailTypeEcho, "no CR", kAttrTypeEcho, "no CR\r\n"},
      {MailTypeNet, "line\rLF only\n", kAttrTypeNet, "line\rLF only\n\r\n"},
      {7, "", 0, ""},
  };
  // All four messages go into the same base, so their texts lie one behind the other in the text
  // file.
  for (const Case& c : cases) {
    Compose(*base, c.mailType, c.text);
    ASSERT_EQ(base->SaveMessage(), 0);
  }
  base->CloseBase();
  const std::vector<uint8_t> jhr = ReadWholeFile(dir.File("area.jhr"));
  const std::vector<uint8_t> jdt = ReadWholeFile(dir.File("area.jdt"));
  const std::vector<uint8_t> jdx = ReadWholeFile(dir.File("area.jdx"));
  ASSERT_EQ(jdx.size(), 8 * std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    // Index record i starts at byte i * 8, with the name CRC first and the header offset four
    // bytes in.
    const size_t h = GetU32At(jdx, i * 8 + 4);
    EXPECT_EQ(GetU32At(jhr, h + kMhMsgNum), i + 1);
    EXPECT_EQ(GetU32At(jhr, h + kMhAttributes), cases[i].kind);
    // The stored texts are 13, 7, 15 and 0 bytes long, so the offsets are 0, 13, 20 and 35; the
    // empty one points at the end of the file with length 0.
    const size_t off = GetU32At(jhr, h + kMhTextOffset);
    const size_t len = GetU32At(jhr, h + kMhTextLength);
    EXPECT_EQ(std::string(jdt.begin() + off, jdt.begin() + off + len), cases[i].stored) << i;
  }
  EXPECT_EQ(GetU32At(jhr, kBhActiveMsgs), 4u);
  EXPECT_EQ(GetU32At(jhr, kBhModCounter), 4u);
}

TEST(JamSaveTest, LongTextIsStoredWholeAndNothingIsLeftBehind) {
  TestDir dir;
  TestDir cwd;
  const std::filesystem::path oldCwd = std::filesystem::current_path();
  // The working directory becomes an empty one of its own, so that a temporary file written there
  // during the save would be noticed.
  std::filesystem::current_path(cwd.Path());
  auto base = NewBase(dir.File("area"));
  ASSERT_NE(base, nullptr);
  std::string text;
  for (int i = 0; text.size() < 9000; ++i) text += static_cast<char>('a' + i % 26);
  // The final CR takes the place of the last letter, which keeps the text at 9000 bytes and ends
  // it properly, so the save must not add anything.
  text.resize(8999);
  text += '\r';
  Compose(*base, MailTypeEcho, text);
  ASSERT_EQ(base->SaveMessage(), 0);
  std::filesystem::current_path(oldCwd);
  EXPECT_TRUE(FileNames(cwd.Path()).empty());
  EXPECT_EQ(FileNames(dir.Path()),
            (std::vector<std::string>{"area.jdt", "area.jdx", "area.jhr", "area.jlr"}));
  const std::vector<uint8_t> jdt = ReadWholeFile(dir.File("area.jdt"));
  EXPECT_EQ(std::string(jdt.begin(), jdt.end()), text);

  base->SeekFrom(1);
  base->ReadHeader();
  // The 8999 letters contain no blank to break at, so the lines are cut at the width alone, and
  // joining them must give back each character. Only the closing CR is missing from the lines.
  std::vector<std::string> lines = TextLines(*base, 79);
  std::string joined;
  for (const std::string& l : lines) joined += l;
  EXPECT_EQ(joined + "\r", text);
}

TEST(JamSaveTest, ControlLinesBecomeSubfields) {
  // The rows fix these rules: the leading \x01 may be missing, the blank after the colon too, and
  // trailing blanks are dropped. Keywords are case-sensitive, while the CRC of an id is not. A PID
  // is cut to 40 characters. INTL, TOPT and FMPT leave no subfield of their own, and a line with
  // an unknown keyword is kept whole, without its \x01, as a general kludge.
  struct Case {
    // The literal with FMPT is split after \x01 because F is a hex digit and would otherwise be
    // read as part of the escape.
    const char* line;
    std::vector<JamSubfieldSeen> subfields;
    uint32_t msgIdCrc;
    uint32_t replyIdCrc;
  } cases[] = {
      {"\x01MSGID: 2:240/5 1a2b3c4d", {{kSfMsgId, "2:240/5 1a2b3c4d"}},
       NameCrc("2:240/5 1a2b3c4d"), kNoCrc},
      {"MSGID: 2:240/5 1A2B", {{kSfMsgId, "2:240/5 1A2B"}}, NameCrc("2:240/5 1a2b"), kNoCrc},
      {"\x01REPLY: 2:240/5 1a2b", {{kSfReplyId, "2:240/5 1a2b"}}, kNoCrc, NameCrc("2:240/5 1a2b")},
      {"\x01REPLY:2:240/5 1a2b", {{kSfReplyId, "2:240/5 1a2b"}}, kNoCrc, NameCrc("2:240/5 1a2b")},
      {"\x01PID: Varnel 0.35  ", {{kSfPid, "Varnel 0.35"}}, kNoCrc, kNoCrc},
      {"\x01PID: " "0123456789012345678901234567890123456789XYZ",
       {{kSfPid, "0123456789012345678901234567890123456789"}}, kNoCrc, kNoCrc},
      {"\x01INTL 2:2411/8 2:240/5", {}, kNoCrc, kNoCrc},
      {"\x01TOPT 1", {}, kNoCrc, kNoCrc},
      {"\x01" "FMPT 1", {}, kNoCrc, kNoCrc},
      {"\x01PATH: 240/5 2411/8", {{kSfPath, "240/5 2411/8"}}, kNoCrc, kNoCrc},
      {"\x01TZUTC: 0100 ", {{kSfKludge, "TZUTC: 0100"}}, kNoCrc, kNoCrc},
      {"\x01" "msgid: lower case is no keyword", {{kSfKludge, "msgid: lower case is no keyword"}},
       kNoCrc, kNoCrc},
  };
  TestDir dir;
  auto base = NewBase(dir.File("area"));
  ASSERT_NE(base, nullptr);
  for (const Case& c : cases) {
    base->PutMailType(MailTypeEcho);
    // No names, subject or addresses are set, so the control line alone may produce a subfield;
    // one left over from the previous row would show up in the comparison.
    base->StartNewMessage();
    base->AppendKludge(c.line);
    base->AppendLine("text");
    ASSERT_EQ(base->SaveMessage(), 0);
  }
  base->CloseBase();
  const std::vector<uint8_t> jhr = ReadWholeFile(dir.File("area.jhr"));
  const std::vector<uint8_t> jdx = ReadWholeFile(dir.File("area.jdx"));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].line);
    const size_t h = GetU32At(jdx, i * 8 + 4);
    EXPECT_EQ(SubfieldsAt(jhr, h), cases[i].subfields);
    EXPECT_EQ(GetU32At(jhr, h + kMhMsgIdCrc), cases[i].msgIdCrc);
    EXPECT_EQ(GetU32At(jhr, h + kMhReplyIdCrc), cases[i].replyIdCrc);
  }
}

TEST(JamSaveTest, ManySubfieldsAreAllWrittenAndReadBackInOrder) {
  TestDir dir;
  auto base = NewBase(dir.File("area"));
  ASSERT_NE(base, nullptr);
  Compose(*base, MailTypeEcho, "Body\r");
  base->AppendKludge("\x01MSGID: 2:240/5 00000001");
  std::vector<std::string> expected = {"\x01MSGID: 2:240/5 00000001"};
  for (int i = 0; i < 100; ++i) {
    const std::string line = "X-LONG-" + std::to_string(i) + ": " + std::string(70, 'v');
    // With its head such a subfield takes 88 or 89 bytes, 8890 for the hundred. SaveMessage writes
    // the composed control lines before the names and addresses, so a reader has to get through
    // all of them to reach the recipient.
    base->AppendKludge("\x01" + line);
    expected.push_back("\x01" + line);
  }
  // The body was appended before the control lines, yet it is read back behind them, because they
  // are stored apart from the text.
  expected.push_back("Body");
  ASSERT_EQ(base->SaveMessage(), 0);
  base->SeekFrom(1);
  base->ReadHeader();
  EXPECT_EQ(base->GetToName(), "Otto Normal");  // written behind 8 kB of control lines
  FidoAddress orig;
  base->GetOrigAddr(orig);
  EXPECT_EQ(orig, (FidoAddress{2, 240, 5, 0}));
  // A width of 200 keeps these lines, at most 82 characters long, from being wrapped.
  EXPECT_EQ(TextLines(*base, 200), expected);
}

TEST(JamSaveTest, FileRequestSubjectAndFieldSizes) {
  TestDir dir;
  auto base = NewBase(dir.File("area"));
  ASSERT_NE(base, nullptr);
  Compose(*base, MailTypeNet, "");
  // The flag makes SaveMessage store the subject under the requested-file id. GetSubject has to
  // return it all the same, as checked below.
  base->PutFileRequestFlag(true);
  base->PutSubject("FILES.ZIP");
  ASSERT_EQ(base->SaveMessage(), 0);
  Compose(*base, MailTypeNet, "");
  base->PutFileAttachFlag(true);
  base->PutSubject("ATTACH.ZIP");
  base->PutToName(std::string(70, 'n'));
  base->PutFromName(std::string(70, 'f'));
  // Replaces the subject set above. The 110 characters are cut to 100, which leaves 50 of each
  // letter, and both names are cut from 70 to 65.
  base->PutSubject(std::string(50, 's') + std::string(60, 't'));
  ASSERT_EQ(base->SaveMessage(), 0);

  base->SeekFrom(1);
  base->ReadHeader();
  EXPECT_EQ(base->GetSubject(), "FILES.ZIP");
  base->SeekFrom(2);
  base->ReadHeader();
  EXPECT_EQ(base->GetToName(), std::string(65, 'n'));
  EXPECT_EQ(base->GetFromName(), std::string(65, 'f'));
  EXPECT_EQ(base->GetSubject(), std::string(50, 's') + std::string(50, 't'));
  base->CloseBase();

  const std::vector<uint8_t> jhr = ReadWholeFile(dir.File("area.jhr"));
  const std::vector<uint8_t> jdx = ReadWholeFile(dir.File("area.jdx"));
  std::vector<JamSubfieldSeen> first = SubfieldsAt(jhr, GetU32At(jdx, 4));
  ASSERT_GE(first.size(), 3u);
  EXPECT_EQ(first[2], (JamSubfieldSeen{kSfRequestedFile, "FILES.ZIP"}));
  // The second index record starts at byte 8, so its header offset is at 12.
  std::vector<JamSubfieldSeen> second = SubfieldsAt(jhr, GetU32At(jdx, 12));
  ASSERT_GE(second.size(), 3u);
  EXPECT_EQ(second[0].Data.size(), 65u);
  // An attached file, unlike a requested one, leaves the subject under its ordinary id.
  EXPECT_EQ(second[2].Id, kSfSubject);
}

TEST(JamSaveTest, RoundTripThroughTheSlots) {
  TestDir dir;
  auto base = NewBase(dir.File("area"));
  ASSERT_NE(base, nullptr);
  // This PID line comes in as text and stays in the text; the MSGID given to AppendKludge becomes
  // a subfield. On reading, the subfield therefore comes first.
  Compose(*base, MailTypeEcho, "\x01PID: im Text\rZeile 1\rZeile 2\r");
  base->AppendKludge("\x01MSGID: 2:240/5 abcd");
  base->PutLocalFlag(true);
  ASSERT_EQ(base->SaveMessage(), 0);
  base->CloseBase();

  auto again = OpenJam(dir.File("area"));
  ASSERT_NE(again, nullptr);
  again->SeekFrom(0);
  ASSERT_TRUE(again->Found());
  again->ReadHeader();
  EXPECT_EQ(again->GetMsgNumber(), 1);
  EXPECT_EQ(again->GetFromName(), "Hans Meier");
  EXPECT_EQ(again->GetToName(), "Otto Normal");
  EXPECT_EQ(again->GetSubject(), "Betreff");
  // The date set as month-day-year with dashes is returned as day.month.year with dots.
  EXPECT_EQ(again->GetDateText(), "07.03.96");
  EXPECT_EQ(again->GetTimeText(), "10:05");
  FidoAddress orig, dest;
  again->GetOrigAddr(orig);
  again->GetDestAddr(dest);
  EXPECT_EQ(orig, (FidoAddress{2, 240, 5, 0}));
  EXPECT_EQ(dest, (FidoAddress{2, 2411, 8, 1}));
  EXPECT_TRUE(again->GetLocalFlag());
  EXPECT_FALSE(again->GetPrivateFlag());
  EXPECT_EQ(TextLines(*again, 79), (std::vector<std::string>{"\x01MSGID: 2:240/5 abcd",
                                                             "\x01PID: im Text", "Zeile 1",
                                                             "Zeile 2"}));
  EXPECT_EQ(again->CountMessages(), 1);
}

TEST(JamSaveTest, NumbersFollowTheIndexOfAnExistingBase) {
  TestDir dir;
  JamFixture f;
  // Three index records starting at number 100 cover 100 to 102, so the new message must become
  // 103. The deleted one still counts, since numbers come from the position in the index.
  f.BaseMsgNum = 100;
  f.ModCounter = 41;
  for (int i = 0; i < 3; ++i) f.Messages.push_back(PlainMessage("a", "b", "c", "text\r"));
  f.Messages[1].DeletedInIndex = true;
  JamFixtureFiles files = f.Build();
  // The names on disk are in mixed and upper case while the base is opened as "echo". The save has
  // to use these files and not create lower-case ones beside them, which the file list below
  // confirms.
  WriteWholeFile(dir.File("Echo.JHR"), files.Header);
  WriteWholeFile(dir.File("Echo.JDT"), files.Text);
  WriteWholeFile(dir.File("Echo.JDX"), files.Index);
  WriteWholeFile(dir.File("Echo.JLR"), files.LastRead);
  auto base = OpenJam(dir.File("echo"));
  ASSERT_NE(base, nullptr);
  Compose(*base, MailTypeEcho, "neu\r");
  ASSERT_EQ(base->SaveMessage(), 0);
  EXPECT_EQ(base->GetMsgNumber(), 103);
  base->CloseBase();
  EXPECT_EQ(FileNames(dir.Path()),
            (std::vector<std::string>{"Echo.JDT", "Echo.JDX", "Echo.JHR", "Echo.JLR"}));
  const std::vector<uint8_t> jhr = ReadWholeFile(dir.File("Echo.JHR"));
  const std::vector<uint8_t> jdx = ReadWholeFile(dir.File("Echo.JDX"));
  ASSERT_EQ(jdx.size(), 32u);
  // The fourth index record starts at byte 24 and its offset field at 28; the new header begins
  // where the header file used to end.
  EXPECT_EQ(GetU32At(jdx, 28), files.Header.size());
  EXPECT_EQ(GetU32At(jhr, files.Header.size() + kMhMsgNum), 103u);
  EXPECT_EQ(GetU32At(jhr, files.Header.size() + kMhTextOffset), files.Text.size());
  EXPECT_EQ(GetU32At(jhr, kBhActiveMsgs), 3u);
  EXPECT_EQ(GetU32At(jhr, kBhModCounter), 42u);
}

TEST(JamDeleteTest, DeletingChangesOnlyTheDeletedBitAndTheIndexRecord) {
  TestDir dir;
  JamFixture f;
  for (int i = 0; i < 4; ++i) {
    JamFixtureMessage m = PlainMessage("a", "b", "c", "text " + std::to_string(i));
    m.Attributes = kAttrLocal | kAttrTypeEcho;
    m.Subfields.push_back({kSfMsgId, "2:240/5 " + std::to_string(i)});
    f.Messages.push_back(m);
  }
  f.ModCounter = 9;
  f.Write(dir.File("b"));
  const JamFixtureFiles before = f.Build();

  auto base = OpenJam(dir.File("b"));
  ASSERT_NE(base, nullptr);
  base->SeekFrom(3);
  ASSERT_EQ(base->DeleteMessage(), 0);
  EXPECT_EQ(base->CountMessages(), 3);
  // Deletion keeps the index record in place, so the highest number stays 4 although only three
  // messages are left.
  EXPECT_EQ(base->GetHighMsgNumber(), 4);

  std::vector<uint8_t> jhr = ReadWholeFile(dir.File("b.jhr"));
  std::vector<uint8_t> expectedHeader = before.Header;
  // Message 3 has index record 2, whose header offset is at 2 * 8 + 4 = 20.
  const size_t h = GetU32At(before.Index, 2 * 8 + 4);
  PutU32(expectedHeader.data() + h + kMhAttributes, kAttrLocal | kAttrTypeEcho | kAttrDeleted);
  PutU32(expectedHeader.data() + kBhActiveMsgs, 3);
  PutU32(expectedHeader.data() + kBhModCounter, 10);
  EXPECT_EQ(jhr, expectedHeader);
  std::vector<uint8_t> expectedIndex = before.Index;
  // Bytes 16 to 23 are the whole record of message 3: both the CRC and the header offset are set
  // to the deleted value.
  PutU32(expectedIndex.data() + 16, 0xFFFFFFFF);
  PutU32(expectedIndex.data() + 20, 0xFFFFFFFF);
  EXPECT_EQ(ReadWholeFile(dir.File("b.jdx")), expectedIndex);
  EXPECT_EQ(ReadWholeFile(dir.File("b.jdt")), before.Text);

  // A second delete of the same message changes nothing.
  EXPECT_EQ(base->DeleteMessage(), 0);
  // The index record already marks the message as deleted, so DeleteMessage returns 0 without
  // touching the header; otherwise the active count would drop a second time.
  EXPECT_EQ(ReadWholeFile(dir.File("b.jhr")), expectedHeader);
  EXPECT_EQ(ReadWholeFile(dir.File("b.jdx")), expectedIndex);
  EXPECT_EQ(base->CountMessages(), 3);

  base->SeekFrom(2);
  base->SeekNext();
  EXPECT_EQ(base->GetMsgNumber(), 4);
  base->SeekFrom(5);
  EXPECT_EQ(base->DeleteMessage(), 2);  // no current message
  EXPECT_EQ(ReadWholeFile(dir.File("b.jhr")), expectedHeader);
}

TEST(JamDeleteTest, AHeaderMarkedDeletedGetsItsIndexRecordWithoutRecounting) {
  TestDir dir;
  JamFixture f;
  for (int i = 0; i < 2; ++i) f.Messages.push_back(PlainMessage("a", "b", "c", "t"));
  f.Messages[1].Attributes = kAttrDeleted;  // a deletion that stopped half-way
  // The half-done deletion had already lowered the count, so finishing it must leave the count at
  // 1.
  f.ActiveMsgs = 1;
  f.Write(dir.File("b"));
  auto base = OpenJam(dir.File("b"));
  ASSERT_NE(base, nullptr);
  base->PutMsgPosition(2);  // seeks pass over it: its header says deleted
  // The deleted bit is already in the header, so DeleteMessage skips the header and the counters
  // and writes the index record alone.
  EXPECT_EQ(base->DeleteMessage(), 0);
  EXPECT_EQ(base->CountMessages(), 1);
  const std::vector<uint8_t> jdx = ReadWholeFile(dir.File("b.jdx"));
  EXPECT_EQ(GetU32At(jdx, 8), 0xFFFFFFFFu);
  EXPECT_EQ(WalkNumbers(*base), std::vector<int32_t>{1});
}

TEST(JamRewriteHeaderTest, WritesTheFixedHeaderOverTheMessageItWasReadFrom) {
  TestDir dir;
  JamFixture f;
  for (int i = 0; i < 3; ++i) f.Messages.push_back(PlainMessage("a", "b", "c", "t"));
  f.Write(dir.File("b"));
  const JamFixtureFiles before = f.Build();
  auto base = OpenJam(dir.File("b"));
  ASSERT_NE(base, nullptr);
  base->SeekFrom(2);
  base->ReadHeader();
  base->PutReceivedFlag(true);
  // This flag has no bit in the format, so the received bit alone may appear in the attributes.
  base->PutIsReceiptFlag(true);
  base->RewriteHeader();
  std::vector<uint8_t> expected = before.Header;
  const size_t h = GetU32At(before.Index, 8 + 4);
  PutU32(expected.data() + h + kMhAttributes, kAttrReceived);
  // The whole file is compared: RewriteHeader writes the fixed part only, and neither the
  // subfields nor the counters of the base may change.
  EXPECT_EQ(ReadWholeFile(dir.File("b.jhr")), expected);

  // Moved on without reading, or composing: the header in memory is not
  // the current message's and is not written over it.
  base->SeekNext();
  // The header in memory belongs to message 2 while the current one is 3. RewriteHeader compares
  // the two numbers and writes nothing.
  base->RewriteHeader();
  base->StartNewMessage();
  base->RewriteHeader();
  base->SeekFrom(1);
  base->RewriteHeader();
  EXPECT_EQ(ReadWholeFile(dir.File("b.jhr")), expected);
}

TEST(JamSaveTest, AMessageWithoutRecipientStaysVisible) {
  TestDir dir;
  JamFixture f;
  f.Messages.push_back(PlainMessage("a", "b", "deleted by CRC only", "t"));
  // This message carries the CRC value of a deleted index record, but its header offset is still
  // valid; what hides it is the deleted bit in its header.
  f.Messages.back().ToCrc = 0xFFFFFFFF;
  f.Messages.back().Attributes = kAttrDeleted;
  f.Write(dir.File("b"));
  auto base = OpenJam(dir.File("b"));
  ASSERT_NE(base, nullptr);
  EXPECT_TRUE(WalkNumbers(*base).empty());

  base->StartNewMessage();
  base->PutSubject("an die Allgemeinheit");
  // No recipient is set, so the new index record gets the same CRC value as the deleted one before
  // it. The CRC alone must therefore not make a message count as deleted.
  base->AppendLine("text");
  ASSERT_EQ(base->SaveMessage(), 0);
  EXPECT_EQ(GetU32At(ReadWholeFile(dir.File("b.jdx")), 8), NameCrc(""));  // 0xFFFFFFFF
  EXPECT_EQ(WalkNumbers(*base), std::vector<int32_t>{2});
  // Message 1 is passed over, so the seek lands on 2.
  base->SeekFrom(1);
  base->ReadHeader();
  EXPECT_EQ(base->GetSubject(), "an die Allgemeinheit");
  base->FindPersonalFirst("", "");
  EXPECT_FALSE(base->PersonalFound());  // no recipient is nobody's mail
  base->SeekFrom(2);
  // Deleting it also overwrites the header offset in the index record, the part that had still set
  // it apart from a deleted one.
  ASSERT_EQ(base->DeleteMessage(), 0);
  EXPECT_TRUE(WalkNumbers(*base).empty());
}

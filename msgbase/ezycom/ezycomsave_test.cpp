// Composing and saving: the bytes of header and text, the packed date, the
// three index files, rewriting and deleting.
#include <gtest/gtest.h>

#include <filesystem>

#include "msgbase/core/bytes.h"
#include "msgbase/ezycom/ezycomfixture.h"
#include "msgbase/ezycom/ezycommsgbase.h"

namespace {

// Runs each test on area 7 with a base opened after the index files are made. Most checks read the
// files back as raw bytes at fixed offsets instead of asking the base, so a mistake shared by its
// writing and reading code would still show.
class EzycomSaveTest : public ::testing::Test {
 protected:
  // A fatal assertion here keeps the test body from running, so the tests can use base without
  // checking it for null.
  void SetUp() override {
    dir.MakeIndexFiles();
    base = dir.Open();
    ASSERT_NE(base, nullptr);
  }
  std::vector<uint8_t> Headers() const { return ReadWholeFile(dir.HeaderPath()); }
  // Message numbers start at 1 and a record takes 186 bytes, so message 2 is parsed from offset
  // 186. The file is read again on each call and shows what is on disk at that moment.
  EzyTestHeader Header(int number) const { return EzyTestParse(Headers(), (number - 1) * 186u); }
  std::string TextBytes() const {
    std::vector<uint8_t> t = ReadWholeFile(dir.TextPath());
    return std::string(t.begin(), t.end());
  }
  // The count file holds one 16-bit word per area, with areas counted from 1: the word of area 7
  // starts at byte 12.
  uint16_t CountWord(int area) const {
    return GetU16At(ReadWholeFile(dir.BaseFile("MsgCount.Bbs")), 2u * (area - 1));
  }

  // Members are destroyed in reverse order, so base goes first, while dir still exists. Swapping
  // the two declarations would turn that round.
  EzyTestBase dir{7};
  std::unique_ptr<TEzycomMsgBase> base;
};

}  // namespace

TEST_F(EzycomSaveTest, FirstMessageStartsAtZeroAndCountsItsClosingZero) {
  base->PutMailType(MailTypeLocal);
  base->StartNewMessage();
  base->PutFromName("Sysop");
  base->PutToName("Joe User");
  base->PutSubject("Hi");
  base->PutOrigAddr({2, 240, 5, 0});
  base->PutDestAddr({2, 240, 6, 3});
  base->PutReplyTo(0x12345);  // the low 16 bits are kept
  base->PutReplyNext(9);
  base->PutCost(3);
  base->PutDateText("12-31-95");
  base->PutTimeText("23:59");
  base->AppendLine("Hello");
  base->AppendText("World");  // no CR at the end: one is added
  base->PutLocalFlag(true);
  ASSERT_EQ(base->SaveMessage(), 0);
  EXPECT_EQ(base->GetMsgNumber(), 1);
  EXPECT_TRUE(base->Found());

  // "Hello" with its CR takes 6 bytes, "World" with the added CR 6 more, and the closing zero
  // makes 13. The length must be given, since a string built from the bare literal would stop
  // before that zero.
  EXPECT_EQ(TextBytes(), std::string("Hello\rWorld\r\0", 13));
  ASSERT_EQ(Headers().size(), 186u);
  EzyTestHeader h = Header(1);
  EXPECT_EQ(h.Start, 0);
  EXPECT_EQ(h.Length, 13);
  EXPECT_EQ(h.To, "Joe User");
  EXPECT_EQ(h.From, "Sysop");
  EXPECT_EQ(h.Subject, "Hi");
  EXPECT_EQ(h.Orig, (FidoAddress{2, 240, 5, 0}));
  EXPECT_EQ(h.Dest, (FidoAddress{2, 240, 6, 3}));
  EXPECT_EQ(h.ReplyTo, 0x2345);
  EXPECT_EQ(h.ReplyNext, 9);
  EXPECT_EQ(h.Cost, 3);
  EXPECT_EQ(h.MsgAttr, 0x40);
  EXPECT_EQ(h.NetAttr, 0);
  std::vector<uint8_t> raw = Headers();
  EXPECT_EQ(raw[32], 0);
  // The save packs the date once and stores the same value twice, at bytes 33 and 37.
  EXPECT_EQ(GetU32(&raw[33]), EzyTestPacked(1995, 12, 31, 23, 59, 0));
  EXPECT_EQ(GetU32(&raw[37]), GetU32(&raw[33]));

  // The second one follows the first in the text file.
  ASSERT_EQ(EzyTestSave(*base, MailTypeLocal, "All", "Line\r"), 0);
  EXPECT_EQ(base->GetMsgNumber(), 2);
  // The start is the size of the text file before the save, here the 13 bytes of message 1.
  EXPECT_EQ(Header(2).Start, 13);
  EXPECT_EQ(Header(2).Length, 6);  // "Line\r" and the zero: no second CR
  EXPECT_EQ(TextBytes().substr(13), std::string("Line\r\0", 6));
}

// Two-digit years split at 80: "79" becomes 2079 and "80" becomes 1980. Both sides of the split
// are among the cases, and each must also read back as the text that went in.
TEST_F(EzycomSaveTest, DateAndTimeTextsArePackedWithTheYearRule) {
  struct Case {
    const char* date;
    const char* time;
    uint32_t packed;
  };
  const Case cases[] = {
      {"12-31-95", "23:59", EzyTestPacked(1995, 12, 31, 23, 59)},
      {"01-02-03", "00:00", EzyTestPacked(2003, 1, 2, 0, 0)},
      {"06-15-79", "12:30", EzyTestPacked(2079, 6, 15, 12, 30)},
      {"06-15-80", "07:05", EzyTestPacked(1980, 6, 15, 7, 5)},
  };
  for (const Case& c : cases) {
    base->StartNewMessage();
    base->PutDateText(c.date);
    base->PutTimeText(c.time);
    ASSERT_EQ(base->SaveMessage(), 0);
    base->ReadHeader();
    EXPECT_EQ(base->GetDateText(), c.date);
    EXPECT_EQ(base->GetTimeText(), c.time);
    std::vector<uint8_t> raw = Headers();
    // Each pass adds a message, so the record to check moves on by 186 bytes: the third case is
    // message 3, at offset 372.
    size_t off = (base->GetMsgNumber() - 1) * 186u;
    EXPECT_EQ(GetU32(&raw[off + 33]), c.packed) << c.date;
    EXPECT_EQ(GetU32(&raw[off + 37]), c.packed) << c.date;
  }
}

// The echo mark lands in a different attribute bit for echo mail and for net mail, and is not kept
// for local mail. The export flag is raised only where the mark was kept.
TEST_F(EzycomSaveTest, EchoMarkAndExportFlagFollowTheMailType) {
  struct Case {
    uint8_t mailType;
    bool echo;
    uint8_t msgAttr;
    uint8_t exportByte;
  };
  const Case cases[] = {
      {MailTypeEcho, true, 0x20, 1},
      {MailTypeNet, true, 0x02, 1},
      {MailTypeLocal, true, 0x00, 0},
      {MailTypeEcho, false, 0x00, 0},
  };
  for (const Case& c : cases) {
    // A save only ever writes a one into the export file and does not clear it. Without this reset
    // the flag raised by the first case would still stand when the local one is checked.
    WriteWholeFile(dir.BaseFile("MsgExprt.Bbs"), std::vector<uint8_t>(1024, 0));
    ASSERT_EQ(EzyTestSave(*base, c.mailType, "All", "x", c.echo), 0);
    EXPECT_EQ(Header(base->GetMsgNumber()).MsgAttr, 0x40 | c.msgAttr) << int(c.mailType);
    std::vector<uint8_t> exprt = ReadWholeFile(dir.BaseFile("MsgExprt.Bbs"));
    std::vector<uint8_t> expected(1024, 0);
    // Export flags take one byte per area, so area 7 owns byte 6. Comparing all 1024 bytes also
    // shows that no other area was flagged.
    expected[6] = c.exportByte;
    EXPECT_EQ(exprt, expected) << int(c.mailType) << " " << c.echo;
  }
}

TEST_F(EzycomSaveTest, RecipientIndexGetsAnEntryUnlessReceived) {
  ASSERT_EQ(EzyTestSave(*base, MailTypeLocal, "Joe User", "a"), 0);
  ASSERT_EQ(EzyTestSave(*base, MailTypeLocal, "Joe User", "b", false, /*received=*/true), 0);
  ASSERT_EQ(EzyTestSave(*base, MailTypeLocal, "sysop", "c"), 0);
  std::vector<uint8_t> fast = ReadWholeFile(dir.BaseFile("MsgFast.Bbs"));
  // An entry takes 8 bytes: the name CRC, the area at byte 4 and the message number at byte 6.
  // Three saves give two entries, because the received message is left out, so the second entry
  // names message 3.
  ASSERT_EQ(fast.size(), 16u);
  EXPECT_EQ(GetU32(&fast[0]), 0x94D5AB19u);  // CRC of "JOE USER"
  EXPECT_EQ(GetU16(&fast[4]), 7);
  EXPECT_EQ(GetU16(&fast[6]), 1);
  // The name was saved as "sysop", so this holds only if the CRC ignores case.
  EXPECT_EQ(GetU32(&fast[8]), ezycom::NameCrc("SYSOP"));
  EXPECT_EQ(GetU16(&fast[14]), 3);
}

// The recipient index and the export flags are not made by a save; the
// count file holds the writers' lock, so a save makes it where it is gone.
TEST_F(EzycomSaveTest, MissingIndexFilesAreNotCreatedButTheCountFileIs) {
  std::filesystem::remove(dir.BaseFile("MsgFast.Bbs"));
  std::filesystem::remove(dir.BaseFile("MsgExprt.Bbs"));
  std::filesystem::remove(dir.BaseFile("MsgCount.Bbs"));
  ASSERT_EQ(EzyTestSave(*base, MailTypeEcho, "Joe", "x", true), 0);
  EXPECT_FALSE(PathExists(dir.BaseFile("MsgFast.Bbs")));
  EXPECT_FALSE(PathExists(dir.BaseFile("MsgExprt.Bbs")));
  EXPECT_EQ(ReadWholeFile(dir.BaseFile("MsgCount.Bbs")).size(), 2048u);
  EXPECT_EQ(CountWord(7), 1);
  EXPECT_EQ(base->CountMessages(), 1);
}

// The count goes 65534, 65535, 0, 1, because the sum is cut to 16 bits before it is written.
// Deleting marks the header record and does not touch the count file.
TEST_F(EzycomSaveTest, EverySaveRaisesTheAreaCountAndDeletingKeepsIt) {
  std::vector<uint8_t> count(2048, 0);
  PutU16(&count[2 * 6], 65534);  // area 7
  PutU16(&count[2 * 7], 500);    // area 8, not ours
  WriteWholeFile(dir.BaseFile("MsgCount.Bbs"), count);
  ASSERT_EQ(EzyTestSave(*base, MailTypeLocal, "A", "1"), 0);
  EXPECT_EQ(CountWord(7), 65535);
  ASSERT_EQ(EzyTestSave(*base, MailTypeLocal, "A", "2"), 0);
  EXPECT_EQ(CountWord(7), 0);  // a 16-bit counter
  ASSERT_EQ(EzyTestSave(*base, MailTypeLocal, "A", "3"), 0);
  EXPECT_EQ(CountWord(7), 1);
  base->SeekFrom(2);
  EXPECT_EQ(base->DeleteMessage(), 0);
  EXPECT_EQ(CountWord(7), 1);
  EXPECT_EQ(CountWord(8), 500);

  // A short count file reads as zero for the area and grows.
  WriteWholeFile(dir.BaseFile("MsgCount.Bbs"), std::vector<uint8_t>(4, 0));
  // Four bytes cover only areas 1 and 2. The read for area 7 at byte 12 gets no record, so the
  // count starts from zero and the write extends the file.
  ASSERT_EQ(EzyTestSave(*base, MailTypeLocal, "A", "4"), 0);
  EXPECT_EQ(CountWord(7), 1);
}

TEST_F(EzycomSaveTest, NamesAndSubjectAreCutToTheirFields) {
  base->StartNewMessage();
  base->PutToName(std::string(50, 't'));
  // One character over the limit of 35, the smallest length that must be cut.
  base->PutFromName(std::string(36, 'f'));
  base->PutSubject(std::string(100, 's'));
  ASSERT_EQ(base->SaveMessage(), 0);
  EzyTestHeader h = Header(1);
  EXPECT_EQ(h.To, std::string(35, 't'));
  EXPECT_EQ(h.From, std::string(35, 'f'));
  EXPECT_EQ(h.Subject, std::string(72, 's'));
}

TEST_F(EzycomSaveTest, SavedMessagesReadBackInANewObject) {
  std::string text;
  // The lines come to 31890 bytes: 3000 times 7 for the word, blank and CR, plus 10890 digits.
  for (int i = 0; i < 3000; ++i)
    text += "Zeile " + std::to_string(i) + "\r";  // far above 16000 bytes
  base->PutMailType(MailTypeNet);
  base->StartNewMessage();
  base->PutToName("Joe User");
  base->PutFromName("Sysop");
  base->PutSubject("Long");
  base->PutOrigAddr({2, 240, 5, 0});
  base->PutDestAddr({1, 2, 3, 4});
  base->PutDateText("03-07-96");
  base->PutTimeText("09:05");
  const std::string kludge = "\x01INTL 1:2/3 2:240/5";
  base->AppendKludge(kludge);
  base->AppendText(text);
  base->PutPrivateFlag(true);
  base->PutCrashFlag(true);
  base->PutKillSentFlag(true);
  base->PutFileAttachFlag(true);
  base->PutAuditReqFlag(true);
  base->PutEcho(true);
  ASSERT_EQ(base->SaveMessage(), 0);
  base->CloseBase();

  auto again = dir.Open();
  ASSERT_NE(again, nullptr);
  again->PutMailType(MailTypeNet);
  EXPECT_EQ(again->SeekLast(), 1);
  again->ReadHeader();
  EXPECT_EQ(again->GetToName(), "Joe User");
  EXPECT_EQ(again->GetFromName(), "Sysop");
  EXPECT_EQ(again->GetSubject(), "Long");
  FidoAddress a;
  again->GetDestAddr(a);
  EXPECT_EQ(a, (FidoAddress{1, 2, 3, 4}));
  EXPECT_EQ(again->GetDateText(), "03-07-96");
  EXPECT_EQ(again->GetTimeText(), "09:05");
  EXPECT_TRUE(again->GetPrivateFlag());
  EXPECT_TRUE(again->GetCrashFlag());
  EXPECT_TRUE(again->GetKillSentFlag());
  EXPECT_TRUE(again->GetFileAttachFlag());
  EXPECT_TRUE(again->GetEchoedFlag());
  // This flag was set before the save but must not come back, unlike the others set there.
  EXPECT_FALSE(again->GetAuditReqFlag());
  EXPECT_FALSE(again->GetSentFlag());
  EXPECT_FALSE(again->GetLocalFlag());
  std::string lines = EzyTestText(*again);
  EXPECT_EQ(lines.substr(0, kludge.size() + 9), kludge + "\nZeile 0\n");
  EXPECT_NE(lines.find("\nZeile 2999"), std::string::npos);
  // The kludge line counts its own CR. The text already ends with one, so the save adds just the
  // closing zero.
  EXPECT_EQ(Header(1).Length, static_cast<int32_t>(kludge.size() + 1 + text.size() + 1));
}

// Starting a message clears the number of the header held in memory but leaves the cursor on
// message 1. Only a successful save moves the cursor, to the record it appended.
TEST_F(EzycomSaveTest, ComposingKeepsTheCursorUntilTheSave) {
  ASSERT_EQ(EzyTestSave(*base, MailTypeLocal, "A", "1"), 0);
  ASSERT_EQ(EzyTestSave(*base, MailTypeLocal, "B", "2"), 0);
  base->SeekFrom(1);
  base->ReadHeader();
  base->StartNewMessage();
  base->PutToName("C");
  EXPECT_EQ(base->GetMsgNumber(), 1);
  base->RewriteHeader();  // the header is the new message's: nothing written
  EXPECT_EQ(Header(1).To, "A");
  ASSERT_EQ(base->SaveMessage(), 0);
  EXPECT_EQ(base->GetMsgNumber(), 3);
  EXPECT_EQ(Header(3).To, "C");
}

TEST_F(EzycomSaveTest, RewriteHeaderStoresAChangedAttributeOnly) {
  ASSERT_EQ(EzyTestSave(*base, MailTypeLocal, "A", "1"), 0);
  ASSERT_EQ(EzyTestSave(*base, MailTypeLocal, "B", "2"), 0);
  std::vector<uint8_t> before = Headers();
  base->SeekFrom(1);
  base->ReadHeader();
  base->PutReceivedFlag(true);
  base->PutSentFlag(true);
  base->RewriteHeader();
  std::vector<uint8_t> after = Headers();
  before[30] |= 0x10;
  before[31] |= 0x02;
  // Comparing the whole file shows that message 2 and the other bytes of message 1 were left
  // alone.
  EXPECT_EQ(after, before);

  // Moved on without reading: the header held is not that message's.
  base->SeekNext();
  // The header in memory belongs to message 1 while the cursor is on 2. The numbers differ, so the
  // rewrite returns without writing; otherwise message 2 would be overwritten with a copy of
  // message 1.
  base->RewriteHeader();
  EXPECT_EQ(Headers(), after);
}

// Covers both ways of deleting. Message 3 has its header in memory, which is changed and written
// back; for message 1 the record is read from disk, marked and written, and the header in memory
// stays as it is.
TEST_F(EzycomSaveTest, DeleteSetsOnlyTheDeletedBit) {
  for (int i = 1; i <= 4; ++i) ASSERT_EQ(EzyTestSave(*base, MailTypeEcho, "X", "t"), 0);
  std::vector<uint8_t> headers = Headers();
  std::string text = TextBytes();
  std::vector<uint8_t> fast = ReadWholeFile(dir.BaseFile("MsgFast.Bbs"));

  base->SeekFrom(3);
  base->ReadHeader();
  EXPECT_EQ(base->DeleteMessage(), 0);
  EXPECT_TRUE(base->GetDeletedFlag());
  // Only the cursor, no header read: the record on disk is marked.
  base->SeekFrom(1);
  EXPECT_EQ(base->DeleteMessage(), 0);

  headers[2 * 186 + 30] |= 0x01;
  headers[0 * 186 + 30] |= 0x01;
  EXPECT_EQ(Headers(), headers);
  EXPECT_EQ(TextBytes(), text);
  EXPECT_EQ(ReadWholeFile(dir.BaseFile("MsgFast.Bbs")), fast);

  // The deleted messages are passed over and no longer counted.
  base->SeekFrom(2);
  base->SeekNext();
  EXPECT_TRUE(base->Found());
  EXPECT_EQ(base->GetMsgNumber(), 4);
  EXPECT_EQ(base->CountMessages(), 2);
}

TEST_F(EzycomSaveTest, DeleteWithoutACurrentMessageChangesNothing) {
  for (int i = 1; i <= 2; ++i) ASSERT_EQ(EzyTestSave(*base, MailTypeLocal, "X", "t"), 0);
  std::vector<uint8_t> headers = Headers();
  base->SeekFrom(3);  // past the end
  EXPECT_FALSE(base->Found());
  EXPECT_NE(base->DeleteMessage(), 0);
  base->SeekFrom(1);
  base->SeekPrevious();
  // Stepping back from the first message leaves none found, so the delete is refused before it
  // reaches the file.
  EXPECT_NE(base->DeleteMessage(), 0);
  EXPECT_EQ(Headers(), headers);
}

// The delete must mark message 1 through its record on disk. Setting the bit in the header in
// memory would save the new message as already deleted.
TEST_F(EzycomSaveTest, DeleteWhileComposingKeepsTheNewMessage) {
  ASSERT_EQ(EzyTestSave(*base, MailTypeLocal, "A", "1"), 0);
  base->SeekFrom(1);
  base->StartNewMessage();
  base->PutToName("New");
  EXPECT_EQ(base->DeleteMessage(), 0);
  ASSERT_EQ(base->SaveMessage(), 0);
  EXPECT_EQ(Header(1).MsgAttr & 0x01, 0x01);
  EXPECT_EQ(Header(2).To, "New");
  EXPECT_EQ(Header(2).MsgAttr & 0x01, 0);
}

TEST_F(EzycomSaveTest, ATextFileNearTwoGibibytesIsNotOverrun) {
  ASSERT_EQ(EzyTestSave(*base, MailTypeLocal, "A", "1"), 0);
  base->CloseBase();
  std::filesystem::resize_file(dir.TextPath(), 0x7FFFFFF0);  // sparse
  base = dir.Open();
  ASSERT_NE(base, nullptr);
  std::vector<uint8_t> headers = Headers();
  // Only 15 bytes remain below the largest signed 32-bit offset, and the text needs 102 with its
  // CR and zero. The size is checked before anything is written, so neither file changes.
  EXPECT_EQ(EzyTestSave(*base, MailTypeLocal, "B", std::string(100, 'x')), EzycomErrTextFull);
  EXPECT_EQ(Headers(), headers);
  EXPECT_EQ(std::filesystem::file_size(dir.TextPath()), 0x7FFFFFF0u);
  std::filesystem::resize_file(dir.TextPath(), 8);
}

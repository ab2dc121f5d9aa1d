/*
 * Runs TJamMsgBase against real area files: a JamFixture describes the messages, is written into a
 * TestDir, and the base opened on it is asked for what the fixture put in. The checks go from
 * opening and seeking through header, text lines and last-read records to the personal search, and
 * end with a base of thousands of messages. Getters answer from the last ReadHeader, so the tests
 * first position, then read the header, and only then look at names or text. Numbers count from
 * the fixture's base number, while its message vector counts from 0.
 */
#include <gtest/gtest.h>

#include "msgbase/core/byteimage.h"
#include "msgbase/core/datetime.h"
#include "msgbase/core/msgbuilder.h"
#include "msgbase/core/testdir.h"
#include "msgbase/factory.h"
#include "msgbase/jam/jamfixture.h"
#include "msgbase/jam/jamlayout.h"
#include "msgbase/jam/jammsgbase.h"

namespace {

using namespace jam;

// Ten messages 1..10 with the numbers given deleted in the index.
JamFixture TenMessages(std::initializer_list<int> deleted, uint32_t baseMsgNum = 1) {
  JamFixture f;
  f.BaseMsgNum = baseMsgNum;
  for (int i = 0; i < 10; ++i) {
    // The sender's number is the vector index, so with base number 1 message 1 comes from "From
    // 0".
    f.Messages.push_back(PlainMessage("From " + std::to_string(i), "To", "S", "t\r"));
  }
  // The list holds message numbers, not indexes: 100 with base number 100 marks element 0. A
  // number below the base would wrap around and index far outside the vector.
  for (int n : deleted) f.Messages[static_cast<size_t>(n) - baseMsgNum].DeletedInIndex = true;
  return f;
}

// Seconds are fixed at 0; the texts checked with these times show hours and minutes at most.
UnixTime At(int y, int mo, int d, int h, int mi) {
  return DateTimeToUnix(DateTimeFields{static_cast<uint16_t>(y), static_cast<uint16_t>(mo),
                                       static_cast<uint16_t>(d), static_cast<uint16_t>(h),
                                       static_cast<uint16_t>(mi), 0});
}

}  // namespace

TEST(JamOpenTest, MissingOrShortFilesAreOpenErrors) {
  TestDir dir;
  const std::string path = dir.File("area");
  TJamMsgBase base;
  base.AssignPath(path);
  EXPECT_FALSE(base.BaseExists());
  EXPECT_EQ(base.OpenBase(), 2);

  TenMessages({}).Write(path);
  // With the index gone the area still counts as existing, yet it cannot be opened; the two
  // answers are independent.
  EraseFile(path + ".jdx");
  EXPECT_TRUE(base.BaseExists());
  EXPECT_EQ(base.OpenBase(), 2);

  TenMessages({}).Write(path);
  // All files are present now, but the header file holds 1000 zero bytes. The error must therefore
  // come from its contents and differ from the 2 of a missing file.
  WriteWholeFile(path + ".jhr", std::vector<uint8_t>(1000, 0));
  EXPECT_EQ(base.OpenBase(), JamErrBadBaseHeader);
}

TEST(JamOpenTest, FilesAreFoundInAnyLetterCase) {
  TestDir dir;
  JamFixtureFiles files = TenMessages({}).Build();
  // Four different spellings, none of them equal to the lower-case path that is opened below, so
  // each file has to be found by a search that ignores case.
  WriteWholeFile(dir.File("Area.JHR"), files.Header);
  WriteWholeFile(dir.File("Area.Jdt"), files.Text);
  WriteWholeFile(dir.File("AREA.jdx"), files.Index);
  WriteWholeFile(dir.File("area.JLR"), files.LastRead);
  auto base = OpenJam(dir.File("area"));
  ASSERT_NE(base, nullptr);
  EXPECT_TRUE(base->BaseExists());
  EXPECT_EQ(base->GetHighMsgNumber(), 10);
  EXPECT_EQ(base->CountMessages(), 10);
  base->PutLastRead(0, 4);
  EXPECT_EQ(base->GetLastRead(0), 4);
  EXPECT_FALSE(PathExists(dir.File("area.jlr")));  // the existing spelling was used
}

TEST(JamSeekTest, PositioningSkipsDeletedRecords) {
  TestDir dir;
  // walk lists the numbers a forward walk must visit; high is the highest number in the index,
  // which may itself be deleted. With 1 and 10 deleted the walk ends at 9 while high stays 10.
  struct Case {
    const char* name;
    JamFixture fixture;
    std::vector<int32_t> walk;
    int32_t high;
  } cases[] = {
      {"holes", TenMessages({3, 4}), {1, 2, 5, 6, 7, 8, 9, 10}, 10},
      {"first and last deleted", TenMessages({1, 10}), {2, 3, 4, 5, 6, 7, 8, 9}, 10},
      {"base number 100", TenMessages({100}, 100),
       {101, 102, 103, 104, 105, 106, 107, 108, 109}, 109},
      {"all deleted", TenMessages({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), {}, 10},
      {"empty", JamFixture{}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each round writes over the same area, so the base has to be opened anew to see the new
    // fixture.
    c.fixture.Write(dir.File("b"));
    auto base = OpenJam(dir.File("b"));
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->GetHighMsgNumber(), c.high);
    EXPECT_EQ(WalkNumbers(*base), c.walk);

    // Backwards from the top gives the same numbers in reverse.
    std::vector<int32_t> back;
    // One past the top, because SeekPrevious steps down before it looks. Starting at high itself
    // would miss the highest message.
    base->PutMsgPosition(c.high + 1);
    for (base->SeekPrevious(); base->Found(); base->SeekPrevious()) {
      back.push_back(base->GetMsgNumber());
    }
    EXPECT_EQ(back, std::vector<int32_t>(c.walk.rbegin(), c.walk.rend()));
    // SeekLast lands on the last living message, not on high: 9 when 10 is deleted, and 0 when
    // there is nothing to stand on.
    EXPECT_EQ(base->SeekLast(), c.walk.empty() ? 0 : c.walk.back());
    EXPECT_EQ(base->Found(), !c.walk.empty());
  }
}

TEST(JamSeekTest, SeekFromAndPreviousAroundHoles) {
  TestDir dir;
  TenMessages({3, 4, 10}).Write(dir.File("b"));
  auto base = OpenJam(dir.File("b"));
  ASSERT_NE(base, nullptr);
  // SeekFrom includes its own number and moves upwards from it: 3 and 4 are deleted, so it stops
  // at 5. SeekPrevious then passes the same hole down to 2.
  base->SeekFrom(3);
  EXPECT_EQ(base->GetMsgNumber(), 5);
  base->SeekPrevious();
  EXPECT_EQ(base->GetMsgNumber(), 2);
  // A number below the first message is no error; the seek starts at the first one.
  base->SeekFrom(0);
  EXPECT_EQ(base->GetMsgNumber(), 1);
  base->SeekFrom(1);
  EXPECT_EQ(base->GetMsgNumber(), 1);
  base->SeekPrevious();
  EXPECT_FALSE(base->Found());
  base->SeekFrom(9);
  base->SeekNext();  // 10 is deleted and the last
  EXPECT_FALSE(base->Found());
  // Without a message to stand on the number reads 0, so callers can test either this or Found.
  EXPECT_EQ(base->GetMsgNumber(), 0);
  base->SeekFrom(11);
  EXPECT_FALSE(base->Found());

  // A position set directly may stand on a deleted message; the getters
  // then see an empty header.
  base->PutMsgPosition(4);
  EXPECT_TRUE(base->Found());
  EXPECT_EQ(base->GetMsgPosition(), 4);
  // The load clears the old header fields before it looks the message up. If the lookup fails, the
  // name is empty rather than left over from the message read before.
  base->ReadHeader();
  EXPECT_EQ(base->GetFromName(), "");
  base->SeekNext();
  EXPECT_EQ(base->GetMsgNumber(), 5);
}

TEST(JamSeekTest, FarPositionsDoNotWalkForever) {
  TestDir dir;
  TenMessages({}).Write(dir.File("b"));
  auto base = OpenJam(dir.File("b"));
  ASSERT_NE(base, nullptr);
  // The extremes of the 32-bit position. A step must neither overflow nor count through some two
  // billion numbers one by one; it has to come back to the nearest end of the base, 10 from above
  // and 1 from below.
  base->PutMsgPosition(INT32_MAX);
  base->SeekPrevious();
  EXPECT_EQ(base->GetMsgNumber(), 10);
  base->PutMsgPosition(INT32_MIN);
  base->SeekNext();
  EXPECT_EQ(base->GetMsgNumber(), 1);
}

TEST(JamReadHeaderTest, SubfieldsBecomeNamesAddressesAndControlLines) {
  TestDir dir;
  JamFixture f;
  JamFixtureMessage m;
  m.Attributes = kAttrPrivate | kAttrCrash | kAttrTypeEcho;
  m.DateWritten = static_cast<uint32_t>(At(1996, 3, 7, 10, 5));
  m.ReplyTo = 7;
  m.FirstReply = 9;
  m.NextReply = 11;
  // Deliberately wider than 16 bits: GetCost keeps the low half, so 0x12345 comes back as 0x2345.
  m.Cost = 0x12345;
  // The kinds are mixed on purpose. Control lines must keep this stored order, SEEN-BY and PATH
  // must move behind the text although they stand in the middle, and the ids 10 and 1000 must
  // leave no trace.
  m.Subfields = {
      {kSfMsgId, "2:240/5 1a2b3c4d"},
      {kSfSenderName, std::string(80, 'a')},
      {kSfOrigAddress, "2:240/5.1@fidonet"},
      {kSfPid, "Varnel 0.35"},
      {10, "skipped"},
      {kSfReceiverName, "Hans Meier"},
      {kSfDestAddress, "2:2411/8"},
      {kSfSubject, "Betreff"},
      {kSfSeenBy, "240/5 2411/8"},
      {kSfKludge, "TZUTC: 0100"},
      {kSfReplyId, "2:2411/8 deadbeef"},
      {kSfTrace, "2:240/5 @20240101"},
      {kSfPath, "240/5"},
      {kSfFlags, "DIR"},
      {1000, "skipped too"},
  };
  m.Text = "Hallo\r";
  f.Messages.push_back(m);
  f.Write(dir.File("b"));
  auto base = OpenJam(dir.File("b"));
  ASSERT_NE(base, nullptr);
  base->SeekFrom(1);
  base->ReadHeader();
  // The 80 characters stored are cut to the longest name the reader takes, 65.
  EXPECT_EQ(base->GetFromName(), std::string(65, 'a'));
  EXPECT_EQ(base->GetToName(), "Hans Meier");
  EXPECT_EQ(base->GetSubject(), "Betreff");
  FidoAddress orig, dest;
  base->GetOrigAddr(orig);
  base->GetDestAddr(dest);
  // The domain after the @ is dropped, and an address without a point gets point 0.
  EXPECT_EQ(orig, (FidoAddress{2, 240, 5, 1}));
  EXPECT_EQ(dest, (FidoAddress{2, 2411, 8, 0}));
  EXPECT_EQ(base->GetDateText(), "07.03.96");
  EXPECT_EQ(base->GetTimeText(), "10:05");
  EXPECT_EQ(base->GetReplyTo(), 7);
  EXPECT_EQ(base->GetReplyNext(), 9);
  EXPECT_EQ(base->GetNextSeeAlso(), 11);
  EXPECT_EQ(base->GetCost(), 0x2345);
  EXPECT_EQ(base->GetMsgNumber(), 1);
  EXPECT_TRUE(base->GetPrivateFlag());
  EXPECT_TRUE(base->GetCrashFlag());
  EXPECT_FALSE(base->GetLocalFlag());
  EXPECT_TRUE(base->GetEchoedFlag());

  // A subfield with a fixed meaning gets its prefix from the reader, while the general kludge is
  // shown as stored; that is why TZUTC appears here without its own subfield id. The FLAGS literal
  // is split because F is a hex digit and would otherwise be taken into the \x01 escape.
  EXPECT_EQ(TextLines(*base, 79), (std::vector<std::string>{
                                      "\x01MSGID: 2:240/5 1a2b3c4d",
                                      "\x01PID: Varnel 0.35",
                                      "\x01TZUTC: 0100",
                                      "\x01REPLY: 2:2411/8 deadbeef",
                                      "\x01Via 2:240/5 @20240101",
                                      "\x01"
                                      "FLAGS: DIR",
                                      "Hallo",
                                      "SEEN-BY: 240/5 2411/8",  // after the text, as in a packet
                                      "\x01PATH: 240/5",
                                  }));
  // TextLines has read to the end, so the cursor must go back first. NextVisibleLine then passes
  // over the six control lines to the text.
  base->RewindText();
  EXPECT_EQ(base->NextVisibleLine(79), "Hallo");
}

TEST(JamReadHeaderTest, AttributeBitsAndTheirGetters) {
  TestDir dir;
  // Each case pairs one bit with the one getter that should see it. The lambdas capture nothing,
  // so they convert to plain function pointers.
  struct Case {
    uint32_t bit;
    bool (*getter)(TJamMsgBase&);
  } cases[] = {
      {kAttrLocal, [](TJamMsgBase& b) { return b.GetLocalFlag(); }},
      {kAttrPrivate, [](TJamMsgBase& b) { return b.GetPrivateFlag(); }},
      {kAttrReceived, [](TJamMsgBase& b) { return b.GetReceivedFlag(); }},
      {kAttrSent, [](TJamMsgBase& b) { return b.GetSentFlag(); }},
      {kAttrKillSent, [](TJamMsgBase& b) { return b.GetKillSentFlag(); }},
      {kAttrCrash, [](TJamMsgBase& b) { return b.GetCrashFlag(); }},
      {kAttrFileRequest, [](TJamMsgBase& b) { return b.GetFileRequestFlag(); }},
      {kAttrFileAttach, [](TJamMsgBase& b) { return b.GetFileAttachFlag(); }},
      {kAttrReceiptRequest, [](TJamMsgBase& b) { return b.GetReceiptReqFlag(); }},
      {kAttrConfirmRequest, [](TJamMsgBase& b) { return b.GetAuditReqFlag(); }},
      {kAttrDeleted, [](TJamMsgBase& b) { return b.GetDeletedFlag(); }},
  };
  JamFixture f;
  for (const Case& c : cases) {
    f.Messages.push_back(PlainMessage("a", "b", "c", ""));
    f.Messages.back().Attributes = c.bit;
  }
  f.Messages.push_back(PlainMessage("a", "b", "c", ""));
  // One more message behind the single-bit ones, with all 32 bits set, to show whether any bit at
  // all would turn on the receipt flag.
  f.Messages.back().Attributes = 0xFFFFFFFF;
  f.Write(dir.File("b"));
  auto base = OpenJam(dir.File("b"));
  ASSERT_NE(base, nullptr);
  // Positioned without seeking: a seek passes over the deleted ones.
  for (size_t i = 0; i < std::size(cases); ++i) {
    base->PutMsgPosition(static_cast<int32_t>(i + 1));
    base->ReadHeader();
    for (size_t j = 0; j < std::size(cases); ++j) {
      const bool set = cases[j].getter(*base);
      // Message i carries bit i alone, so of the 11 getters just the one with the same index may
      // answer true. This catches a getter that reads a neighbour's bit as well as one that reads
      // none.
      EXPECT_EQ(set, i == j) << "bit " << cases[i].bit << " getter " << j;
    }
    EXPECT_FALSE(base->GetIsReceiptFlag());
    // True although none of these messages sets kAttrTypeEcho, so the answer does not depend on
    // that bit.
    EXPECT_TRUE(base->GetEchoedFlag());
  }
  base->PutMsgPosition(static_cast<int32_t>(std::size(cases) + 1));
  base->ReadHeader();
  EXPECT_FALSE(base->GetIsReceiptFlag());  // no bit carries it
}

TEST(JamReadHeaderTest, FileSubfieldsGiveTheSubjectOnlyWithTheirAttribute) {
  TestDir dir;
  JamFixture f;
  struct Case {
    uint32_t attributes;
    uint16_t id;
    const char* subject;
  } cases[] = {
      {0, kSfAttachedFile, "Thema"},
      {kAttrFileAttach, kSfAttachedFile, "FILE.ZIP"},
      {kAttrFileAttach, kSfRequestedFile, "Thema"},
      {kAttrFileRequest, kSfRequestedFile, "FILE.ZIP"},
  };
  for (const Case& c : cases) {
    JamFixtureMessage m = PlainMessage("a", "b", "Thema", "");
    m.Attributes = c.attributes;
    // Appended after the ordinary subject. Subfields are taken in order and the later one
    // overwrites, so "FILE.ZIP" wins when the attribute fits; in the third case attribute and
    // subfield do not belong together and "Thema" stays.
    m.Subfields.push_back({c.id, "FILE.ZIP"});
    f.Messages.push_back(m);
  }
  f.Write(dir.File("b"));
  auto base = OpenJam(dir.File("b"));
  ASSERT_NE(base, nullptr);
  for (size_t i = 0; i < std::size(cases); ++i) {
    base->SeekFrom(static_cast<int32_t>(i + 1));
    base->ReadHeader();
    EXPECT_EQ(base->GetSubject(), cases[i].subject) << i;
  }
}

TEST(JamReadHeaderTest, DateAndTimeTextsOfTheFormat) {
  TestDir dir;
  JamFixture f;
  // Chosen for their edges: a one-digit hour, the last minute of a year, time zero, which must
  // still be shown as a date, and 2040, which no longer fits a signed 32-bit time and so needs the
  // field read as unsigned.
  for (UnixTime t : {At(1996, 3, 7, 9, 5), At(2024, 12, 31, 23, 59), At(1970, 1, 1, 0, 0),
                     At(2040, 6, 1, 12, 30)}) {
    f.Messages.push_back(PlainMessage("a", "b", "c", ""));
    f.Messages.back().DateWritten = static_cast<uint32_t>(t);
  }
  f.Write(dir.File("b"));
  auto base = OpenJam(dir.File("b"));
  ASSERT_NE(base, nullptr);
  // A one-digit hour is padded with a blank, not a zero, while day and month keep their zero.
  const std::pair<const char*, const char*> expected[] = {
      {"07.03.96", " 9:05"}, {"31.12.24", "23:59"}, {"01.01.70", " 0:00"}, {"01.06.40", "12:30"}};
  for (int i = 0; i < 4; ++i) {
    base->SeekFrom(i + 1);
    base->ReadHeader();
    EXPECT_EQ(base->GetDateText(), expected[i].first);
    EXPECT_EQ(base->GetTimeText(), expected[i].second);
  }
}

TEST(JamReadHeaderTest, LongAndManyControlLinesAreKept) {
  TestDir dir;
  JamFixture f;
  JamFixtureMessage m = PlainMessage("a", "b", "c", "x");
  // Longer than the 240 characters taken into one control line, so 60 of the 300 are lost.
  m.Subfields.push_back({kSfKludge, std::string(300, 'k')});
  for (int i = 0; i < 200; ++i) m.Subfields.push_back({kSfSeenBy, std::string(70, '0' + i % 10)});
  // Stands behind everything else, and so is seen only if the reader goes on past its first block
  // of 4000 subfield bytes. It also replaces the recipient "b" given earlier.
  m.Subfields.push_back({kSfReceiverName, "Last Name"});
  f.Messages.push_back(m);
  f.Write(dir.File("b"));
  auto base = OpenJam(dir.File("b"));
  ASSERT_NE(base, nullptr);
  base->SeekFrom(1);
  base->ReadHeader();
  EXPECT_EQ(base->GetToName(), "Last Name");  // behind 14 kB of subfields
  // Wide enough that nothing wraps, so lines and subfields can be counted: one kludge, one text
  // line and 200 SEEN-BY lines make 202.
  std::vector<std::string> lines = TextLines(*base, 1000);
  ASSERT_EQ(lines.size(), 202u);
  EXPECT_EQ(lines[0], "\x01" + std::string(240, 'k'));
  // The text has no final CR, yet the first SEEN-BY does not run into it, because the trailer
  // begins with a CR of its own.
  EXPECT_EQ(lines[1], "x");
  // The last SEEN-BY is number 199, and 199 % 10 gives the digit 9.
  EXPECT_EQ(lines[201], "SEEN-BY: " + std::string(70, '9'));
}

TEST(JamTextTest, LinesOfTheFormatsWordWrap) {
  TestDir dir;
  // wrapped runs parallel to lines and is true wherever no CR ended the line, including a last
  // line that simply runs out. In the full-line case "abcdefg" fills the width of 7 before its CR
  // is read, so that CR then yields an empty line. The literal with the soft CR is split because
  // "cd" would be read as more hex digits of \x8d.
  struct Case {
    const char* name;
    std::string text;
    uint16_t width;
    std::vector<std::string> lines;
    std::vector<bool> wrapped;
  } cases[] = {
      {"last character without CR ends the last line", "abc\rdef", 20, {"abc", "def"},
       {false, true}},
      {"a final CR gives no extra line", "abc\r", 20, {"abc"}, {false}},
      {"split after the last blank that fits", "abc def ghi\r", 8, {"abc def ", "ghi"},
       {true, false}},
      {"full line before CR without blank", "abcdefg\rxyz", 7, {"abcdefg", "", "xyz"},
       {true, false, true}},
      {"long word cut hard, nothing read ahead", "abcdefghij", 4, {"abcd", "efgh", "ij"},
       {true, true, true}},
      {"LF and soft CR vanish", "ab\r\n\x8d" "cd", 20, {"ab", "cd"}, {false, true}},
      {"blank after a wrapped line is dropped once", "abcd  ef", 4, {"abcd", " ef"},
       {true, true}},
  };
  JamFixture f;
  for (const Case& c : cases) f.Messages.push_back(PlainMessage("a", "b", "c", c.text));
  f.Write(dir.File("b"));
  auto base = OpenJam(dir.File("b"));
  ASSERT_NE(base, nullptr);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    base->SeekFrom(static_cast<int32_t>(i + 1));
    base->ReadHeader();
    base->RewindText();
    std::vector<std::string> lines;
    std::vector<bool> wrapped;
    // The guard turns a reader that never reaches the end into a failed comparison instead of a
    // hanging test.
    for (int guard = 0; !base->TextEnded() && guard < 100; ++guard) {
      lines.push_back(base->NextTextLine(cases[i].width));
      wrapped.push_back(base->LineWasWrapped());
    }
    EXPECT_EQ(lines, cases[i].lines);
    EXPECT_EQ(wrapped, cases[i].wrapped);
  }
}

TEST(JamTextTest, EmptyTextEndsAtOnceAndLongTextIsReadWhole) {
  TestDir dir;
  JamFixture f;
  f.Messages.push_back(PlainMessage("a", "b", "c", ""));
  std::string longText;
  // Nearly 14 kB in all: 13890 bytes with the CRs.
  for (int i = 0; i < 1500; ++i) longText += "line " + std::to_string(i) + "\r";
  f.Messages.push_back(PlainMessage("a", "b", "c", longText));
  // Its text follows the long one, so reading beyond the end of message 2 would show up as an
  // additional line.
  f.Messages.push_back(PlainMessage("a", "b", "c", "after"));
  f.Write(dir.File("b"));
  auto base = OpenJam(dir.File("b"));
  ASSERT_NE(base, nullptr);
  base->SeekFrom(1);
  base->ReadHeader();
  base->RewindText();
  EXPECT_TRUE(base->TextEnded());
  // Reading at the end is allowed and gives 0.
  EXPECT_EQ(base->NextTextChar(), 0);

  base->SeekFrom(2);
  base->ReadHeader();
  std::vector<std::string> lines = TextLines(*base, 79);
  ASSERT_EQ(lines.size(), 1500u);
  EXPECT_EQ(lines[0], "line 0");
  EXPECT_EQ(lines[1499], "line 1499");
  EXPECT_EQ(TextLines(*base, 79), lines);  // rewinding reads it again
}

TEST(JamTextTest, TextPositionsRoundTripThroughControlLinesAndText) {
  TestDir dir;
  JamFixture f;
  // Gives the second message a text that does not begin at position 0, which the last checks below
  // rely on.
  f.Messages.push_back(PlainMessage("a", "b", "c", "old message\r"));
  JamFixtureMessage m = PlainMessage("a", "b", "c", "one\rtwo\r");
  m.Subfields.push_back({kSfPid, "X"});
  f.Messages.push_back(m);
  f.Write(dir.File("b"));
  auto base = OpenJam(dir.File("b"));
  ASSERT_NE(base, nullptr);
  base->SeekFrom(2);
  base->ReadHeader();
  base->RewindText();
  const int32_t start = base->GetTextPos();
  // The PID line, 8 characters with its \x01 and CR, lies in front of the text, and positions
  // there are negative.
  EXPECT_LT(start, 0);
  EXPECT_EQ(base->NextTextLine(79), "\x01PID: X");
  const int32_t second = base->GetTextPos();
  EXPECT_EQ(base->NextTextLine(79), "one");
  // A position taken between two lines must lead back to exactly that line, both in the text and,
  // with start, among the control lines.
  base->PutTextPos(second);
  EXPECT_EQ(base->NextTextLine(79), "one");
  base->PutTextPos(start);
  EXPECT_EQ(base->NextTextLine(79), "\x01PID: X");
  // Outside the message: before the control lines means their start, a
  // position in another message's text reads nothing of it.
  base->PutTextPos(-1000);
  EXPECT_EQ(base->NextTextLine(79), "\x01PID: X");
  base->PutTextPos(0);
  EXPECT_TRUE(base->TextEnded());
  EXPECT_EQ(base->NextTextLine(79), "");
}

TEST(JamLastReadTest, RecordsAreAppendedThenRewrittenInPlace) {
  TestDir dir;
  JamFixture f = TenMessages({});
  f.Write(dir.File("b"));
  auto base = OpenJam(dir.File("b"));
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->GetLastRead(0), 0);
  // There is no record for user 0 yet, so this appends one of 16 bytes with the number in its last
  // two words. 12 lies above the highest message, 10, and is stored as given.
  base->PutLastRead(0, 12);
  std::vector<uint8_t> jlr = ReadWholeFile(dir.File("b.jlr"));
  ASSERT_EQ(jlr.size(), 16u);
  EXPECT_EQ(GetU32At(jlr, 0), 0u);
  EXPECT_EQ(GetU32At(jlr, 4), 0u);
  EXPECT_EQ(GetU32At(jlr, 8), 12u);
  EXPECT_EQ(GetU32At(jlr, 12), 12u);
  base->PutLastRead(0, 15);
  jlr = ReadWholeFile(dir.File("b.jlr"));
  // Still one record: the second write found the first and replaced it.
  ASSERT_EQ(jlr.size(), 16u);
  EXPECT_EQ(GetU32At(jlr, 8), 15u);
  EXPECT_EQ(GetU32At(jlr, 12), 15u);
  EXPECT_EQ(base->GetLastRead(0), 15);
}

TEST(JamLastReadTest, OtherUsersAndTheLastMatchOfABlock) {
  TestDir dir;
  JamFixture f = TenMessages({});
  // The two numbers differ by 1000 to show which one is returned: user 150 reads 1150, so it is
  // the second.
  for (uint32_t u = 1; u <= 150; ++u) f.LastRead.push_back({u, {u, u + 1000}});
  f.LastRead.push_back({7, {0, 77}});  // a second record of user 7 in the second block
  // Inserted after the append above, which leaves 152 records. The places matter: the two records
  // of user 3 must share a block and those of user 7 must not, or the expectations below change.
  f.LastRead.insert(f.LastRead.begin() + 50, {3, {0, 33}});  // and of user 3 in the first
  f.Write(dir.File("b"));
  auto base = OpenJam(dir.File("b"));
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->GetLastRead(3), 33);    // the later record of the same block
  EXPECT_EQ(base->GetLastRead(7), 1007);  // the first block holding one wins
  EXPECT_EQ(base->GetLastRead(150), 1150);
  EXPECT_EQ(base->GetLastRead(0), 0);
  const std::vector<uint8_t> before = ReadWholeFile(dir.File("b.jlr"));
  base->PutLastRead(120, 5);
  std::vector<uint8_t> after = ReadWholeFile(dir.File("b.jlr"));
  // An unchanged size shows that the record was rewritten in place, and user 121, stored right
  // behind, shows that the write did not spill over.
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(base->GetLastRead(120), 5);
  EXPECT_EQ(base->GetLastRead(121), 1121);
}

TEST(JamLastReadTest, MissingFileReadsZeroAndIsCreatedForABase) {
  TestDir dir;
  TenMessages({}).Write(dir.File("b"));
  EraseFile(dir.File("b.jlr"));
  auto base = OpenJam(dir.File("b"));
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->GetLastRead(0), 0);
  base->PutLastRead(0, 3);
  EXPECT_EQ(base->GetLastRead(0), 3);
  EXPECT_EQ(ReadWholeFile(dir.File("b.jlr")).size(), 16u);

  TJamMsgBase nothing;
  nothing.AssignPath(dir.File("none"));
  // No base exists at this path, so the write must not leave a lone last-read file behind.
  nothing.PutLastRead(0, 3);
  EXPECT_FALSE(PathExists(dir.File("none.jlr")));
}

TEST(JamPersonalTest, FindsUnreceivedMailToEitherNameInAnyCase) {
  TestDir dir;
  JamFixture f;
  f.Messages.push_back(PlainMessage("x", "Hans Meier", "1", ""));   // 1 match
  f.Messages.push_back(PlainMessage("x", "Otto", "2", ""));         // 2 other name
  f.Messages.push_back(PlainMessage("x", "HANS MEIER", "3", ""));   // 3 match, other case
  f.Messages.push_back(PlainMessage("x", "hans meier", "4", ""));   // 4 received
  f.Messages.back().Attributes = kAttrReceived;
  f.Messages.push_back(PlainMessage("x", "Hans Meier", "5", ""));   // 5 deleted
  f.Messages.back().DeletedInIndex = true;
  f.Messages.push_back(PlainMessage("x", "Sysop", "6", ""));        // 6 second name
  f.Messages.push_back(PlainMessage("x", "Hans Meier", "7", ""));   // 7 CRC says otherwise
  // The name in the header matches, but the index is asked first and its CRC rules the message out
  // before the header is read.
  f.Messages.back().ToCrc = 12345;
  f.Write(dir.File("b"));
  auto base = OpenJam(dir.File("b"));
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(PersonalNumbers(*base, "hans MEIER", "SYSOP", 10), (std::vector<int32_t>{1, 3, 6}));
  // None of the recipients here is empty, so the name comparison cannot succeed for empty search
  // names.
  base->FindPersonalFirst("", "");
  EXPECT_FALSE(base->PersonalFound());
}

TEST(JamLargeBaseTest, ThousandsOfMessagesAcrossIndexWindows) {
  TestDir dir;
  JamFixture f;
  f.BaseMsgNum = 1000;
  constexpr int Count = 5000;
  std::vector<int32_t> alive;
  int sysop = 0;
  for (int i = 0; i < Count; ++i) {
    const int32_t number = 1000 + i;
    // Three kinds of hole: single messages spread over the base, a run of 51, and a run of 99 that
    // stops just before the last message. Index 4999 stays alive, so the highest number can be
    // reached.
    const bool deleted = i % 7 == 3 || (i >= 490 && i <= 540) || (i >= 4900 && i < 4999);
    f.Messages.push_back(PlainMessage("From", i % 500 == 0 ? "Sysop" : "All",
                                      std::to_string(number), std::to_string(number)));
    f.Messages.back().DeletedInIndex = deleted;
    if (!deleted) alive.push_back(number);
    // Counted rather than written down, because some of the ten fall into holes: indexes 500 and
    // 4000 are deleted, which leaves 8.
    if (!deleted && i % 500 == 0) ++sysop;
  }
  f.Write(dir.File("big"));
  auto base = OpenJam(dir.File("big"));
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->GetHighMsgNumber(), 1000 + Count - 1);
  EXPECT_EQ(base->CountMessages(), static_cast<int32_t>(alive.size()));
  EXPECT_EQ(WalkNumbers(*base), alive);

  std::vector<int32_t> back;
  for (base->SeekLast(); base->Found(); base->SeekPrevious()) back.push_back(base->GetMsgNumber());
  EXPECT_EQ(back, std::vector<int32_t>(alive.rbegin(), alive.rend()));

  // Jumps anywhere read the right header and text.
  for (int32_t n : {5999, 1000, 1510, 3333, 1489, 5000}) {
    base->SeekFrom(n);
    ASSERT_TRUE(base->Found());
    // Asked for again because some targets are deleted: 1510 lies in the long hole and leads to
    // 1541, and 5000 leads to 5001.
    const int32_t got = base->GetMsgNumber();
    base->ReadHeader();
    EXPECT_EQ(base->GetSubject(), std::to_string(got));
    EXPECT_EQ(TextLines(*base, 79), std::vector<std::string>{std::to_string(got)});
  }
  int personal = 0;
  for (base->FindPersonalFirst("sysop", ""); base->PersonalFound(); base->FindPersonalNext()) {
    ++personal;
    // Stops a search that finds the same message again and again; fewer than ten hits are
    // expected.
    ASSERT_LT(personal, 100);
  }
  EXPECT_EQ(personal, sysop);
}

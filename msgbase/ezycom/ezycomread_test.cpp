// Reading an Ezycom area built byte by byte: header fields, attributes,
// seeking over every record, texts and damaged headers, the personal search.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "msgbase/core/msgbuilder.h"
#include "msgbase/ezycom/ezycomfixture.h"
#include "msgbase/ezycom/ezycommsgbase.h"

// The values sit at the edges of their fields: 35 and 72 characters fill the name and the subject,
// and a next reply of 65535 has to come back positive, where a signed 16-bit read would give -1.
// The fixture writes the record itself, so reading is tested without leaning on SaveMessage.
TEST(EzycomReadTest, HeaderFieldsComeFromTheRecord) {
  EzyTestBase dir;
  EzyTestHeader h;
  h.ReplyTo = 4;
  h.ReplyNext = 65535;
  h.Dest = {2, 240, 5, 1};
  h.Orig = {21, 1001, 12, 0};
  h.Cost = 77;
  h.Written = EzyTestPacked(1995, 12, 31, 23, 59, 58);
  h.To = "Joe User";
  h.From = std::string(35, 'F');
  h.Subject = std::string(72, 'S');
  dir.AddMessage(h, "x");

  auto base = dir.Open();
  ASSERT_NE(base, nullptr);
  base->SeekFrom(1);
  ASSERT_TRUE(base->Found());
  base->ReadHeader();
  EXPECT_EQ(base->GetMsgNumber(), 1);
  EXPECT_EQ(base->GetDisplayNumber(), 1);
  EXPECT_EQ(base->GetReplyTo(), 4);
  EXPECT_EQ(base->GetReplyNext(), 65535);
  FidoAddress a;
  base->GetDestAddr(a);
  EXPECT_EQ(a, (FidoAddress{2, 240, 5, 1}));
  base->GetOrigAddr(a);
  EXPECT_EQ(a, (FidoAddress{21, 1001, 12, 0}));
  EXPECT_EQ(base->GetCost(), 77);
  // The year is cut to two digits and the seconds, 58 here, are left out of the time.
  EXPECT_EQ(base->GetDateText(), "12-31-95");
  EXPECT_EQ(base->GetTimeText(), "23:59");
  EXPECT_EQ(base->GetToName(), "Joe User");
  EXPECT_EQ(base->GetFromName(), std::string(35, 'F'));
  EXPECT_EQ(base->GetSubject(), std::string(72, 'S'));
  EXPECT_EQ(base->GetSubArea(), 7);
}

// Two getters that share a bit, or one that looks in the wrong attribute byte, would show up here,
// because the messages are tried with the getters of the other bits too and not just with their
// own.
TEST(EzycomReadTest, EachAttributeBitHasItsGetter) {
  struct Case {
    uint8_t msgAttr, netAttr;
    bool (TMsgBase::*getter)();
    const char* name;
  };
  const Case cases[] = {
      {0x01, 0, &TMsgBase::GetDeletedFlag, "deleted"},
      {0x08, 0, &TMsgBase::GetPrivateFlag, "private"},
      {0x10, 0, &TMsgBase::GetReceivedFlag, "received"},
      {0x40, 0, &TMsgBase::GetLocalFlag, "local"},
      {0, 0x01, &TMsgBase::GetKillSentFlag, "kill/sent"},
      {0, 0x02, &TMsgBase::GetSentFlag, "sent"},
      {0, 0x04, &TMsgBase::GetFileAttachFlag, "file attach"},
      {0, 0x08, &TMsgBase::GetCrashFlag, "crash"},
      {0, 0x10, &TMsgBase::GetFileRequestFlag, "file request"},
      {0, 0x20, &TMsgBase::GetReceiptReqFlag, "receipt request"},
      {0, 0x80, &TMsgBase::GetIsReceiptFlag, "is receipt"},
  };
  EzyTestBase dir;
  // The case at index i becomes message i + 1, and the loops below rely on that. The deleted case
  // is therefore message 1, and the message with both bytes at 0xFF is number 12, after the 11
  // cases.
  for (const Case& c : cases) dir.AddMessage(EzyTestHeader().WithAttr(c.msgAttr, c.netAttr), "");
  dir.AddMessage(EzyTestHeader().WithAttr(0xFF, 0xFF), "");  // every bit
  auto base = dir.Open();
  ASSERT_NE(base, nullptr);
  // By position: a seek passes over the deleted one.
  for (size_t i = 0; i < std::size(cases); ++i) {
    base->PutMsgPosition(static_cast<int32_t>(i + 1));
    base->ReadHeader();
    for (const Case& other : cases) {
      // The addresses are compared, which works because other is a reference into the same array;
      // a copy would never match. Message i + 1 must answer true to its own getter and false to
      // the other ten.
      EXPECT_EQ((base.get()->*other.getter)(), &other == &cases[i])
          << "message with " << cases[i].name << ", getter " << other.name;
    }
    EXPECT_FALSE(base->GetAuditReqFlag());
  }
  // Message 12 has the deleted bit among its others, so it too must be reached by position.
  base->PutMsgPosition(static_cast<int32_t>(std::size(cases) + 1));
  base->ReadHeader();
  for (const Case& c : cases) EXPECT_TRUE((base.get()->*c.getter)()) << c.name;
  EXPECT_FALSE(base->GetAuditReqFlag());  // not stored in this format
}

// The same stored byte reads differently under another mail type: 0x20 counts as echoed under type
// 1, 0x02 under type 2, and neither under type 0.
TEST(EzycomReadTest, EchoedBitDependsOnTheMailType) {
  EzyTestBase dir;
  dir.AddMessage(EzyTestHeader().WithAttr(0x20), "");  // echomail mark
  dir.AddMessage(EzyTestHeader().WithAttr(0x02), "");  // netmail mark
  auto base = dir.Open();
  ASSERT_NE(base, nullptr);
  // Rows are mail types and columns are messages, so expected[2][1] is message 2 (0x02) read as
  // type 2.
  const bool expected[3][2] = {{false, false}, {true, false}, {false, true}};
  for (uint8_t type = 0; type < 3; ++type) {
    base->PutMailType(type);
    for (int n = 1; n <= 2; ++n) {
      base->SeekFrom(n);
      base->ReadHeader();
      EXPECT_EQ(base->GetEchoedFlag(), expected[type][n - 1]) << int(type) << " " << n;
    }
  }
}

// Of six messages, 3 and 6 are deleted. One lies in the middle, so that steps in both directions
// must jump over it, and one at the end, so that the highest number (6) and the last message a
// seek can find (5) differ.
TEST(EzycomReadTest, SeeksWalksAndTheCountPassOverDeletedMessages) {
  EzyTestBase dir;
  for (int i = 1; i <= 6; ++i) {
    dir.AddMessage(EzyTestHeader().WithAttr(static_cast<uint8_t>(i == 3 || i == 6 ? 0x01 : 0)),
                   "text " + std::to_string(i));
  }
  auto base = dir.Open();
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->GetHighMsgNumber(), 6);  // deleted numbers count here
  EXPECT_EQ(base->CountMessages(), 4);

  // Starting points below the first message are no error; they count as a start from 1.
  for (int from : {-3, 0, 1}) {
    base->SeekFrom(from);
    EXPECT_TRUE(base->Found());
    EXPECT_EQ(base->GetMsgNumber(), 1) << from;
  }
  // A seek to a deleted number goes on upwards to the next live one, here from 3 to 4.
  base->SeekFrom(3);
  ASSERT_TRUE(base->Found());
  EXPECT_EQ(base->GetMsgNumber(), 4);
  base->SeekFrom(2);
  base->SeekNext();
  ASSERT_TRUE(base->Found());
  EXPECT_EQ(base->GetMsgNumber(), 4);
  base->SeekPrevious();
  EXPECT_EQ(base->GetMsgNumber(), 2);

  std::vector<int32_t> walk;
  for (base->SeekFrom(0); base->Found(); base->SeekNext()) walk.push_back(base->GetMsgNumber());
  EXPECT_EQ(walk, (std::vector<int32_t>{1, 2, 4, 5}));

  walk.clear();
  for (base->SeekLast(); base->Found(); base->SeekPrevious()) walk.push_back(base->GetMsgNumber());
  EXPECT_EQ(walk, (std::vector<int32_t>{5, 4, 2, 1}));

  // Nothing at or above 6: a step back finds the last message below it.
  for (int from : {6, 7, 50}) {
    // With 6 deleted, a seek to 6 ends like a seek past the file, with nothing found. The cursor
    // must still remember that it stands above 5, or the step back would have no place to start
    // from.
    base->SeekFrom(from);
    EXPECT_FALSE(base->Found()) << from;
    base->SeekPrevious();
    ASSERT_TRUE(base->Found()) << from;
    EXPECT_EQ(base->GetMsgNumber(), 5) << from;
  }
  // SeekLast both returns the number and places the cursor, so the header can be read without a
  // further seek.
  EXPECT_EQ(base->SeekLast(), 5);
  EXPECT_TRUE(base->Found());
  base->ReadHeader();
  EXPECT_EQ(EzyTestText(*base), "text 5");
}

// Where a step back leads depends on how the end was passed. A SeekNext that runs off the end
// leaves the cursor counting from the message it stood on, while a SeekFrom far past the end
// counts from behind the last record.
TEST(EzycomReadTest, SeekPreviousFromPastTheEndLandsOnTheLastMessage) {
  EzyTestBase dir;
  for (int i = 0; i < 3; ++i) dir.AddMessage(EzyTestHeader{}, "x");
  auto base = dir.Open();
  ASSERT_NE(base, nullptr);
  base->SeekFrom(3);
  base->SeekNext();  // walks off the end
  EXPECT_FALSE(base->Found());
  // The step is taken from message 3, where the walk stood before it ran off, so it gives 2 and
  // not 3.
  base->SeekPrevious();
  EXPECT_TRUE(base->Found());
  EXPECT_EQ(base->GetMsgNumber(), 2);

  base->SeekFrom(50);
  EXPECT_FALSE(base->Found());
  // Coming from 50, no message has been visited yet, so the step back lands on 3 itself.
  base->SeekPrevious();
  EXPECT_TRUE(base->Found());
  EXPECT_EQ(base->GetMsgNumber(), 3);

  // Below message 1 there is nothing, so the walk ends as not found and does not stay on 1.
  base->SeekFrom(1);
  base->SeekPrevious();
  EXPECT_FALSE(base->Found());
}

TEST(EzycomReadTest, MessagePositionRestoresTheCursor) {
  EzyTestBase dir;
  for (int i = 0; i < 3; ++i)
    dir.AddMessage(EzyTestHeader().WithSubject("S" + std::to_string(i + 1)), "");
  auto base = dir.Open();
  ASSERT_NE(base, nullptr);
  base->SeekFrom(2);
  int32_t position = base->GetMsgPosition();
  // The failed seek moves the cursor and clears Found, so the restore has to bring back both.
  base->SeekFrom(9);
  EXPECT_FALSE(base->Found());
  base->PutMsgPosition(position);
  EXPECT_TRUE(base->Found());
  base->ReadHeader();
  EXPECT_EQ(base->GetSubject(), "S2");
  // PutMsgPosition decides Found by itself: with three records, position 4 is outside.
  base->PutMsgPosition(4);
  EXPECT_FALSE(base->Found());
}

// A number outside the records leaves the header that was read before in place, so the getters go
// on answering for message 1.
TEST(EzycomReadTest, ReadHeaderOutsideTheRecordsChangesNothing) {
  EzyTestBase dir;
  dir.AddMessage(EzyTestHeader().WithSubject("first"), "");
  auto base = dir.Open();
  ASSERT_NE(base, nullptr);
  base->SeekFrom(1);
  base->ReadHeader();
  base->PutMsgPosition(2);
  base->ReadHeader();
  EXPECT_EQ(base->GetSubject(), "first");
}

// A carriage return ends a line, while a line feed and the byte 0x8D vanish without ending one.
// Two carriage returns in a row therefore give an empty line, as between World and End.
TEST(EzycomReadTest, TextLinesSkipLineFeedsAndSoftReturnsAndStopAtTheZeroByte) {
  EzyTestBase dir;
  dir.AddMessage(EzyTestHeader{}, std::string("\x01MSGID: 2:240/5 1\rHello\n\r\x8dWorld\r\rEnd"));
  auto base = dir.Open();
  ASSERT_NE(base, nullptr);
  base->SeekFrom(1);
  base->ReadHeader();
  EXPECT_EQ(EzyTestText(*base), "\x01MSGID: 2:240/5 1\nHello\nWorld\n\nEnd");
  // EzyTestText has read to the end, so the text must be rewound first. NextVisibleLine then
  // passes over the line that starts with byte 1 and gives Hello.
  base->RewindText();
  EXPECT_EQ(base->NextVisibleLine(79), "Hello");
  EXPECT_FALSE(base->LineWasWrapped());

  // The length bounds the text even without a zero byte, and reading stops
  // at a zero byte within the length.
  EzyTestHeader h;
  dir.AddMessage(h, "");  // placeholder number 2
  std::vector<uint8_t> text = ReadWholeFile(dir.TextPath());
  size_t start = text.size();
  // The size is given because the text holds a zero byte; built from the literal alone, the string
  // would end after ABCDEF.
  std::string more("ABCDEF\0GH", 9);
  text.insert(text.end(), more.begin(), more.end());
  WriteWholeFile(dir.TextPath(), text);
  std::vector<uint8_t> headers = ReadWholeFile(dir.HeaderPath());
  // Messages 3 and 4 share one text start and differ in length. Length 3 stops before the zero
  // byte and gives ABC; length 9 covers the whole piece, but the zero at offset 6 ends it as
  // ABCDEF.
  h.Start = static_cast<int32_t>(start);
  h.Length = 3;
  std::vector<uint8_t> r = EzyTestRecord(h);
  headers.insert(headers.end(), r.begin(), r.end());
  h.Length = 9;
  r = EzyTestRecord(h);
  headers.insert(headers.end(), r.begin(), r.end());
  WriteWholeFile(dir.HeaderPath(), headers);

  // The base was open while the files grew. The seek takes the number of records anew, so it finds
  // the two added ones.
  base->SeekFrom(3);
  base->ReadHeader();
  EXPECT_EQ(EzyTestText(*base), "ABC");
  base->SeekFrom(4);
  base->ReadHeader();
  EXPECT_EQ(EzyTestText(*base), "ABCDEF");
}

// The text comes to 54,890 bytes, more than a signed 16-bit size can hold.
TEST(EzycomReadTest, LongTextsAreReadWhole) {
  EzyTestBase dir;
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "Line " + std::to_string(i) + " of a long message\r";
  ASSERT_GT(text.size(), 40000u);
  dir.AddMessage(EzyTestHeader{}, text);
  auto base = dir.Open();
  ASSERT_NE(base, nullptr);
  base->SeekFrom(1);
  base->ReadHeader();
  std::string lines = EzyTestText(*base);
  EXPECT_NE(lines.find("Line 1999 of a long message"), std::string::npos);
  // The 2000 lines are joined by 1999 breaks: the carriage return that closes the last line does
  // not open an empty one after it.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1999);
}

// A start outside the file or a length of zero or less gives an empty text, and a length that runs
// past the end is cut to what the file holds. With start 2 and length INT32_MAX the sum no longer
// fits in 32 bits, yet the text must come out as "llo".
TEST(EzycomReadTest, DamagedTextPlacesGiveNoTextOrWhatIsThere) {
  struct Case {
    int32_t start, length;
    const char* text;
  };
  // The text file holds "Hello\r\0" (7 bytes).
  const Case cases[] = {
      {0, 7, "Hello"},  // intact
      {-1, 7, ""},      // negative start
      {INT32_MIN, 7, ""},
      {8, 7, ""},  // beyond the end
      {INT32_MAX, INT32_MAX, ""},
      {7, 5, ""},   // at the end: nothing left
      {0, -5, ""},  // negative length
      {0, 0, ""},
      {2, INT32_MAX, "llo"},  // past the end: what is there
      {3, 2, "lo"},
  };
  EzyTestBase dir;
  WriteWholeFile(dir.TextPath(), std::string("Hello\r\0", 7));
  std::vector<uint8_t> headers;
  // Damaged records among many whole ones: the area is still an area.
  std::vector<Case> all(std::begin(cases), std::end(cases));
  // Three whole records are added for each case, 30 to the 10 cases, so that the damaged ones stay
  // a minority and OpenBase does not answer EzycomErrDamaged.
  all.insert(all.end(), 3 * std::size(cases), Case{0, 7, "Hello"});
  for (const Case& c : all) {
    std::vector<uint8_t> r = EzyTestRecord(EzyTestHeader().WithText(c.start, c.length));
    headers.insert(headers.end(), r.begin(), r.end());
  }
  WriteWholeFile(dir.HeaderPath(), headers);
  auto base = dir.Open();
  ASSERT_NE(base, nullptr);
  for (size_t i = 0; i < std::size(cases); ++i) {
    base->SeekFrom(static_cast<int32_t>(i + 1));
    base->ReadHeader();
    EXPECT_EQ(EzyTestText(*base), cases[i].text) << cases[i].start << " " << cases[i].length;
    // Even when there was no text at all the end must be reported, and a read past it gives 0, or
    // a loop that waits for the end would not stop.
    EXPECT_TRUE(base->TextEnded());
    EXPECT_EQ(base->NextTextChar(), 0);
  }
}

TEST(EzycomReadTest, TextPositionCanBeSavedAndRestored) {
  EzyTestBase dir;
  dir.AddMessage(EzyTestHeader{}, "abc");
  auto base = dir.Open();
  ASSERT_NE(base, nullptr);
  base->SeekFrom(1);
  base->ReadHeader();
  base->RewindText();
  EXPECT_EQ(base->NextTextChar(), 'a');
  int32_t pos = base->GetTextPos();
  EXPECT_EQ(base->NextTextChar(), 'b');
  // The position was saved after 'a', so it names the next character to read, and 'b' comes a
  // second time.
  base->PutTextPos(pos);
  EXPECT_EQ(base->NextTextChar(), 'b');
  base->PutTextPos(1000);  // kept inside the text
  EXPECT_EQ(base->NextTextChar(), 0);
  EXPECT_TRUE(base->TextEnded());
  // A negative position must not outlast the rewind: the text starts again at its first character.
  base->PutTextPos(-4);
  base->RewindText();
  EXPECT_FALSE(base->TextEnded());
  EXPECT_EQ(base->NextTextChar(), 'a');
}

// Names match without regard to case but otherwise exactly, so the trailing space keeps message 5
// out. Message 4 is addressed to the second name, yet being deleted it is passed over, as message
// 3 is for being received.
TEST(EzycomReadTest, PersonalSearchFindsUnreceivedMailToEitherName) {
  EzyTestBase dir;
  dir.AddMessage(EzyTestHeader().WithTo("All"), "");                      // 1
  dir.AddMessage(EzyTestHeader().WithTo("joe user"), "");                 // 2
  dir.AddMessage(EzyTestHeader().WithAttr(0x10).WithTo("Joe User"), "");  // 3 received
  dir.AddMessage(EzyTestHeader().WithAttr(0x01).WithTo("Sysop"), "");     // 4 deleted
  dir.AddMessage(EzyTestHeader().WithTo("Joe User "), "");                // 5 not the same name
  dir.AddMessage(EzyTestHeader().WithTo("JOE USER"), "");                 // 6
  auto base = dir.Open();
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(PersonalNumbers(*base, "Joe User", "sysop", 10), (std::vector<int32_t>{2, 6}));
  // When the search runs out, the ordinary Found is false as well.
  EXPECT_FALSE(base->Found());

  // A search without a single match must end at its first step.
  base->FindPersonalFirst("Nobody", "Nobody");
  EXPECT_FALSE(base->PersonalFound());
}

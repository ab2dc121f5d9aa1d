// Opening and reading Squish bases built byte by byte.
#include <gtest/gtest.h>

#include <memory>

#include "msgbase/core/fileio.h"
#include "msgbase/core/msgbuilder.h"
#include "msgbase/core/testdir.h"
#include "msgbase/factory.h"
#include "msgbase/squish/squishfixture.h"
#include "msgbase/squish/squishmsgbase.h"

using namespace squishtest;

namespace {

// Exercises the reading side of TSquishMsgBase on bases whose bytes the tests choose themselves.
// Typically a Builder collects messages in memory, single fields of its Sqd and Sqi buffers are
// patched, Write puts both under the path in base, and Open hands back a reader on them. Patches
// made after Write do not reach the disk until the buffers are written again. Header getters and
// text depend on a position, so tests seek first, then call ReadHeader, and only then compare
// fields or collect Lines. Walk needs the seek calls alone.
class SquishRead : public ::testing::Test {
 protected:
  // Must stay declared before base: members are initialized in declaration order, and base calls
  // dir.File.
  TestDir dir;
  std::string base = dir.File("area");

  // Returns the object even when the open was expected to fail, so a test can go on to check how a
  // refused base behaves. Each call makes a new object, which sees the files as they are at that
  // moment.
  std::unique_ptr<TSquishMsgBase> Open(uint16_t expected = 0) {
    auto b = std::make_unique<TSquishMsgBase>();
    b->AssignPath(base);
    EXPECT_EQ(b->OpenBase(), expected);
    return b;
  }

  // Expects ReadHeader to have been called for the current message. RewindText makes it
  // repeatable, so one message can be read at several widths.
  static std::vector<std::string> Lines(TSquishMsgBase& b, uint16_t width) {
    std::vector<std::string> lines;
    b.RewindText();
    // The guard ends the loop after 1000 lines, so a text that never reports its end fails the
    // comparison instead of hanging the test.
    for (int guard = 0; guard < 1000 && !b.TextEnded(); ++guard)
      lines.push_back(b.NextTextLine(width));
    return lines;
  }

  // Collects ids in index order by seeking alone. The size limit serves the same purpose as the
  // guard in Lines, should SeekNext never run off the end.
  static std::vector<int32_t> Walk(TSquishMsgBase& b) {
    std::vector<int32_t> ids;
    for (b.SeekFrom(0); b.Found() && ids.size() < 100000; b.SeekNext())
      ids.push_back(b.GetMsgNumber());
    return ids;
  }
};

// 1996-03-07 14:30:16, date in the low half.
constexpr uint32_t kMarch7 = 8295u | (29640u << 16);

// Only sqd, sqi and sql count as extensions, in either letter case: "ru.koi8.SQL" loses its
// ending, while "de.test.squish" and ".hidden" stay whole. Dots in directory names are left alone,
// but "." and ".." components are resolved.
TEST(SquishPath, ExtensionIsCutFromTheLastComponentOnly) {
  const struct {
    const char* given;
    const char* base;
  } cases[] = {
      {"/home/fido/sq/netmail.sqd", "/home/fido/sq/netmail"},
      {"/home/fido/sq/NETMAIL.SQD", "/home/fido/sq/NETMAIL"},
      {"/home/j.smith/.fido/area", "/home/j.smith/.fido/area"},
      {"/fido.bbs/area", "/fido.bbs/area"},
      {"/fido.bbs/area.sqi", "/fido.bbs/area"},
      {"/home/fido/.hidden", "/home/fido/.hidden"},
      {"/home/fido/msgbase/de.test.squish", "/home/fido/msgbase/de.test.squish"},
      {"/home/fido/msgbase/ru.koi8.SQL", "/home/fido/msgbase/ru.koi8"},
      {"/home/fido/../fido/sq/./echo", "/home/fido/sq/echo"},
  };
  for (const auto& c : cases) {
    TSquishMsgBase b;
    b.AssignPath(c.given);
    EXPECT_EQ(b.GetBasePath(), c.base) << c.given;
  }
  // A relative path is made absolute, which shows in the leading slash; the rest depends on the
  // working directory and is not compared.
  TSquishMsgBase relative;
  relative.AssignPath("sq/area");
  EXPECT_EQ(relative.GetBasePath().front(), '/');
}

TEST_F(SquishRead, OpeningNeedsTheIndexFile) {
  Builder f;
  f.AddMessage(Message{});
  WriteWholeFile(base + ".sqd", f.Sqd);
  // With the data file alone the open must give the specific code for a missing index; adding the
  // index is all it takes for the next open to succeed.
  Open(SquishErrNoIndexFile);
  WriteWholeFile(base + ".sqi", f.Sqi);
  auto b = Open();
  EXPECT_TRUE(b->BaseExists());
}

TEST_F(SquishRead, BaseHeaderLengthAndFrameHeaderSize) {
  const struct {
    uint16_t headerLength, frameHeaderSize, result;
  } cases[] = {
      {0, 28, 0},   // 0 reads as 256
      {256, 0, 0},  // 0 reads as 28
      {356, 28, 0},
      {357, 28, SquishErrBadHeader},
      {100, 28, SquishErrBadHeader},  // shorter than the fields we keep
      {256, 20, SquishErrBadHeader},  // frame fields would overlap the message header
  };
  for (const auto& c : cases) {
    // The frames must really start where the header will say. Only 356 needs its own layout; the
    // other values are patched over a 256-byte header, which is also what a stored 0 stands for.
    Builder f(28, c.headerLength == 356 ? 356 : 256);
    f.AddMessage(Message{});
    PutU16At(f.Sqd, HeaderLengthAt, c.headerLength);
    PutU16At(f.Sqd, FrameHeaderSizeAt, c.frameHeaderSize);
    f.Write(base);
    auto b = Open(c.result);
    if (c.result == 0) {
      b->SeekFrom(0);
      b->ReadHeader();
      EXPECT_EQ(b->GetToName(), "Sysop") << c.headerLength << "/" << c.frameHeaderSize;
      // The default is filled in on the copy in memory, so later offset arithmetic never sees a
      // frame header size of 0.
      EXPECT_EQ(b->BaseHeaderInMemory().U16(squish::kFrameHeaderSize), 28);
    } else {
      // A base whose header was refused must also refuse writing: SaveLocked returns the stored
      // error before its first write, and the data file stays byte for byte the same.
      b->StartNewMessage();
      EXPECT_NE(b->SaveMessage(), 0);
      EXPECT_EQ(ReadWholeFile(base + ".sqd"), f.Sqd) << "nothing written";
    }
  }
}

// The control area's fields come first, as control lines; text positions
// count through them.
TEST_F(SquishRead, TheControlAreaGivesControlLinesBeforeTheText) {
  Builder f;
  Message m;
  m.Control =
      "\x01MSGID: 2:240/5 1\x01"
      "CHRS: LATIN-1 2";
  m.Text = "eins\rzwei\r";
  f.AddMessage(m);
  f.Write(base);
  auto b = Open();
  b->SeekFrom(1);
  b->ReadHeader();
  // The \x01 between the two fields separates them and is given back as the start of the second
  // line. The last, empty line comes from the \r that closes "zwei".
  const std::vector<std::string> lines = {"\x01MSGID: 2:240/5 1",
                                          "\x01"
                                          "CHRS: LATIN-1 2",
                                          "eins", "zwei", ""};
  EXPECT_EQ(Lines(*b, 79), lines);
  EXPECT_EQ(LinesFromTheirPositions(*b, 79), lines);
}

TEST_F(SquishRead, LargerFrameHeaderSizeMovesTheMessageHeader) {
  // With 40 instead of 28, the message header begins 12 bytes later in each frame. A reader with
  // 28 built in would take names and text from the wrong place.
  Builder f(40);
  Message m;
  m.Text = "Zeile\r";
  f.AddMessage(m);
  f.Write(base);
  auto b = Open();
  b->SeekFrom(1);
  b->ReadHeader();
  EXPECT_EQ(b->GetFromName(), "Hans Meier");
  EXPECT_EQ(Lines(*b, 79), (std::vector<std::string>{"Zeile", ""}));
}

TEST_F(SquishRead, FilesAreFoundInAnyLetterCase) {
  Builder f;
  f.AddMessage(Message{});
  f.Write(dir.File("NETMAIL"), ".SQD", ".SQI");
  auto b = std::make_unique<TSquishMsgBase>();
  b->AssignPath(dir.File("netmail.sqd"));
  ASSERT_EQ(b->OpenBase(), 0);
  EXPECT_EQ(Walk(*b), (std::vector<int32_t>{1}));
  EXPECT_EQ(b->CountMessages(), 1);
  b->PutLastRead(0, 1);
  // A new file takes the spelling of the base's data file.
  EXPECT_EQ(FileNames(dir.Path()),
            (std::vector<std::string>{"NETMAIL.SQD", "NETMAIL.SQI", "NETMAIL.SQL"}));
  // Four little-endian bytes, so the value is 9. Writing it behind the object's back shows that
  // GetLastRead goes to the file under its upper-case name.
  WriteWholeFile(dir.File("NETMAIL.SQL"), std::vector<uint8_t>{9, 0, 0, 0});
  EXPECT_EQ(b->GetLastRead(0), 9);  // an existing file keeps its spelling
  b->PutLastRead(0, 4);
  EXPECT_EQ(ReadWholeFile(dir.File("NETMAIL.SQL")), (std::vector<uint8_t>{4, 0, 0, 0}));
  EXPECT_FALSE(PathExists(dir.File("netmail.sql")));
}

TEST_F(SquishRead, PositioningOverTheIndex) {
  Builder f;
  for (uint32_t id : {1u, 5u, 9u}) {
    Message m;
    m.Umsgid = id;
    f.AddMessage(m);
  }
  PutU32At(f.Sqd, NextUidAt, 12);  // the last id handed out was 11, since deleted
  f.Write(base);
  auto b = Open();
  EXPECT_EQ(Walk(*b), (std::vector<int32_t>{1, 5, 9}));
  // SeekFrom lands on the first id at or above the one asked for: 2 finds id 5, the second
  // message. Past the last id nothing is found, the number is -1, and the display number is 4, one
  // more than the three messages.
  const struct {
    int32_t from, number, display;
  } seeks[] = {{0, 1, 1}, {1, 1, 1}, {2, 5, 2}, {5, 5, 2}, {9, 9, 3}, {10, -1, 4}};
  for (const auto& s : seeks) {
    b->SeekFrom(s.from);
    EXPECT_EQ(b->Found(), s.number != -1) << s.from;
    EXPECT_EQ(b->GetMsgNumber(), s.number) << s.from;
    EXPECT_EQ(b->GetDisplayNumber(), s.display) << s.from;
  }
  // The highest number comes from the header, next id 12 less 1, and so counts the deleted
  // message; GetMaxUmsgid below gives 9, the highest id still in the index.
  EXPECT_EQ(b->GetHighMsgNumber(), 11);
  EXPECT_EQ(b->SeekLast(), 9);
  b->SeekFrom(1);
  b->SeekPrevious();
  EXPECT_FALSE(b->Found());
  EXPECT_EQ(b->GetMsgNumber(), -1);
  // Stepping back again from before the first message must not move further, or the single
  // SeekNext would not reach message 1.
  b->SeekPrevious();
  b->SeekNext();
  EXPECT_EQ(b->GetMsgNumber(), 1);
  // A position is a message id and is rounded up like a seek: 4 is not in use, so 5 is reported.
  b->PutMsgPosition(4);
  EXPECT_EQ(b->GetMsgPosition(), 5);
  EXPECT_EQ(b->GetMaxUmsgid(), 9u);
}

TEST_F(SquishRead, HeaderFields) {
  Builder f;
  Message m;
  // 38 characters go in and 35 come back, so the name is cut at its field's limit; the
  // 71-character subject below still fits whole.
  m.From = std::string(35, 'F') + "cut";
  m.To = "Empf\xE4nger";
  m.Subject = std::string(71, 's');
  // The low half is 8295 = 16*512 + 3*32 + 7: 16 years after 1980, March 7. The high half is 29640
  // = 14*2048 + 30*32 + 8, with seconds stored in steps of two, hence 14:30:16.
  m.DateWritten = kMarch7;
  m.ReplyTo = 3;
  m.ReplyNext = 8;
  f.AddMessage(m);
  Message zero;
  zero.From = "";
  f.AddMessage(zero);
  f.Write(base);
  auto b = Open();
  b->SeekFrom(1);
  b->ReadHeader();
  EXPECT_EQ(b->GetFromName(), std::string(35, 'F'));
  EXPECT_EQ(b->GetToName(), "Empf\xE4nger");
  EXPECT_EQ(b->GetSubject(), std::string(71, 's'));
  EXPECT_EQ(b->GetDateText(), "03-07-96");
  EXPECT_EQ(b->GetTimeText(), "14:30:16");
  EXPECT_EQ(b->GetReplyTo(), 3);
  EXPECT_EQ(b->GetReplyNext(), 8);
  FidoAddress orig, dest;
  b->GetOrigAddr(orig);
  b->GetDestAddr(dest);
  EXPECT_EQ(orig, (FidoAddress{2, 240, 5, 0}));
  EXPECT_EQ(dest, (FidoAddress{2, 240, 1, 7}));
  b->SeekNext();
  b->ReadHeader();
  EXPECT_EQ(b->GetFromName(), "");
  // An unset date is not an error: month and day show as 00 and the year as 80, the start of the
  // count.
  EXPECT_EQ(b->GetDateText(), "00-00-80");
  EXPECT_EQ(b->GetTimeText(), "00:00:00");
}

TEST_F(SquishRead, AttributeBits) {
  Builder f;
  // One message per attribute, in table order, so the second loop can walk table and base side by
  // side.
  for (const AttributeSlots& a : kSettableAttributes) {
    Message m;
    m.Attributes = a.FtsBit;
    f.AddMessage(m);
  }
  Message scanned;
  scanned.Attributes = 0x10000;
  f.AddMessage(scanned);
  f.Write(base);
  auto b = Open();
  b->SeekFrom(0);
  for (const AttributeSlots& expected : kSettableAttributes) {
    b->ReadHeader();
    for (const AttributeSlots& other : kSettableAttributes) {
      // Compares addresses, so both loops must take the entries by reference. Each getter has to
      // be true for its own message and false for all the others in the table.
      EXPECT_EQ((b.get()->*other.Get)(), &other == &expected) << expected.Name << " " << other.Name;
    }
    // This flag reads inverted: it is true while bit 0x10000 is clear, and false for the last
    // message, which has it set.
    EXPECT_TRUE(b->GetEchoedFlag());
    EXPECT_FALSE(b->GetDeletedFlag());
    b->SeekNext();
  }
  b->ReadHeader();
  EXPECT_FALSE(b->GetEchoedFlag());
}

TEST_F(SquishRead, TextSkipsTheControlAreaAndEndsAtZeroOrFrameEnd) {
  Builder f;
  Message control;
  // A control area of nothing but \x01 bytes holds no field, so it must add no lines, not even
  // empty ones.
  control.Control = std::string(30, '\x01');
  control.Text = "Erste\rZweite\r";
  f.AddMessage(control);
  Message unterminated;
  unterminated.Text = "ohne Ende";
  unterminated.Terminate = false;
  unterminated.Slack = 20;  // bytes after MsgLength are not text
  f.AddMessage(unterminated);
  Message inner;
  // The length is given because the literal holds a zero byte: 5 + 1 + 6 = 12. Without it the
  // string would end at "vorne" and the test would prove nothing.
  inner.Text = std::string("vorne\0hinten", 12);
  f.AddMessage(inner);
  f.Write(base);
  // Junk in the slack of the second frame must not be read.
  std::vector<uint8_t> sqd = ReadWholeFile(base + ".sqd");
  uint32_t second = ReadIndex(f.Sqi)[1].Offset;
  // Frame offset, plus 28 for the frame header, plus MsgLength is the first byte past the message.
  // An 'X' there would show up after "ohne Ende" if reading ran on.
  sqd[second + 28 + ReadFrame(sqd, second).MsgLength] = 'X';
  WriteWholeFile(base + ".sqd", sqd);

  auto b = Open();
  b->SeekFrom(1);
  b->ReadHeader();
  EXPECT_EQ(Lines(*b, 79), (std::vector<std::string>{"Erste", "Zweite", ""}));
  b->SeekNext();
  b->ReadHeader();
  EXPECT_EQ(Lines(*b, 79), (std::vector<std::string>{"ohne Ende"}));
  b->SeekNext();
  b->ReadHeader();
  EXPECT_EQ(Lines(*b, 79), (std::vector<std::string>{"vorne"}));
}

TEST_F(SquishRead, WordWrap) {
  // At width 10, "abc defghij" would be 11 characters, so the break falls after "abc ". A word
  // longer than the line is cut hard. At a break one space stays on the line, a second is
  // swallowed, and a third starts the next line. \n and \x8D vanish without breaking anything, and
  // an empty text still gives one empty line.
  const struct {
    const char* text;
    uint16_t width;
    std::vector<std::string> lines;
  } cases[] = {
      {"abcdefghijklmno", 10, {"abcdefghij", "klmno"}},
      {"abc defghij klm", 10, {"abc ", "defghij ", "klm"}},
      {"abcdefghi  jk", 10, {"abcdefghi ", "jk"}},
      {"abcdefghi   jk", 10, {"abcdefghi ", " jk"}},
      {"ab\ncd\x8D"
       "ef\r",
       10,
       {"abcdef", ""}},
      {"", 10, {""}},
  };
  Builder f;
  for (const auto& c : cases) {
    Message m;
    m.Text = c.text;
    f.AddMessage(m);
  }
  f.Write(base);
  auto b = Open();
  b->SeekFrom(0);
  for (const auto& c : cases) {
    b->ReadHeader();
    EXPECT_EQ(Lines(*b, c.width), c.lines) << c.text;
    b->SeekNext();
  }
}

TEST_F(SquishRead, DamagedFramesReadAsEmpty) {
  Builder f;
  f.AddMessage(Message{});                      // 1: good
  uint32_t shortMsg = f.AddMessage(Message{});  // 2: MsgLength below the header
  uint32_t longMsg = f.AddMessage(Message{});   // 3: MsgLength beyond the frame
  f.AddMessage(Message{});                      // 4: frame offset outside the file
  f.AddMessage(Message{});                      // 5: frame offset 0
  f.AddMessage(Message{});                      // 6: frame offset inside the base header
  Frame s = ReadFrame(f.Sqd, shortMsg);
  s.MsgLength = 100;
  WriteFrame(f.Sqd, shortMsg, s);
  Frame l = ReadFrame(f.Sqd, longMsg);
  l.MsgLength = l.FrameLength + 1;
  WriteFrame(f.Sqd, longMsg, l);
  // Index entries are 12 bytes with the frame offset first, so 3 * 12 is the offset field of the
  // fourth message.
  PutU32At(f.Sqi, 3 * 12, 0x7FFFFFF0);
  PutU32At(f.Sqi, 4 * 12, 0);
  PutU32At(f.Sqi, 5 * 12, 100);
  f.Write(base);
  auto b = Open();
  // Damaged messages keep their place in the walk, since the ids come from the index; only header
  // and text suffer.
  EXPECT_EQ(Walk(*b), (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
  b->SeekFrom(1);
  b->ReadHeader();
  EXPECT_EQ(Lines(*b, 79), (std::vector<std::string>{"Text", ""}));
  for (int32_t n = 2; n <= 6; ++n) {
    b->SeekFrom(n);
    b->ReadHeader();
    if (n <= 3) {
      EXPECT_EQ(b->GetToName(), "Sysop") << n;  // the header itself is sound
    } else {
      EXPECT_EQ(b->GetToName(), "") << n;
    }
    b->RewindText();
    // One empty line and then the end: the same picture as an empty text, so callers need no
    // special case for damage.
    EXPECT_EQ(b->NextTextLine(79), "") << n;
    EXPECT_TRUE(b->TextEnded()) << n;
  }
}

TEST_F(SquishRead, TextCutByTheEndOfTheFileKeepsWhatIsThere) {
  Builder f;
  Message m;
  m.Text = "abcdefghij";
  f.AddMessage(m);
  // One zero byte and five letters make six. MsgLength still promises the full text, so the reader
  // has to stop at what the file really holds.
  f.Sqd.resize(f.Sqd.size() - 6);  // zero byte and "fghij" gone
  f.Write(base);
  auto b = Open();
  b->SeekFrom(1);
  b->ReadHeader();
  EXPECT_EQ(Lines(*b, 79), (std::vector<std::string>{"abcde"}));
}

TEST_F(SquishRead, IndexAndCountDisagree) {
  Builder f;
  for (int i = 0; i < 3; ++i) f.AddMessage(Message{});
  // The smaller of the header's count and the index's whole entries wins. Here it is 2 of 3; with
  // 1000 it is the 3 present; and after the cut, 36 - 5 = 31 bytes hold only 2 entries.
  PutU32At(f.Sqd, NumMsgAt, 2);  // the third entry is stale
  f.Write(base);
  EXPECT_EQ(Walk(*Open()), (std::vector<int32_t>{1, 2}));
  PutU32At(f.Sqd, NumMsgAt, 1000);  // more than the index holds
  f.Write(base);
  EXPECT_EQ(Walk(*Open()), (std::vector<int32_t>{1, 2, 3}));
  f.Sqi.resize(f.Sqi.size() - 5);  // a torn last entry
  f.Write(base);
  EXPECT_EQ(Walk(*Open()), (std::vector<int32_t>{1, 2}));
}

TEST_F(SquishRead, LastRead) {
  // OpenBase is never called here: last-read values need only the path, and no data or index file
  // exists.
  TSquishMsgBase b;
  b.AssignPath(base);
  EXPECT_EQ(b.GetLastRead(0), 0);
  b.PutLastRead(0, 17);
  EXPECT_EQ(ReadWholeFile(base + ".sql"), (std::vector<uint8_t>{17, 0, 0, 0}));
  // Each user has four bytes at user * 4, so user 3 writes at 12 and the file grows to 16 with the
  // gap zeroed. Users 1 and 2 thereby read as 0, the same as a user beyond the end.
  b.PutLastRead(3, 5);
  EXPECT_EQ(ReadWholeFile(base + ".sql"),
            (std::vector<uint8_t>{17, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0}));
  EXPECT_EQ(b.GetLastRead(3), 5);
  EXPECT_EQ(b.GetLastRead(4), 0);
  // A negative user is ignored on writing and reads as 0; the unchanged size of 16 shows that
  // nothing was written.
  b.PutLastRead(-1, 9);
  EXPECT_EQ(b.GetLastRead(-1), 0);
  EXPECT_EQ(ReadWholeFile(base + ".sql").size(), 16u);
}

TEST_F(SquishRead, CountMessagesWithoutOpening) {
  Builder f;
  for (int i = 0; i < 4; ++i) f.AddMessage(Message{});
  f.Write(base);
  TSquishMsgBase b;
  b.AssignPath(base);
  EXPECT_EQ(b.CountMessages(), 4);
  // A base that does not exist counts as empty rather than failing.
  TSquishMsgBase missing;
  missing.AssignPath(dir.File("nothing"));
  EXPECT_EQ(missing.CountMessages(), 0);
  EXPECT_FALSE(missing.BaseExists());
}

TEST_F(SquishRead, PersonalSearch) {
  Builder f;
  const struct {
    const char* to;
    uint32_t attributes;
    uint32_t hash;  // 0xFFFFFFFF: the right one
  } messages[] = {
      {"Sysop", 0, 0xFFFFFFFF},       // 1 found
      {"Hans Meier", 0, 0xFFFFFFFF},  // 2 found through the second name
      {"SYSOP", 0x0004, 0xFFFFFFFF},  // 3 received
      {"sysop", 0, 0xFFFFFFFF},       // 4 found
      {"Sysop", 0, 12345},            // 5 hash does not fit: not a candidate
      {"Sysop Zwei", 0, 0xFFFFFFFF},  // 6 another name
  };
  for (const auto& m : messages) {
    Message msg;
    msg.To = m.to;
    msg.Attributes = m.attributes;
    // Overrides the hash stored in the index entry. Message 5 carries the right name but a wrong
    // hash, and is skipped, because the search picks its candidates by hash.
    msg.IndexHash = m.hash;
    f.AddMessage(msg);
  }
  f.Write(base);
  auto b = Open();
  // Names match in any letter case, and either of the two is enough. Message 3 is left out because
  // it is already received, message 6 because the whole name must match, not its beginning.
  EXPECT_EQ(PersonalNumbers(*b, "sYsOp", "Hans Meier", 10), (std::vector<int32_t>{1, 2, 4}));
  EXPECT_FALSE(b->Found());
  EXPECT_EQ(b->NameHash("Sysop"), b->NameHash("SYSOP"));
}

}  // namespace

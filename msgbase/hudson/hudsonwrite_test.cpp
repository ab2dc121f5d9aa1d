// Saving, rewriting and deleting messages, and what a failure leaves.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "msgbase/core/byteimage.h"
#include "msgbase/core/faultloop.h"
#include "msgbase/core/fileio.h"
#include "msgbase/core/testdir.h"
#include "msgbase/hudson/hudsonfixture.h"
#include "msgbase/hudson/hudsonmsgbase.h"

namespace {

// Two snapshots compare equal only if the same file names hold the same bytes. A refused save that
// creates an export list therefore shows up just like one that changes a byte in an existing file.
std::map<std::string, std::vector<uint8_t>> Snapshot(const std::string& dir) {
  std::map<std::string, std::vector<uint8_t>> files;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    files[e.path().filename().string()] = ReadWholeFile(e.path().string());
  }
  return files;
}

// The mail type is set before StartNewMessage, because netmail gets its point lines ahead of the
// body, and the text comes last. The result lives in memory until SaveMessage. The echo flag is
// not touched here, so a test that wants an export entry calls PutEcho before it saves.
void Compose(THudsonMsgBase& base, uint8_t mailType, const std::string& text = "Hello") {
  base.PutMailType(mailType);
  base.StartNewMessage();
  base.PutDestAddr({2, 240, 5, 0});
  base.PutOrigAddr({2, 241, 6, 0});
  base.PutFromName("Writer");
  base.PutToName("Sysop");
  base.PutSubject("Subject");
  base.PutDateText("03-07-96");
  base.PutTimeText("12:34");
  base.AppendLine(text);
}

// The counters and the export lists agree with the index, and the base opens.
void ExpectConsistent(const std::string& dir, const std::string& context) {
  // A separate object opens the base from disk, so nothing the tested object still holds in memory
  // can stand in for what the files say. A failing ASSERT here ends just this helper; the calling
  // test runs on.
  THudsonMsgBase check;
  check.AssignPath(BoardPath(1, dir));
  ASSERT_EQ(check.CheckFiles(), 0) << context;
  ASSERT_EQ(check.OpenBase(), 0) << context;
  InfoFields info = ReadInfo(dir);
  std::vector<IdxRecord> idx = ReadIdx(dir);
  // The expected counts are rebuilt from the index, leaving out deleted records. With messages on
  // boards 1, 2 and 2 and the first of board 2 deleted, this gives a total of 2 and one message on
  // each board.
  uint16_t total = 0;
  std::map<int, uint16_t> boards;
  for (const IdxRecord& r : idx) {
    if (r.Number == 0xFFFF) continue;
    ++total;
    ++boards[r.Board];
  }
  uint16_t high = 0;  // deleting keeps the highest number
  // The headers are used here because a deleted index record has lost its number while its header
  // keeps it. After deleting message 3 of three, the index would give 2, but the counter rightly
  // stays at 3.
  for (const auto& h : ReadHeaders(dir)) high = std::max(high, GetU16At(h, 0));
  EXPECT_EQ(info.High, high) << context;
  EXPECT_EQ(info.Total, total) << context;
  for (auto [board, count] : boards) EXPECT_EQ(info.Board[board], count) << context;
  if (PathExists(BaseFile(dir, "ECHOMAIL.BBS"))) {
    // An export entry is a zero-based record position, so it must lie below the record count. An
    // entry left behind by a save that was taken back would point at or past the end.
    for (uint16_t pos : ReadWords(BaseFile(dir, "ECHOMAIL.BBS"))) {
      EXPECT_LT(pos, idx.size()) << context;
    }
  }
  std::vector<std::vector<uint8_t>> headers = ReadHeaders(dir);
  std::vector<uint8_t> txt = ReadWholeFile(BaseFile(dir, "MSGTXT.BBS"));
  for (const auto& h : headers) {
    // Start block plus block count is the first block after the text, and blocks are 256 bytes:
    // start 3 with 1 block needs 1024 bytes. The file may be longer, since a save cut short can
    // leave unused blocks at the end.
    EXPECT_LE((GetU16At(h, 8) + GetU16At(h, 10)) * 256u, txt.size()) << context;
  }
}

// Saves into an empty base and checks the stored bytes at their offsets, so a shifted field fails
// even if the getters and setters agree with each other.
TEST(HudsonSaveTest, FirstMessageOfANewBase) {
  TestDir dir;
  THudsonMsgBase base;
  base.AssignPath(BoardPath(5, dir.Path()));
  ASSERT_EQ(base.OpenBase(), 0);
  Compose(base, MailTypeLocal, "Hello world");
  base.PutReplyTo(0x12345);
  base.PutCost(7);
  ASSERT_EQ(base.SaveMessage(), 0);
  // No seek is needed here: SaveMessage makes the stored message the current one. Numbers start at
  // 1 and positions at 0, so the first message is number 1 at position 0.
  EXPECT_EQ(base.GetMsgNumber(), 1);
  EXPECT_EQ(base.GetMsgPosition(), 0);
  EXPECT_TRUE(base.Found());
  EXPECT_EQ(base.GetHighMsgNumber(), 1);
  EXPECT_EQ(base.GetTotalMessages(), 1);
  base.CloseBase();

  InfoFields info = ReadInfo(dir.Path());
  EXPECT_EQ(info.Low, 1);
  EXPECT_EQ(info.High, 1);
  EXPECT_EQ(info.Total, 1);
  EXPECT_EQ(info.Board[5], 1);
  std::vector<std::vector<uint8_t>> headers = ReadHeaders(dir.Path());
  ASSERT_EQ(headers.size(), 1u);
  const std::vector<uint8_t>& h = headers[0];
  EXPECT_EQ(GetU16At(h, 0), 1);       // number
  EXPECT_EQ(GetU16At(h, 2), 0x2345);  // reply, low 16 bits
  EXPECT_EQ(GetU16At(h, 8), 0);       // start block
  EXPECT_EQ(GetU16At(h, 10), 1);      // blocks
  EXPECT_EQ(GetU16At(h, 12), 240);
  EXPECT_EQ(GetU16At(h, 14), 5);
  EXPECT_EQ(GetU16At(h, 16), 241);
  EXPECT_EQ(GetU16At(h, 18), 6);
  EXPECT_EQ(h[20], 2);
  EXPECT_EQ(h[21], 2);
  EXPECT_EQ(GetU16At(h, 22), 7);
  EXPECT_EQ(h[26], 5);
  // These strings are stored as a length byte followed by the characters: 6 bytes for the time, 9
  // for the date. The literals are split because a hex escape takes in each hex digit that
  // follows, so the 1 of 12:34 would become part of it.
  EXPECT_EQ(std::string(h.begin() + 27, h.begin() + 33), "\x05" "12:34");
  EXPECT_EQ(std::string(h.begin() + 33, h.begin() + 42), "\x08" "03-07-96");
  // There is just one closing CR. AppendLine already ended the text with it, and SaveMessage adds
  // one only when the last character is something else.
  EXPECT_EQ(ReadStoredText(dir.Path(), h), "Hello world\r");
  EXPECT_EQ(ReadToIdx(dir.Path()), std::vector<std::string>{"Sysop"});
  std::vector<IdxRecord> idx = ReadIdx(dir.Path());
  ASSERT_EQ(idx.size(), 1u);
  EXPECT_EQ(idx[0].Number, 1);
  EXPECT_EQ(idx[0].Board, 5);
}

// Covers the defaults of a new message and the fitting of overlong or oddly written values. Names
// are cut to 35 characters and the subject to 72.
TEST(HudsonSaveTest, FieldsAreCutToTheirCapacity) {
  TestDir dir;
  THudsonMsgBase base;
  base.AssignPath(BoardPath(1, dir.Path()));
  ASSERT_EQ(base.OpenBase(), 0);
  base.StartNewMessage();
  EXPECT_EQ(base.GetToName(), "* Blank *");
  EXPECT_EQ(base.GetDateText(), "00.00.00");
  EXPECT_EQ(base.GetTimeText(), "00:00");
  base.PutToName(std::string(40, 't'));
  base.PutFromName(std::string(36, 'f'));
  base.PutSubject(std::string(80, 's'));
  EXPECT_EQ(base.GetToName(), std::string(35, 't'));
  EXPECT_EQ(base.GetFromName(), std::string(35, 'f'));
  EXPECT_EQ(base.GetSubject(), std::string(72, 's'));
  // The second member also holds the expected time in the second loop.
  struct Case {
    std::string in, date;
  };
  // A one-digit first part gets a leading zero, other separators become dashes, and the result is
  // cut to eight characters. That is why a four-digit year keeps its first two digits: 03-07-1996
  // turns into 03-07-19.
  for (const Case& c : {Case{"03-07-96", "03-07-96"}, Case{"3-07-96", "03-07-96"},
                        Case{"03-07-1996", "03-07-19"}, Case{"03/07/96", "03-07-96"}}) {
    base.PutDateText(c.in);
    EXPECT_EQ(base.GetDateText(), c.date) << c.in;
  }
  // Times follow the same pattern with five characters and a colon, so the seconds drop off.
  for (const Case& c : {Case{"12:34", "12:34"}, Case{"9:05", "09:05"}, Case{"12:34:56", "12:34"},
                        Case{"12.34", "12:34"}}) {
    base.PutTimeText(c.in);
    EXPECT_EQ(base.GetTimeText(), c.date) << c.in;
  }
}

// A block is one length byte plus up to 255 characters. The 255 characters fill the first block,
// and AppendText adds no CR, so SaveMessage appends one. It opens a second block of length 1,
// which makes 2 blocks or 512 bytes.
TEST(HudsonSaveTest, TextOf255CharactersTakesTwoBlocks) {
  TestDir dir;
  THudsonMsgBase base;
  base.AssignPath(BoardPath(1, dir.Path()));
  ASSERT_EQ(base.OpenBase(), 0);
  base.PutMailType(MailTypeLocal);
  base.StartNewMessage();
  base.AppendText(std::string(255, 'z'));
  ASSERT_EQ(base.SaveMessage(), 0);
  base.CloseBase();
  std::vector<uint8_t> txt = ReadWholeFile(BaseFile(dir.Path(), "MSGTXT.BBS"));
  ASSERT_EQ(txt.size(), 512u);
  EXPECT_EQ(txt[0], 255);
  EXPECT_EQ(txt[255], 'z');
  EXPECT_EQ(txt[256], 1);
  EXPECT_EQ(txt[257], 13);
  EXPECT_EQ(GetU16At(ReadHeaders(dir.Path())[0], 10), 2);
}

TEST(HudsonSaveTest, MailTypeDecidesBitsAndExportLists) {
  struct Case {
    uint8_t mailType;
    bool echo;
    uint8_t bits;      // of 0x02 | 0x04 | 0x20
    const char* list;  // nullptr: no list written
  };
  const Case cases[] = {
      {MailTypeLocal, false, 0x00, nullptr}, {MailTypeLocal, true, 0x00, nullptr},
      {MailTypeEcho, false, 0x00, nullptr},  {MailTypeEcho, true, 0x20, "ECHOMAIL.BBS"},
      {MailTypeNet, false, 0x04, nullptr},   {MailTypeNet, true, 0x06, "NETMAIL.BBS"},
  };
  for (const Case& c : cases) {
    TestDir dir;
    HudsonFixture fx;
    // With two messages already stored, the new one lands at position 2. That is the word expected
    // in the export list, and it differs from the message number, 3.
    fx.Add({.Number = 1, .Board = 3}).Add({.Number = 2, .Board = 3});
    fx.Write(dir.Path());
    THudsonMsgBase base;
    base.AssignPath(BoardPath(3, dir.Path()));
    ASSERT_EQ(base.OpenBase(), 0);
    Compose(base, c.mailType);
    base.PutPrivateFlag(true);
    base.PutLocalFlag(true);
    // Bits left from somewhere else are put right by the mail type.
    base.PutKillSentFlag(true);
    base.PutEcho(c.echo);
    EXPECT_EQ(base.GetEchoedFlag(), c.echo);
    ASSERT_EQ(base.SaveMessage(), 0);
    base.CloseBase();
    std::vector<uint8_t> h = ReadHeaders(dir.Path())[2];
    std::string context = std::to_string(c.mailType) + (c.echo ? " echo" : "");
    // The mask 0x26 picks out the three bits SaveMessage derives from mail type and echo flag.
    // Netmail with echo gives 0x02 plus 0x04, netmail without it just 0x04, and local mail clears
    // all three even when echo is on.
    EXPECT_EQ(h[24] & 0x26, c.bits) << context;
    EXPECT_EQ(h[24] & 0x48, 0x48) << context;  // private and local kept
    EXPECT_EQ(h[25], 0x01) << context;
    // Both lists are looked for in each case, so an entry written to the list of the other mail
    // type is caught too.
    for (const char* list : {"ECHOMAIL.BBS", "NETMAIL.BBS"}) {
      bool expected = c.list && std::string(c.list) == list;
      EXPECT_EQ(PathExists(dir.File(list)), expected) << context << " " << list;
      if (expected) {
        EXPECT_EQ(ReadWords(dir.File(list)), std::vector<uint16_t>{2}) << context;
      }
    }
  }
}

// The list already exists under a lower-case name and holds the word 7. The saves must append to
// that file and keep its old entry, adding positions 0 and 1 of the new base.
TEST(HudsonSaveTest, ExportListGrowsByOneWordPerMessage) {
  TestDir dir;
  WriteWholeFile(dir.File("echomail.bbs"), std::vector<uint8_t>{7, 0});
  THudsonMsgBase base;
  base.AssignPath(BoardPath(1, dir.Path()));
  ASSERT_EQ(base.OpenBase(), 0);
  for (int i = 0; i < 2; ++i) {
    Compose(base, MailTypeEcho);
    base.PutEcho(true);
    ASSERT_EQ(base.SaveMessage(), 0);
  }
  EXPECT_EQ(ReadWords(dir.File("echomail.bbs")), (std::vector<uint16_t>{7, 0, 1}));
  // The direct call appends whatever position it is given. Position 9 is stored although the base
  // holds just two messages.
  EXPECT_EQ(base.AppendExportRecord("ECHOMAIL.BBS", 9), 0);
  EXPECT_EQ(ReadWords(dir.File("echomail.bbs")), (std::vector<uint16_t>{7, 0, 1, 9}));
}

TEST(HudsonSaveTest, NetmailFromAndToPointsGetsControlLines) {
  struct Case {
    uint8_t mailType;
    std::vector<std::string> lines;
  };
  // The first control line is a split literal because F is a hex digit and would be read as part
  // of the escape. T is not one, so the second line can stay whole.
  const Case cases[] = {
      {MailTypeNet, {"\x01" "FMPT 7", "\x01TOPT 3", "Body"}},
      {MailTypeEcho, {"Body"}},
      {MailTypeLocal, {"Body"}},
  };
  for (const Case& c : cases) {
    TestDir dir;
    THudsonMsgBase base;
    base.AssignPath(BoardPath(1, dir.Path()));
    ASSERT_EQ(base.OpenBase(), 0);
    base.PutMailType(c.mailType);
    base.StartNewMessage();
    base.PutOrigAddr({2, 240, 5, 7});
    base.PutDestAddr({2, 241, 1, 3});
    FidoAddress orig;
    base.GetOrigAddr(orig);
    EXPECT_EQ(orig.Point, 7);
    base.AppendLine("Body");
    ASSERT_EQ(base.SaveMessage(), 0);
    // Reading the header back replaces the one in memory, which still knew point 7. The stored
    // record has no room for a point, so it comes back as 0.
    base.SeekFrom(1);
    base.ReadHeader();
    base.GetOrigAddr(orig);
    EXPECT_EQ(orig.Point, 0);  // points live in the text only
    base.RewindText();
    std::vector<std::string> lines;
    // The limit of 10 lines ends the loop even if the end of the text were never reported. An
    // empty line is dropped just when reading it reached the end; a blank line inside the text
    // would be kept.
    while (!base.TextEnded() && lines.size() < 10) {
      std::string line = base.NextTextLine(79);
      if (!base.TextEnded() || !line.empty()) lines.push_back(line);
    }
    EXPECT_EQ(lines, c.lines) << int(c.mailType);
  }
}

// The limit is 64 blocks of 255 characters, 16320 in all, with the closing CR counted. The cases
// lie on both sides of it.
TEST(HudsonSaveTest, TextBeyondSixtyFourBlocksIsRefusedWhole) {
  TestDir dir;
  THudsonMsgBase base;
  base.AssignPath(BoardPath(1, dir.Path()));
  ASSERT_EQ(base.OpenBase(), 0);
  // Exactly 64 full blocks fit, the closing CR is left out.
  base.StartNewMessage();
  // The text fills the last block to its end, so FullText() is true and SaveMessage leaves out the
  // CR instead of failing.
  base.AppendText(std::string(64 * 255, 'x'));
  ASSERT_EQ(base.SaveMessage(), 0);
  EXPECT_EQ(GetU16At(ReadHeaders(dir.Path())[0], 10), 64);
  // With its CR a text of 16319 characters fits too.
  base.StartNewMessage();
  base.AppendLine(std::string(64 * 255 - 1, 'y'));
  ASSERT_EQ(base.SaveMessage(), 0);

  auto before = Snapshot(dir.Path());
  base.PutMailType(MailTypeEcho);
  base.StartNewMessage();
  base.PutEcho(true);
  // That makes 16321 characters, one too many. Echo mail is used so that a message stored by
  // mistake would also show in the snapshot as an export list.
  base.AppendLine(std::string(64 * 255, 'w'));  // the CR does not fit
  EXPECT_EQ(base.SaveMessage(), HudsonErrTextTooLong);
  base.StartNewMessage();
  base.AppendText(std::string(70 * 255, 'v'));
  EXPECT_EQ(base.SaveMessage(), HudsonErrTextTooLong);
  EXPECT_EQ(Snapshot(dir.Path()), before);
  // A new message starts afresh.
  base.StartNewMessage();
  base.AppendLine("short");
  EXPECT_EQ(base.SaveMessage(), 0);
  // The two large messages took numbers 1 and 2. The refused saves returned before any counter was
  // raised, so the next number is 3.
  EXPECT_EQ(base.GetMsgNumber(), 3);
}

TEST(HudsonSaveTest, FullBasesRefuseAndWriteNothing) {
  // 65535 would read as a deleted index record: 65534 is the last number.
  for (uint16_t high : {65535, 65534}) {
    TestDir dir;
    HudsonFixture fx;
    // The index and header hold number 7, so the limit is reached through the counter alone.
    // SaveMessage goes by the highest of counter, last header and index.
    fx.Add({.Number = 7});
    fx.CountersSet = true;
    fx.High = high;
    fx.Write(dir.Path());
    THudsonMsgBase base;
    base.AssignPath(BoardPath(1, dir.Path()));
    ASSERT_EQ(base.OpenBase(), 0);
    auto before = Snapshot(dir.Path());
    Compose(base, MailTypeEcho);
    base.PutEcho(true);
    EXPECT_EQ(base.SaveMessage(), HudsonErrNoNumber) << high;
    EXPECT_EQ(Snapshot(dir.Path()), before) << high;
    EXPECT_TRUE(base.LockBase());  // the refused save gave the lock back
    base.UnlockBase();
  }
  {
    TestDir dir;
    HudsonFixture fx;
    // This is the last number that still leaves room: 65533 plus 1 gives 65534, which must be
    // found again by a seek and not be taken for a deleted record.
    fx.Add({.Number = 65533});
    fx.Write(dir.Path());
    THudsonMsgBase base;
    base.AssignPath(BoardPath(1, dir.Path()));
    ASSERT_EQ(base.OpenBase(), 0);
    Compose(base, MailTypeLocal);
    ASSERT_EQ(base.SaveMessage(), 0);
    EXPECT_EQ(base.GetMsgNumber(), 65534);
    EXPECT_EQ(base.SeekLast(), 65534);
  }
  {
    TestDir dir;
    HudsonFixture fx;
    fx.Add({.Number = 1});
    fx.Write(dir.Path());
    // Grows the text file to 65281 blocks without adding messages. A start block is a 16-bit
    // field, so the save has to refuse before it writes a header or raises a counter.
    std::filesystem::resize_file(BaseFile(dir.Path(), "MSGTXT.BBS"), (65280 + 1) * 256);
    THudsonMsgBase base;
    base.AssignPath(BoardPath(1, dir.Path()));
    ASSERT_EQ(base.OpenBase(), 0);
    auto sizes = std::filesystem::file_size(BaseFile(dir.Path(), "MSGHDR.BBS"));
    Compose(base, MailTypeLocal);
    EXPECT_EQ(base.SaveMessage(), HudsonErrTextFull);
    EXPECT_EQ(std::filesystem::file_size(BaseFile(dir.Path(), "MSGHDR.BBS")), sizes);
    EXPECT_EQ(ReadInfo(dir.Path()).High, 1);
  }
}

class HudsonChangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HudsonFixture fx;
    fx.Add({.Number = 1, .Board = 1, .To = "Anna"})
        .Add({.Number = 2, .Board = 2, .To = "Bert"})
        .Add({.Number = 3, .Board = 2, .To = "Carl"});
    fx.Write(dir.Path());
    base.AssignPath(BoardPath(2, dir.Path()));
    ASSERT_EQ(base.OpenBase(), 0);
  }
  // Members are destroyed in reverse order, so the base goes before the directory that holds its
  // files.
  TestDir dir;
  THudsonMsgBase base;
};

TEST_F(HudsonChangeTest, DeleteMarksTheIndexAndLowersTheCountsOnce) {
  base.SeekFrom(2);  // the list window deletes without reading the header
  EXPECT_EQ(base.DeleteMessage(), 0);
  std::vector<IdxRecord> idx = ReadIdx(dir.Path());
  EXPECT_EQ(idx[1].Number, 0xFFFF);
  // The board stays in the deleted index record. A record outside the 200 boards would make the
  // files look like no message base.
  EXPECT_EQ(idx[1].Board, 2);
  EXPECT_EQ(ReadToIdx(dir.Path())[1], "* Deleted *");
  EXPECT_EQ(ReadHeaders(dir.Path())[1][24] & 0x01, 0x01);
  EXPECT_EQ(GetU16At(ReadHeaders(dir.Path())[1], 0), 2);  // the header keeps its number
  InfoFields info = ReadInfo(dir.Path());
  EXPECT_EQ(info.Total, 2);
  EXPECT_EQ(info.Board[2], 1);
  EXPECT_EQ(info.Board[1], 1);
  EXPECT_EQ(info.High, 3);
  EXPECT_TRUE(base.GetDeletedFlag());

  // The position is set directly because a seek for number 2 no longer finds the message.
  // DeleteMessage then reads the deleted bit from the stored header and leaves the counts alone.
  base.PutMsgPosition(1);
  EXPECT_EQ(base.DeleteMessage(), 0);  // a second time changes no count
  EXPECT_EQ(ReadInfo(dir.Path()).Total, 2);
  EXPECT_EQ(ReadInfo(dir.Path()).Board[2], 1);

  // On board 2 this must land on message 3: number 1 belongs to board 1 and number 2 is deleted.
  base.SeekFrom(0);
  base.ReadHeader();
  EXPECT_EQ(base.GetMsgNumber(), 3);
  ExpectConsistent(dir.Path(), "after delete");
}

// DeleteMessage accepts positions from 0 up to the stored record count, here 3. The cases are no
// seek, a seek past the last message, a negative position and one beyond the end.
TEST_F(HudsonChangeTest, DeleteWithoutACurrentMessageChangesNothing) {
  auto before = Snapshot(dir.Path());
  EXPECT_NE(base.DeleteMessage(), 0);  // nothing sought yet
  base.SeekFrom(4);
  EXPECT_FALSE(base.Found());
  EXPECT_NE(base.DeleteMessage(), 0);
  base.PutMsgPosition(-1);
  EXPECT_NE(base.DeleteMessage(), 0);
  base.PutMsgPosition(99);
  EXPECT_NE(base.DeleteMessage(), 0);
  EXPECT_EQ(Snapshot(dir.Path()), before);
}

TEST_F(HudsonChangeTest, DeleteKeepsTheCallersLockAndFreesItsOwn) {
  // A second handle on the same file shows from outside whether the base holds its lock: locking
  // the region works when it is free and returns 33, the DOS lock violation, when it is taken.
  DosFile probe;
  probe.Assign(BaseFile(dir.Path(), "MSGINFO.BBS"));
  ASSERT_EQ(ResetRetry(probe, 1), 0);

  base.SeekFrom(2);
  ASSERT_EQ(base.DeleteMessage(), 0);
  EXPECT_EQ(LockRegion(probe, 406, 1), 0);  // its own lock is gone
  // The probe has to give the region back, or the LockBase call below would run into it.
  ASSERT_EQ(UnlockRegion(probe, 406, 1), 0);

  ASSERT_TRUE(base.LockBase());
  base.SeekFrom(3);
  ASSERT_EQ(base.DeleteMessage(), 0);
  EXPECT_EQ(LockRegion(probe, 406, 1), 33);  // the caller's lock stays
  EXPECT_EQ(ReadInfo(dir.Path()).Total, 1);  // counters are written at once
  ASSERT_TRUE(base.UnlockBase());
  EXPECT_EQ(LockRegion(probe, 406, 1), 0);
}

TEST_F(HudsonChangeTest, ReceivedMarkIsWrittenIntoTheRecipientIndex) {
  base.SeekFrom(3);
  base.ReadHeader();
  base.PutReceivedFlag(true);
  base.RewriteHeader();
  EXPECT_EQ(ReadToIdx(dir.Path())[2], "* Received *");
  EXPECT_EQ(ReadHeaders(dir.Path())[2][24] & 0x10, 0x10);
  // A received message is still a live one. The name in the recipient index changes, while the
  // index number and the counters stay as they were.
  EXPECT_EQ(ReadIdx(dir.Path())[2].Number, 3);
  EXPECT_EQ(ReadInfo(dir.Path()).Total, 3);

  // With the flag cleared, RewriteHeader takes the recipient index entry from the header's name
  // again, so the received mark is undone.
  base.PutReceivedFlag(false);
  base.PutToName("Dora");
  base.RewriteHeader();
  EXPECT_EQ(ReadToIdx(dir.Path())[2], "Dora");
}

TEST_F(HudsonChangeTest, RewriteHeaderNeverWritesAHeaderOverAnotherMessage) {
  auto before = Snapshot(dir.Path());
  base.SeekFrom(2);
  base.RewriteHeader();  // no header read yet
  base.ReadHeader();
  base.SeekFrom(3);
  base.PutReceivedFlag(true);
  base.RewriteHeader();  // the header in memory is message 2's
  // No message has this number or a higher one, so there is no current record to write to.
  base.SeekFrom(9);
  base.RewriteHeader();
  EXPECT_EQ(Snapshot(dir.Path()), before);

  base.StartNewMessage();
  base.AppendLine("new");
  ASSERT_EQ(base.SaveMessage(), 0);
  base.PutReceivedFlag(true);
  base.RewriteHeader();  // the saved message may be changed at once
  EXPECT_EQ(ReadToIdx(dir.Path())[3], "* Received *");
}

// SaveMessage also resets the state that seeking works from. From message 4 the previous one on
// board 2 is 3, the next one is 4 again, and one more step runs off the end.
TEST_F(HudsonChangeTest, SavedMessageIsCurrentForTheNextSteps) {
  base.StartNewMessage();
  base.AppendLine("four");
  ASSERT_EQ(base.SaveMessage(), 0);
  EXPECT_EQ(base.GetMsgNumber(), 4);
  EXPECT_EQ(base.GetMsgPosition(), 3);
  EXPECT_TRUE(base.Found());
  base.SeekPrevious();
  base.ReadHeader();
  EXPECT_EQ(base.GetMsgNumber(), 3);
  base.SeekNext();
  base.ReadHeader();
  EXPECT_EQ(base.GetMsgNumber(), 4);
  base.SeekNext();
  EXPECT_FALSE(base.Found());
}

// Two messages (of boards 1 and secondBoard), opened on board 1.
struct FaultScene {
  explicit FaultScene(uint8_t secondBoard = 1) {
    HudsonFixture fx;
    fx.Add({.Number = 1}).Add({.Number = 2, .Board = secondBoard});
    fx.Write(dir.Path());
    base.AssignPath(BoardPath(1, dir.Path()));
  }
  TestDir dir;
  THudsonMsgBase base;
  // Return code of the operation run under a fault, kept here for the checks that follow it.
  uint16_t result = 0;
};

// The second message on board 2, an export list, an echomail composed.
struct SaveScene : FaultScene {
  SaveScene() : FaultScene(2) {
    // The list starts with one entry, position 1. A save that is taken back must leave exactly
    // this word.
    WriteWholeFile(BaseFile(dir.Path(), "ECHOMAIL.BBS"), std::vector<uint8_t>{1, 0});
    // EXPECT is used because ASSERT returns from the function and does not compile in a
    // constructor.
    EXPECT_EQ(base.OpenBase(), 0);
    // 600 characters and the CR take three blocks: 255, 255 and 91.
    Compose(base, MailTypeEcho, std::string(600, 'e'));
    base.PutEcho(true);
  }
};

// Standing on the second message, as the message list deletes.
struct DeleteScene : FaultScene {
  // Both messages are on board 1 here, the board the base is opened on, so the seek finds number
  // 2.
  DeleteScene() {
    EXPECT_EQ(base.OpenBase(), 0);
    base.SeekFrom(2);
  }
};

// Every single failing file operation of a save: the save reports it (or
// stores everything), and the base opens with files and counters that agree.
TEST(HudsonFaultTest, AnErrorAnywhereInASaveLeavesAConsistentBase) {
  // Once any operation; or every write from the n-th on (a full disk).
  for (FaultPlan plan :
       {FaultPlan{.Error = 29}, FaultPlan{.Error = 39, .Persistent = true, .Kind = FsOp::Write}}) {
    // When writes go on failing, the undo cannot write the counters back either. It does not need
    // to: SaveMessage writes them after the records and the export entry, so if that write fails
    // the old counters are still on disk.
    int total = ForEachFault<SaveScene>(
        plan, [](SaveScene& s) { s.result = s.base.SaveMessage(); },
        [](SaveScene& s, const FaultStep& step) {
          s.base.CloseBase();
          const std::string& dir = s.dir.Path();
          std::string context = "operation " + std::to_string(step.N);
          if (step.Clean()) {
            EXPECT_EQ(s.result, 0);
          }
          ExpectConsistent(dir, context);
          size_t records = ReadIdx(dir).size();
          // HudsonErrLock is left out because it has two meanings for a save. Either the lock was
          // not obtained and nothing was written, or the unlock failed after the whole message was
          // stored, so there may be 2 or 3 records.
          if (s.result != 0 && s.result != HudsonErrLock) {
            EXPECT_EQ(records, 2u) << context << " code " << s.result;
            EXPECT_EQ(ReadWords(BaseFile(s.dir.Path(), "ECHOMAIL.BBS")), std::vector<uint16_t>{1})
                << context;
          }
          // The next save gets the next number.
          THudsonMsgBase again;
          again.AssignPath(BoardPath(1, dir));
          ASSERT_EQ(again.OpenBase(), 0);
          Compose(again, MailTypeLocal);
          ASSERT_EQ(again.SaveMessage(), 0) << context;
          // This follows what was really stored: number 3 after a save that was taken back, 4
          // after one that went in.
          EXPECT_EQ(again.GetMsgNumber(), static_cast<int32_t>(records) + 1) << context;
        });
    // A loop that hardly ran would pass the checks above without testing much, so a minimum is
    // demanded.
    EXPECT_GT(total, 5);
  }
}

TEST(HudsonFaultTest, AnErrorInADeleteKeepsCountsAndMessage) {
  ForEachFault<DeleteScene>(
      FaultPlan{.Error = 29}, [](DeleteScene& s) { s.result = s.base.DeleteMessage(); },
      [](DeleteScene& s, const FaultStep& step) {
        const std::string& dir = s.dir.Path();
        std::string context = "operation " + std::to_string(step.N);
        // On failure DeleteMessage writes the three original records and the old counters back, so
        // the message must look untouched in each file.
        if (s.result != 0) {
          EXPECT_EQ(ReadIdx(dir)[1].Number, 2) << context;
          EXPECT_EQ(ReadToIdx(dir)[1], "Sysop") << context;
          EXPECT_EQ(ReadHeaders(dir)[1][24] & 0x01, 0) << context;
          EXPECT_EQ(ReadInfo(dir).Total, 2) << context;
        }
        // Deleting again finishes the job with the right counts.
        s.base.SeekFrom(2);
        // After a successful delete the index no longer holds number 2, so there is nothing left
        // to do. After a failed one the message is found, and this second try lowers the counts
        // for the first time.
        if (s.base.Found()) {
          EXPECT_EQ(s.base.DeleteMessage(), 0) << context;
        }
        s.base.CloseBase();
        ExpectConsistent(dir, context);
      });
}

}  // namespace

// Reading stored messages: header fields, attributes, the date field forms,
// the addressing control lines and the text.
#include <gtest/gtest.h>

#include "msgbase/core/address.h"
#include "msgbase/core/faultfs.h"
#include "msgbase/core/msgbuilder.h"
#include "msgbase/factory.h"
#include "msgbase/fido/fidodate.h"
#include "msgbase/fido/fidofixture.h"

namespace {

// Gives each test a directory of its own, declared before the base so that the base is destroyed
// first, while the directory object still exists.
class FidoReadTest : public ::testing::Test {
 protected:
  // Stores m as 1.msg and loads it.
  void Load(const StoredMessage& m) {
    WriteMessageFile(dir, "1.msg", m);
    // A second Load in one test opens the new base before the assignment destroys the old one.
    // SeekFrom has to come before ReadHeader, which loads the current number.
    base = std::make_unique<OpenedBase>(dir.Path());
    (*base)->SeekFrom(1);
    (*base)->ReadHeader();
  }
  TFidoMsgBase& B() { return *base->Base; }
  TestDir dir;
  std::unique_ptr<OpenedBase> base;
};

// The sender fills all 36 bytes of its field, yet only 35 come back; a subject of 71 just fits its
// 72 bytes. Cost and reply number lie above 32767, so a signed read would show.
TEST_F(FidoReadTest, HeaderFieldsComeFromTheirOffsets) {
  StoredMessage m;
  m.From = std::string(36, 'F');  // no terminator inside the field
  m.To = "Erika";
  m.Subject = std::string(71, 's');
  m.Cost = 0xBEEF;
  m.ReplyTo = 65535;
  m.ReplyNext = 7;
  Load(m);
  EXPECT_EQ(B().GetFromName(), std::string(35, 'F'));
  EXPECT_EQ(B().GetToName(), "Erika");
  EXPECT_EQ(B().GetSubject(), std::string(71, 's'));
  EXPECT_EQ(B().GetCost(), 0xBEEF);
  EXPECT_EQ(B().GetReplyTo(), 65535);
  EXPECT_EQ(B().GetReplyNext(), 7);
  FidoAddress orig, dest;
  B().GetOrigAddr(orig);
  B().GetDestAddr(dest);
  EXPECT_EQ(AddressToText(orig), "1:240/5");  // zone 1 without an INTL line
  EXPECT_EQ(AddressToText(dest), "1:105/42");
  EXPECT_EQ(B().GetDateText(), "03-07-96");
  EXPECT_EQ(B().GetTimeText(), "09:05");
  EXPECT_TRUE(B().GetEchoedFlag());
  EXPECT_FALSE(B().GetDeletedFlag());
  EXPECT_EQ(B().GetSubArea(), 0);
}

// The header stores only net and node. ReadHeader starts both addresses with the default zone and
// lets an INTL line replace it: with the area at 2:240/5, message 1 comes from zone 2 and message
// 2 still from zone 3.
TEST(FidoAreaZoneTest, HeadersWithoutZoneTakeTheZoneOfTheAreasAddress) {
  TestDir dir;
  StoredMessage echo;  // no INTL line: the header has no zone
  StoredMessage net;
  net.Text = "\x01INTL 1:105/42 3:240/5\r";
  WriteMessageFile(dir, "1.msg", echo);
  WriteMessageFile(dir, "2.msg", net);
  struct Case {
    const char* ownAddress;
    const char* orig1;
    const char* orig2;
  } cases[] = {
      {"2:240/5", "2:240/5", "3:240/5"},
      {"2:240/5.1@fidonet", "2:240/5", "3:240/5"},
      {"", "1:240/5", "3:240/5"},       // no area address: zone 1
      {"240/5", "1:240/5", "3:240/5"},  // an address without a zone
      {"Unsinn", "1:240/5", "3:240/5"},
  };
  for (const Case& c : cases) {
    auto base = CreateMsgBase('F');
    base->AssignPath(dir.Path());
    PutAreaAddress(*base, c.ownAddress);
    ASSERT_EQ(base->OpenBase(), 0);
    FidoAddress orig, dest;
    base->SeekFrom(1);
    base->ReadHeader();
    base->GetOrigAddr(orig);
    base->GetDestAddr(dest);
    EXPECT_EQ(AddressToText(orig), c.orig1) << c.ownAddress;
    EXPECT_EQ(dest.Zone, orig.Zone) << c.ownAddress;
    base->SeekFrom(2);
    base->ReadHeader();
    base->GetOrigAddr(orig);
    EXPECT_EQ(AddressToText(orig), c.orig2) << c.ownAddress;
  }
  // The other formats take no zone from it.
  for (char letter : {'H', 'S', 'J', 'E'}) PutAreaAddress(*CreateMsgBase(letter), "2:240/5");
}

// Sets one bit per round and asks each getter in the table. Comparing the addresses of the two
// entries makes true the expected answer for the matching getter alone, so one that looks at a
// neighbour's bit fails.
TEST_F(FidoReadTest, EachAttributeIsItsBitOfTheWord) {
  for (const AttributeSlots& c : kSettableAttributes) {
    StoredMessage m;
    m.Attributes = c.FtsBit;
    Load(m);
    for (const AttributeSlots& other : kSettableAttributes) {
      EXPECT_EQ((B().*other.Get)(), &other == &c) << c.Name << " " << other.Name;
    }
  }
  // The bits without an attribute of their own set none.
  StoredMessage m;
  m.Attributes = 0x0020 | 0x0040 | 0x0200 | 0x0400 | 0x8000;
  Load(m);
  for (const AttributeSlots& c : kSettableAttributes) EXPECT_FALSE((B().*c.Get)()) << c.Name;
}

// Whatever the form, the result is month-day-year with two digits each, and the time without its
// seconds. An unknown month name still counts as read and gives month 00; a missing time gives
// 00000.
TEST(FidoDateFieldTest, TheThreeFormsReadAsMonthDayYearAndHoursMinutes) {
  struct Case {
    const char* field;
    const char* date;
    const char* time;
  };
  const Case cases[] = {
      {"07 Mar 96  09:05:00", "03-07-96", "09:05"},
      {" 7 Mar 96  09:05:00", "03-07-96", "09:05"},
      {"07 Mar 96 09:05:00", "03-07-96", "09:05"},
      {"31 dec 99  23:59:59", "12-31-99", "23:59"},
      {"Thu 07 Mar 96 09:05", "03-07-96", "09:05"},
      {"Thu  7 Mar 96  9:05", "03-07-96", "09:05"},
      {"07-03-1996 09:05", "03-07-96", "09:05"},
      {"07 Xyz 96  09:05:00", "00-07-96", "09:05"},
      {"07 Mar 96", "03-07-96", "00000"},
  };
  for (const Case& c : cases) {
    std::string date = "x", time = "y";
    EXPECT_TRUE(ParseFidoDateField(c.field, &date, &time)) << c.field;
    EXPECT_EQ(date, c.date) << c.field;
    EXPECT_EQ(time, c.time) << c.field;
  }
  // A refused field must leave both strings as they were.
  std::string date = "kept", time = "kept";
  EXPECT_FALSE(ParseFidoDateField("1996-03-07 09:05", &date, &time));
  EXPECT_EQ(date, "kept");
  EXPECT_EQ(time, "kept");
}

TEST_F(FidoReadTest, UnreadableDateFieldGivesTheFixedFallback) {
  StoredMessage m;
  m.DateField = "gestern abend";
  Load(m);
  EXPECT_EQ(B().GetDateText(), "09-06-89");
  EXPECT_EQ(B().GetTimeText(), "19:76");
}

TEST_F(FidoReadTest, ControlLinesAnywhereInTheTextGiveZonesAndPoints) {
  StoredMessage m;
  // FMPT stands in a literal of its own because F is a hex digit: written together, the escape
  // would become the single byte 0x1F. The LF before INTL is there to be skipped when the line is
  // recognised.
  m.Text = "Hallo\r\x01TOPT 3\rmitten im Text\r\n\x01INTL 1:105/42 2:240/5\r\x01" "FMPT 1\r";
  Load(m);
  FidoAddress orig, dest;
  B().GetOrigAddr(orig);
  B().GetDestAddr(dest);
  EXPECT_EQ(AddressToText(orig), "2:240/5.1");
  EXPECT_EQ(AddressToText(dest), "1:105/42.3");
  // The text itself is untouched by that and starts from its first byte.
  EXPECT_EQ(B().NextTextLine(90), "Hallo");
  EXPECT_FALSE(B().TextEnded());
}

// A word without a colon and a zone that is no number both give zone 0, replacing the default. A
// point of "x", or of 70000, which is above 65535, is ignored and stays 0. Net and node still come
// from the header.
TEST_F(FidoReadTest, DamagedControlLinesSetZoneZeroOrLeaveThePoint) {
  StoredMessage m;
  m.Text = "\x01INTL 1/105 zwei:240/5\r\x01TOPT x\r\x01" "FMPT 70000\r";
  Load(m);
  FidoAddress orig, dest;
  B().GetOrigAddr(orig);
  B().GetDestAddr(dest);
  EXPECT_EQ(dest, (FidoAddress{0, 105, 42, 0}));
  EXPECT_EQ(orig, (FidoAddress{0, 240, 5, 0}));
}

// ParseControlLine strips one LF and one ^A before matching in any letter case; the other two
// expect a line already stripped. XINTL does not match in its first four letters, so zones 3 and 4
// stay.
TEST_F(FidoReadTest, ControlLineSlotsParseWhatTheyAreGiven) {
  Load(StoredMessage{});
  B().ParseControlLine("\n\x01intl 3:1/2 4:5/6");
  B().ParsePointLine("TOPT 9");
  B().ParseIntlLine("XINTL 7:7/7 7:7/7");
  FidoAddress orig, dest;
  B().GetOrigAddr(orig);
  B().GetDestAddr(dest);
  EXPECT_EQ(dest.Zone, 3);
  EXPECT_EQ(dest.Point, 9);
  EXPECT_EQ(orig.Zone, 4);
}

TEST_F(FidoReadTest, TextEndsAtTheFirstZeroByte) {
  StoredMessage m;
  m.Text = std::string("eins\rzwei\r") + '\0' + "geheim\r";
  Load(m);
  EXPECT_EQ(AllLines(B(), 90), "eins|zwei|");
  B().RewindText();
  std::string bytes;
  // The end flag is set only by the read that finds nothing more, so each character is fetched
  // first and the flag asked afterwards.
  for (uint8_t c = B().NextTextChar(); !B().TextEnded(); c = B().NextTextChar()) bytes += char(c);
  EXPECT_EQ(bytes, "eins\rzwei\r");
  EXPECT_EQ(B().NextTextChar(), 0);
}

// The text comes to 14909 bytes, so the search for its end and the line reads must cross several
// windows. With no zero byte stored, the file size is the limit.
TEST_F(FidoReadTest, TextWithoutZeroAndLargerThanTheWindowReadsToItsEnd) {
  StoredMessage m;
  m.Text.clear();
  for (int i = 0; i < 600; ++i) m.Text += "Zeile " + std::to_string(i) + " mit etwas Text\r";
  m.Text += "Ende ohne Abschluss";
  m.Terminated = false;
  ASSERT_GT(m.Text.size(), 3 * fido::kWindowSize);
  Load(m);
  std::string all = AllLines(B(), 90);
  EXPECT_EQ(all.substr(0, 25), "Zeile 0 mit etwas Text|Ze");
  EXPECT_TRUE(all.ends_with("|Zeile 599 mit etwas Text|Ende ohne Abschluss|")) << all.substr(all.size() - 60);
  // Control lines at the far end are found as well.
  m.Text += "\r\x01INTL 1:105/42 2:240/5\r";
  Load(m);
  FidoAddress orig;
  B().GetOrigAddr(orig);
  EXPECT_EQ(orig.Zone, 2);
}

TEST_F(FidoReadTest, ShortHeaderReadsAsZerosAndEmptyText) {
  // The sizes cut the header inside and between fields. The attribute word lies at 186 and 187, so
  // up to 186 bytes nothing of it is left. At 190 the header is whole and only the text is
  // missing.
  for (size_t size : {0, 1, 40, 100, 145, 170, 187, 189, 190}) {
    StoredMessage m;
    m.From = "Absender";
    m.Attributes = 0xFFFF;
    std::vector<uint8_t> bytes = m.Bytes();
    bytes.resize(size);
    WriteWholeFile(dir.File("1.msg"), bytes);
    OpenedBase b(dir.Path());
    b->SeekFrom(1);
    b->ReadHeader();
    EXPECT_EQ(b->GetFromName(), size >= 9 ? "Absender" : std::string("Absender").substr(0, size));
    EXPECT_EQ(b->GetReplyNext(), 0) << size;
    if (size <= 186) {
      EXPECT_FALSE(b->GetPrivateFlag()) << size;
    }
    EXPECT_EQ(AllLines(*b.Base, 90), "") << size;
    EXPECT_TRUE(b->TextEnded()) << size;
  }
}

// The number map was filled at opening, so SeekNext still reaches 2. ReadHeader then finds no file
// and returns before it parses a date, which is why the old date remains while the header fields
// read as empty.
TEST_F(FidoReadTest, MissingMessageFileReadsEmptyAndDeleted) {
  WriteMessageFile(dir, "1.msg", StoredMessage{});
  WriteMessageFile(dir, "2.msg", StoredMessage{});
  OpenedBase b(dir.Path());
  b->SeekFrom(1);
  b->ReadHeader();
  ASSERT_EQ(b->GetDateText(), "03-07-96");
  ASSERT_EQ(::remove(dir.File("2.msg").c_str()), 0);  // another program deletes it
  b->SeekNext();
  EXPECT_EQ(b->GetMsgNumber(), 2);
  b->ReadHeader();
  EXPECT_EQ(b->ReadErrorCode(), 200);
  EXPECT_EQ(b->GetFromName(), "");
  EXPECT_EQ(b->GetReplyTo(), 0);
  EXPECT_TRUE(b->GetDeletedFlag());
  EXPECT_EQ(b->GetDateText(), "03-07-96");  // kept from the message before
  EXPECT_EQ(b->NextTextLine(90), "");
  EXPECT_TRUE(b->TextEnded());
  EXPECT_FALSE(PathExists(dir.File("2.msg")));
}

// A file system that refuses to open one file for writing, as a message
// file of another user or on a read-only share does.
class NoWriteFs : public FaultInjectingFileSystem {
 public:
  uint16_t Open(const std::string& path, OpenAccess access, OpenDisposition disposition,
                std::unique_ptr<FsFile>* file) override {
    // Only the read-write open is refused, so the second, read-only attempt in ReadHeader gets
    // through. The length test keeps size() - 5 from wrapping on a short path.
    if (access == OpenAccess::ReadWrite && path.size() >= 5 &&
        path.compare(path.size() - 5, 5, "1.msg") == 0) {
      file->reset();
      return 5;
    }
    return FaultInjectingFileSystem::Open(path, access, disposition, file);
  }
};

TEST_F(FidoReadTest, MessageFileThatCannotBeWrittenIsStillRead) {
  StoredMessage m;
  m.Attributes = 0x0001;
  WriteMessageFile(dir, "1.msg", m);
  const std::vector<uint8_t> before = ReadWholeFile(dir.File("1.msg"));
  NoWriteFs fs;
  // Installed before the base is opened and removed after it is destroyed, so the base works on
  // this file system for its whole life.
  ScopedFileSystem use(&fs);
  OpenedBase b(dir.Path());
  b->SeekFrom(1);
  b->ReadHeader();
  EXPECT_EQ(b->ReadErrorCode(), 0);
  EXPECT_EQ(b->GetToName(), "Erika Muster");
  EXPECT_TRUE(b->GetPrivateFlag());
  b->PutReceivedFlag(true);  // cannot reach the file, and says nothing
  b->SeekFrom(1);
  b->ReadHeader();
  EXPECT_FALSE(b->GetReceivedFlag());
  EXPECT_EQ(ReadWholeFile(dir.File("1.msg")), before);
}

}  // namespace

// Where an area's files lie, the area numbers accepted, creation of a new
// area, and the small layout helpers.
#include "msgbase/ezycom/ezycomlayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "msgbase/factory.h"
#include "msgbase/core/faultfs.h"
#include "msgbase/ezycom/ezycomfixture.h"
#include "msgbase/ezycom/ezycommsgbase.h"

namespace {

// The location is four area characters followed at once by the base directory, the form AssignPath
// splits after its fourth character.
struct AreaCase {
  const char* location;
  const char* header;  // expected path of the header file
  const char* text;
};

}  // namespace

// Only names are computed here, so /ezy need not exist. The cases cover both sides of a group
// boundary (100 and 101), a base directory with and without its closing slash, blanks around the
// digits, and numbers that already have four digits.
TEST(EzycomLayoutTest, AreaNumberGivesDirectoryAndFileNames) {
  const AreaCase cases[] = {
      {"0007/ezy", "/ezy/AREA1/MsgH007.BBS", "/ezy/AREA1/MsgT007.BBS"},
      {"0100/ezy/", "/ezy/AREA1/MsgH100.BBS", "/ezy/AREA1/MsgT100.BBS"},
      {"0101/ezy", "/ezy/AREA2/MsgH101.BBS", "/ezy/AREA2/MsgT101.BBS"},
      {"0001/ezy", "/ezy/AREA1/MsgH001.BBS", "/ezy/AREA1/MsgT001.BBS"},
      {" 42 /ezy", "/ezy/AREA1/MsgH042.BBS", "/ezy/AREA1/MsgT042.BBS"},
      {"1000/ezy", "/ezy/AREA10/MsgH1000.BBS", "/ezy/AREA10/MsgT1000.BBS"},
      {"1024/ezy", "/ezy/AREA11/MsgH1024.BBS", "/ezy/AREA11/MsgT1024.BBS"},
  };
  for (const AreaCase& c : cases) {
    TEzycomMsgBase base;
    base.AssignPath(c.location);
    EXPECT_EQ(base.HeaderPath(), c.header) << c.location;
    EXPECT_EQ(base.TextPath(), c.text) << c.location;
    EXPECT_EQ(base.BaseDirectory(), "/ezy/") << c.location;
  }
}

TEST(EzycomLayoutTest, LongBaseDirectoryIsKeptWhole) {
  EzyTestBase scratch(7, /*makeAreaDir=*/false);
  // The added parts alone come to 120 + 1 + 150 = 271 characters, more than a one-byte length
  // could hold, while each directory name stays below the usual limit of 255 for a single name.
  std::string dir = scratch.BaseDir() + std::string(120, 'd') + "/" + std::string(150, 'e');
  auto base = CreateMsgBase('e');
  ASSERT_NE(base, nullptr);
  auto* ezy = dynamic_cast<TEzycomMsgBase*>(base.get());
  ASSERT_NE(ezy, nullptr);
  ezy->AssignPath("0007" + dir);
  EXPECT_EQ(ezy->BaseDirectory(), dir + "/");
  ASSERT_EQ(ezy->OpenBase(), 0);
  ASSERT_EQ(EzyTestSave(*ezy, MailTypeLocal, "Joe", "weit unten"), 0);
  ezy->CloseBase();
  // Opening again makes the count come from the files on disk and not from anything the first
  // session kept.
  ASSERT_EQ(ezy->OpenBase(), 0);
  EXPECT_EQ(ezy->CountMessages(), 1);
  EXPECT_TRUE(PathExists(dir + "/AREA1/MSGH007.BBS"));
}

TEST(EzycomLayoutTest, AreasOutsideTheFormatAreRefusedWithoutTouchingFiles) {
  // With the empty string, AssignPath takes the first four characters of the directory itself as
  // the area, so this case stands for a location that lacks its digits.
  for (const char* area : {"0000", "1025", "9999", "abcd", "-001", ""}) {
    EzyTestBase dir;
    FaultInjectingFileSystem fs;
    // The counting file system is put in place after the scratch directory is made, so the total
    // covers only what the message base does. It must stay 0 through every call below, which means
    // that each one has to check the area before it reaches for a file.
    ScopedFileSystem use(&fs);
    TEzycomMsgBase base;
    base.AssignPath(std::string(area) + dir.BaseDir());
    EXPECT_NE(base.OpenBase(), 0) << area;
    EXPECT_NE(base.CreateBase(0, 0), 0) << area;
    EXPECT_FALSE(base.BaseExists()) << area;
    EXPECT_EQ(base.GetHighMsgNumber(), 0) << area;
    EXPECT_EQ(base.GetLastRead(0), 0) << area;
    base.PutLastRead(0, 5);
    EXPECT_NE(EzyTestSave(base, MailTypeLocal, "Joe", "x"), 0) << area;
    EXPECT_EQ(fs.TotalCount(), 0) << area;
  }
}

TEST(EzycomLayoutTest, OpeningANewAreaCreatesItsFilesAndTheIndexesInUpperCase) {
  EzyTestBase dir(7, /*makeAreaDir=*/false);
  TEzycomMsgBase base;
  base.AssignPath(dir.Location());
  EXPECT_FALSE(base.BaseExists());
  ASSERT_EQ(base.OpenBase(), 0);
  EXPECT_TRUE(base.BaseExists());
  EXPECT_EQ(base.CountMessages(), 0);
  // With no records there is nothing to stop at, so the position is 0 and Found is false.
  EXPECT_EQ(base.SeekLast(), 0);
  EXPECT_FALSE(base.Found());
  base.CloseBase();

  // The spelling other programs of this format open; no last-read file.
  EXPECT_EQ(EzyTestTree(dir.BaseDir()),
            (std::vector<std::string>{"AREA1", "AREA1/MSGH007.BBS", "AREA1/MSGT007.BBS",
                                      "MSGCOUNT.BBS", "MSGEXPRT.BBS", "MSGFAST.BBS"}));
  // Header, text and recipient index files start empty. The export and count files start at full
  // length and zeroed, so each of the 1024 areas has its entry from the beginning.
  EXPECT_TRUE(ReadWholeFile(dir.BaseFile("AREA1/MSGH007.BBS")).empty());
  EXPECT_TRUE(ReadWholeFile(dir.BaseFile("AREA1/MSGT007.BBS")).empty());
  EXPECT_TRUE(ReadWholeFile(dir.BaseFile("MSGFAST.BBS")).empty());
  EXPECT_EQ(ReadWholeFile(dir.BaseFile("MSGEXPRT.BBS")), std::vector<uint8_t>(1024, 0));
  EXPECT_EQ(ReadWholeFile(dir.BaseFile("MSGCOUNT.BBS")), std::vector<uint8_t>(2048, 0));
}

TEST(EzycomLayoutTest, ExistingIndexFilesAndOtherAreasAreKept) {
  EzyTestBase dir(7);
  std::vector<uint8_t> fast = {1, 2, 3, 4, 5, 6, 7, 8};
  std::vector<uint8_t> exprt(1024, 0), count(2048, 0);
  // Byte 3 belongs to area 4, and the word at byte 10 to area 6. Neither is the area being opened,
  // so a table that was made anew or cleared would lose these values.
  exprt[3] = 1;
  count[10] = 9;
  WriteWholeFile(dir.BaseFile("MsgFast.Bbs"), fast);
  WriteWholeFile(dir.BaseFile("MsgExprt.Bbs"), exprt);
  WriteWholeFile(dir.BaseFile("MsgCount.Bbs"), count);
  // One whole header record for a neighbour of area 7 that shares its directory.
  WriteWholeFile(dir.AreaDir() + "MsgH008.BBS", std::vector<uint8_t>(186, 7));

  auto base = dir.Open();
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(ReadWholeFile(dir.BaseFile("MsgFast.Bbs")), fast);
  EXPECT_EQ(ReadWholeFile(dir.BaseFile("MsgExprt.Bbs")), exprt);
  EXPECT_EQ(ReadWholeFile(dir.BaseFile("MsgCount.Bbs")), count);
  EXPECT_EQ(ReadWholeFile(dir.AreaDir() + "MsgH008.BBS"), std::vector<uint8_t>(186, 7));
}

// Creating an area makes its group directory (and a missing base
// directory); where nothing can be made, creating, opening and saving fail.
TEST(EzycomLayoutTest, CreateBaseMakesTheAreaDirectory) {
  // Areas 100 and 101 lie on either side of a group boundary, and 1024 is the last area, in group
  // 1023 / 100 + 1 = 11.
  const struct {
    int area;
    const char* dir;
  } cases[] = {{7, "AREA1"}, {100, "AREA1"}, {101, "AREA2"}, {1024, "AREA11"}};
  for (const auto& c : cases) {
    EzyTestBase dir(c.area, /*makeAreaDir=*/false);
    TEzycomMsgBase base;
    // The directory neu does not exist yet, so both it and the group directory below it have to be
    // made.
    base.AssignPath(dir.Location() + "/neu");
    EXPECT_EQ(base.CreateBase(0, 0), 0) << c.area;
    EXPECT_TRUE(std::filesystem::is_directory(dir.BaseFile(std::string("neu/") + c.dir))) << c.area;
    ASSERT_EQ(base.OpenBase(), 0) << c.area;
    EXPECT_EQ(EzyTestSave(base, MailTypeLocal, "Joe", "x"), 0) << c.area;
  }
  EzyTestBase dir(7, /*makeAreaDir=*/false);
  // A plain file stands where the base directory should be, so no directory can be made beneath
  // it.
  WriteWholeFile(dir.BaseFile("datei"), std::string("kein Verzeichnis"));
  TEzycomMsgBase base;
  base.AssignPath(dir.Location() + "/datei");
  EXPECT_NE(base.CreateBase(0, 0), 0);
  EXPECT_NE(base.OpenBase(), 0);
  // A failed open leaves nothing open: saving reports it.
  EXPECT_NE(EzyTestSave(base, MailTypeLocal, "Joe", "x"), 0);
}

TEST(EzycomLayoutTest, FilesAreFoundInAnyLetterCase) {
  EzyTestBase dir(7, true, /*lowerCase=*/true);
  WriteWholeFile(dir.BaseFile("msgfast.bbs"), std::vector<uint8_t>());
  WriteWholeFile(dir.BaseFile("msgexprt.bbs"), std::vector<uint8_t>(1024, 0));
  WriteWholeFile(dir.BaseFile("msgcount.bbs"), std::vector<uint8_t>(2048, 0));
  WriteWholeFile(dir.BaseFile("lastcomb.bbs"), std::vector<uint8_t>(64, 0));
  // This message is put in by the fixture and leaves the index files as they are, which matters
  // for the sizes checked at the end.
  dir.AddMessage(EzyTestHeader().WithTo("Joe"), "Hello\r");

  auto base = dir.Open();
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->CountMessages(), 1);
  ASSERT_EQ(EzyTestSave(*base, MailTypeEcho, "Joe User", "Second", true), 0);
  base->PutLastRead(0, 2);
  EXPECT_EQ(base->GetLastRead(0), 2);
  base->CloseBase();

  // Everything went into the files that were there; nothing new was made.
  std::vector<std::string> names;
  // The walk also yields the directory area1, which is why it is among the expected names. Its
  // order is unspecified, so the names are sorted before they are compared.
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir.BaseDir())) {
    names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names,
            (std::vector<std::string>{"area1", "lastcomb.bbs", "msgcount.bbs", "msgexprt.bbs",
                                      "msgfast.bbs", "msgh007.bbs", "msgt007.bbs"}));
  // Two records, one from the fixture and one from the save. The recipient index has a single
  // 8-byte entry, because only the save adds one.
  EXPECT_EQ(ReadWholeFile(dir.HeaderPath()).size(), 2u * 186);
  EXPECT_EQ(ReadWholeFile(dir.BaseFile("msgfast.bbs")).size(), 8u);
  // Area 7 has index 6 in both tables: byte 6 of the export file, and the word at byte 2 * 6 = 12
  // of the count file.
  EXPECT_EQ(ReadWholeFile(dir.BaseFile("msgexprt.bbs"))[6], 1);
  EXPECT_EQ(ReadWholeFile(dir.BaseFile("msgcount.bbs"))[12], 1);
}

TEST(EzycomLayoutTest, RecipientKeyIsTheCrcOfTheUpperCasedName) {
  // CRC-32 of "JOE USER" from 0xFFFFFFFF without the final inversion.
  EXPECT_EQ(ezycom::NameCrc("JOE USER"), 0x94D5AB19u);
  EXPECT_EQ(ezycom::NameCrc("Joe User"), 0x94D5AB19u);
  // With no bytes to process, the start value comes back unchanged.
  EXPECT_EQ(ezycom::NameCrc(""), 0xFFFFFFFFu);
  // Only a..z are upper-cased.
  EXPECT_NE(ezycom::NameCrc("j\xf6rg"), ezycom::NameCrc("J\xd6RG"));
}

TEST(EzycomLayoutTest, LastReadWordSkipsTheFirstWordOfEachGroup) {
  const std::pair<int, int64_t> cases[] = {
      {1, 2}, {7, 14}, {16, 32}, {17, 36}, {32, 66}, {33, 70}, {1024, 2 * (1024 + 63)}};
  for (auto [area, offset] : cases) EXPECT_EQ(ezycom::LastReadOffset(area), offset) << area;
}

TEST(EzycomLayoutTest, StringFieldsAreCutAndCheckedAgainstTheirCapacity) {
  // One length byte and 35 bytes of text.
  uint8_t field[36];
  std::fill(std::begin(field), std::end(field), 0xEE);
  ezycom::PutString(field, 35, std::string(40, 'x'));
  EXPECT_EQ(field[0], 35);
  EXPECT_EQ(ezycom::GetString(field, 35), std::string(35, 'x'));
  // The field still holds 35 letters from the first store, so the zeros checked below show that a
  // shorter text clears what an earlier one left.
  ezycom::PutString(field, 35, "ab");
  EXPECT_EQ(field[0], 2);
  EXPECT_EQ(field[3], 0);  // the rest is cleared
  EXPECT_EQ(field[35], 0);
  // Taken as it stands, 200 would make the read run far past the 36 bytes of the array.
  field[0] = 200;  // damaged length byte
  EXPECT_EQ(ezycom::GetString(field, 35).size(), 35u);
}

TEST(EzycomLayoutTest, OpeningKeepsAnOrphanedTextFileAndCreateBaseKeepsTheArea) {
  EzyTestBase dir(7);
  dir.MakeIndexFiles();
  // The explicit length of 10 keeps the closing zero byte, at which a plain literal would end:
  // eight characters, the carriage return and the zero.
  WriteWholeFile(dir.TextPath(), std::string("old text\r\0", 10));
  auto base = dir.Open();  // the header file is missing: the area is made
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->CountMessages(), 0);
  ASSERT_EQ(EzyTestSave(*base, MailTypeLocal, "Joe", "new"), 0);
  // No seek comes first, so the text read back depends on the save leaving the position at the new
  // message.
  base->ReadHeader();
  EXPECT_EQ(EzyTestText(*base), "new");
  std::vector<uint8_t> text = ReadWholeFile(dir.TextPath());
  EXPECT_EQ(std::string(text.begin(), text.begin() + 10), std::string("old text\r\0", 10));
  // The new text begins right after the ten old bytes, so the save appends and the orphaned text
  // is still there in front of it.
  EXPECT_EQ(EzyTestParse(ReadWholeFile(dir.HeaderPath()), 0).Start, 10);

  // Creating an area that exists empties nothing: its messages, and the
  // recipient index entries pointing at them, stay.
  std::vector<std::vector<uint8_t>> before;
  // The header, the text and all three shared files are compared byte for byte, since clearing any
  // one of them would leave the others pointing at messages or text that is gone.
  const std::string files[] = {dir.HeaderPath(), dir.TextPath(), dir.BaseFile("MsgFast.Bbs"),
                               dir.BaseFile("MsgCount.Bbs"), dir.BaseFile("MsgExprt.Bbs")};
  for (const std::string& f : files) before.push_back(ReadWholeFile(f));
  // Called once through the object that has the area open and once through another that has never
  // opened it.
  EXPECT_EQ(base->CreateBase(0, 0), 0);
  TEzycomMsgBase other;
  other.AssignPath(dir.Location());
  EXPECT_EQ(other.CreateBase(0, 0), 0);
  for (size_t i = 0; i < std::size(files); ++i) EXPECT_EQ(ReadWholeFile(files[i]), before[i]);
  EXPECT_EQ(base->CountMessages(), 1);
}

// Files added to an existing base follow the case of the files it has:
// the area's own first for its files, the base directory's for the shared
// ones; mixed spellings give the traditional names.
TEST(EzycomLayoutTest, AddedFilesFollowTheSpellingOfTheExistingOnes) {
  const struct {
    bool lowerCase;
    const char* existing;  // a shared file that is there
    std::vector<std::string> tree;
  } cases[] = {
      {true,
       "msgfast.bbs",
       {"area1", "area1/msgh007.bbs", "area1/msgt007.bbs", "msgcount.bbs", "msgexprt.bbs",
        "msgfast.bbs"}},
      {false,
       "MSGFAST.BBS",
       {"AREA1", "AREA1/MSGH007.BBS", "AREA1/MSGT007.BBS", "MSGCOUNT.BBS", "MSGEXPRT.BBS",
        "MSGFAST.BBS"}},
      {false,
       "MsgFast.Bbs",
       {"AREA1", "AREA1/MsgH007.BBS", "AREA1/MsgT007.BBS", "MsgCount.Bbs", "MsgExprt.Bbs",
        "MsgFast.Bbs"}},
  };
  for (const auto& c : cases) {
    // With no area directory present, the one shared file is the only spelling there is to follow.
    // OpenBase then has to make the directory, both area files and the two other shared files.
    EzyTestBase dir(7, /*makeAreaDir=*/false);
    WriteWholeFile(dir.BaseFile(c.existing), std::vector<uint8_t>());
    TEzycomMsgBase base;
    base.AssignPath(dir.Location());
    ASSERT_EQ(base.OpenBase(), 0) << c.existing;
    EXPECT_EQ(EzyTestTree(dir.BaseDir()), c.tree) << c.existing;
  }
  // The area's text file gives the header file its case, whatever the
  // shared files have.
  EzyTestBase dir(7, true, /*lowerCase=*/true);
  dir.MakeIndexFiles();
  // The text file exists without its header file, which is the condition under which OpenBase
  // creates the area's files.
  WriteWholeFile(dir.TextPath(), std::vector<uint8_t>());
  TEzycomMsgBase base;
  base.AssignPath(dir.Location());
  ASSERT_EQ(base.OpenBase(), 0);
  EXPECT_TRUE(PathExists(dir.AreaDir() + "msgh007.bbs"));
}

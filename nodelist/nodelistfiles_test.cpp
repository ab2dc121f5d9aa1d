// Which files of a nodelist directory are read, and which edition of a list
// is the newest, across the end of a year.
#include "nodelist/nodelistfiles.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "msgbase/core/testdir.h"
#include "nodelist/testlists.h"

namespace {

std::vector<std::string> Names(const std::vector<ListFileInfo>& files) {
  std::vector<std::string> names;
  for (const ListFileInfo& f : files) names.push_back(f.Name);
  return names;
}

constexpr int64_t kDay = 86400;
constexpr int64_t kDec20_2026 = 1797724800;  // 2026-12-20 00:00 UTC

TEST(NodelistFiles, ListFilesAreDayNumberedOrWithoutExtension) {
  TestDir dir;
  for (const char* name :
       {"NODELIST.352", "nodelist.002", "NODELIST", "POINTS24.352", "fsxnet.350", "NODEDIFF.352",
        "pr24diff.352", "NODELIST.Z52", "NODELIST.1234", "README.TXT", ".hidden"}) {
    WriteWholeFile(dir.File(name), std::string(";A x\n"));
  }
  std::filesystem::create_directory(dir.File("NODELIST.999"));
  std::vector<ListFileInfo> files;
  ASSERT_EQ(ScanListDirectory(dir.Path(), &files), 0);
  EXPECT_EQ(Names(files), (std::vector<std::string>{"NODELIST", "NODELIST.352", "POINTS24.352",
                                                    "fsxnet.350", "nodelist.002"}));
  EXPECT_EQ(files[0].Size, 5);
  EXPECT_NE(files[0].ModifiedNs, 0);
  EXPECT_NE(ScanListDirectory(dir.File("missing"), &files), 0);
  EXPECT_EQ(ListFamily("nodelist.002"), "NODELIST");
  EXPECT_EQ(ListFamily("Points24.352"), "POINTS24");
  EXPECT_EQ(ListFamily("NODELIST.Z52"), "NODELIST.Z52");
}

TEST(NodelistFiles, TheNewestEditionByItsDateWinsAcrossTheYearsEnd) {
  TestDir dir;
  // Day 352 of 2026 and day 2 of 2027: the smaller number is the newer list,
  // although its file is the older one.
  WriteWholeFile(dir.File("NODELIST.352"),
                 std::string(";A FidoNet Nodelist for Friday, December 18, 2026 -- Day number "
                             "352 : 1\r\n"));
  WriteWholeFile(dir.File("NODELIST.002"),
                 std::string(";A FidoNet Nodelist for Saturday, January 2, 2027 -- Day number "
                             "002 : 2\r\n"));
  WriteWholeFile(dir.File("NODELIST.345"),
                 std::string(";A FidoNet Nodelist for Friday, December 11, 2026 -- Day number "
                             "345 : 3\r\n"));
  SetFileTimeForTest(dir.File("NODELIST.352"), kDec20_2026 + 30 * kDay);
  SetFileTimeForTest(dir.File("NODELIST.002"), kDec20_2026);
  SetFileTimeForTest(dir.File("NODELIST.345"), kDec20_2026 + 40 * kDay);
  // Point lists without a date line: the file time decides.
  WriteWholeFile(dir.File("POINTS24.352"), std::string(";S no date\r\nBoss,2:240/5\r\n"));
  WriteWholeFile(dir.File("points24.002"), std::string(";S no date\r\nBoss,2:240/5\r\n"));
  SetFileTimeForTest(dir.File("POINTS24.352"), kDec20_2026);
  SetFileTimeForTest(dir.File("points24.002"), kDec20_2026 + 14 * kDay);
  // A lone list is read whatever it says.
  WriteWholeFile(dir.File("AMINET.100"), std::string("no header\r\n"));

  std::vector<ListFileInfo> candidates;
  ASSERT_EQ(ScanListDirectory(dir.Path(), &candidates), 0);
  EXPECT_EQ(Names(ChooseListFiles(dir.Path(), candidates)),
            (std::vector<std::string>{"NODELIST.002", "AMINET.100", "points24.002"}));

  // A date line beats a file time: a dated edition of a day after the
  // undated one's file time wins.
  WriteWholeFile(dir.File("POINTS24.352"),
                 std::string(";A Points for Sunday, January 10, 2027 -- Day number 010\r\n"));
  SetFileTimeForTest(dir.File("POINTS24.352"), kDec20_2026);
  ASSERT_EQ(ScanListDirectory(dir.Path(), &candidates), 0);
  EXPECT_EQ(Names(ChooseListFiles(dir.Path(), candidates)),
            (std::vector<std::string>{"NODELIST.002", "AMINET.100", "POINTS24.352"}));
}

}  // namespace

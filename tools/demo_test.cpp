// The demo profile: what the program reads from it, and that an existing
// profile stays as it is.
#include "config/demo.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

#include "config/catalogue.h"
#include "msgbase/factory.h"
#include "msgbase/core/testdir.h"
#include "tools/varnelmb.h"

namespace {

// Runs the demo command and the profile creation behind it in temporary directories, then reads
// the results back through the same classes that serve configuration and message bases. One path
// goes through the command line and yields an exit status with the captured output; the other
// calls CreateDemoProfile directly and yields a DemoResult. For each area read from a profile, the
// base is created by its format letter, given its path, opened, walked from end to end and closed.
// Each test works in directories of its own, so no state passes between them.
struct Result {
  int status;
  std::string out, err;
};

Result Demo(const std::string& dir) {
  std::istringstream in;
  std::ostringstream out, err;
  const int status = RunVarnelMb({"demo", dir}, in, out, err);
  return {status, out.str(), err.str()};
}

// Every line of every message of an area.
std::vector<std::string> AllLines(TMsgBase& base, int* messages) {
  std::vector<std::string> lines;
  *messages = 0;
  for (base.SeekFrom(1); base.Found(); base.SeekNext()) {
    base.ReadHeader();
    *messages += 1;
    base.RewindText();
    while (!base.TextEnded()) lines.push_back(base.NextTextLine(90));
  }
  return lines;
}

// A search backwards from position 0 can match only there, which makes this a prefix test: " *
// Origin: " is found whatever follows it on the line.
bool Has(const std::vector<std::string>& lines, const std::string& start) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
}

TEST(DemoTest, TheProfileHasOneFilledAreaPerFormat) {
  TestDir dir;
  const std::string root = dir.File("profil");
  const Result r = Demo(root);
  ASSERT_EQ(r.status, kExitOk) << r.err;

  MainIni ini = MainIni::InDirectory(root);
  EXPECT_EQ(ini.UserName(), "Max Mustermann");
  const std::vector<OwnAddress> own = ini.OwnAddresses();
  ASSERT_EQ(own.size(), 2u);
  EXPECT_EQ(own[0].Adresse, "2:240/5.1");
  EXPECT_TRUE(ini.AreaVisible());
  EXPECT_TRUE(ini.NachrichtVisible());

  AreaFile areas = AreaFile::InDirectory(root);
  int formats = 0;
  // A letter counts only when the factory returns a base for it, so the expected number of areas
  // follows the formats the factory offers.
  for (char letter : {'F', 'H', 'S', 'J', 'E'}) formats += CreateMsgBase(letter) ? 1 : 0;
  ASSERT_EQ(areas.AnzahlAreas(), formats);
  const int active = ini.AktiveArea();
  // Area numbers start at 1. These bounds guarantee that the loop meets the active area exactly
  // once; with five formats, a value of 0 or 6 would silently skip the last-read check.
  ASSERT_GE(active, 1);
  ASSERT_LE(active, formats);
  for (int n = 1; n <= formats; ++n) {
    const AreaRecord area = areas.ReadArea(n);
    SCOPED_TRACE(area.Name);
    EXPECT_EQ(area.Adresse, "2:240/5.1");
    std::unique_ptr<TMsgBase> base = CreateMsgBase(area.Full[0]);
    ASSERT_TRUE(base);
    base->AssignPath(AreaIdLocation(area.Full));
    ASSERT_EQ(base->OpenBase(), 0);
    // The bases lie inside the profile.
    EXPECT_EQ(area.PathFile.rfind(root, 0), 0u);
    EXPECT_NE(area.Full.find(area.PathFile), std::string::npos);
    int messages = 0;
    const std::vector<std::string> lines = AllLines(*base, &messages);
    EXPECT_TRUE(Has(lines, "--- Varnel 0.35"));
    if (area.Kind == 0) {
      EXPECT_EQ(messages, 2);
      EXPECT_TRUE(Has(lines, " EM> "));
    } else {
      EXPECT_EQ(messages, 4);
      EXPECT_TRUE(Has(lines, " HM> "));
      EXPECT_TRUE(Has(lines, " * Origin: "));
      EXPECT_TRUE(Has(lines, "SEEN-BY: "));
      // The prefix includes the 0x01 byte, so the text reader has to hand out kludge lines with
      // it.
      EXPECT_TRUE(Has(lines, "\x01MSGID: "));
      // German texts in Windows-1252.
      EXPECT_TRUE(Has(lines, "Tsch\xFC\xDF, Hans"));
      // A reply chain: 3 answers 2, which answers 1.
      base->SeekFrom(3);
      base->ReadHeader();
      EXPECT_EQ(base->GetReplyTo(), 2);
      base->SeekFrom(4);
      base->ReadHeader();
      EXPECT_TRUE(base->GetPrivateFlag());
    }
    if (n == active) {
      EXPECT_EQ(area.Kind, 1);
      // An area of Kind 1 holds four messages, so the pointer stands in the middle of the base and
      // not at its end.
      EXPECT_EQ(base->GetLastRead(0), 2);
    }
    base->CloseBase();
  }
}

TEST(DemoTest, AnExistingProfileIsLeftAlone) {
  TestDir dir;
  WriteWholeFile(dir.File("AREAS.VNL"), std::string("[Areas]\r\nAnzahl_Areas=0\r\n"));
  const Result r = Demo(dir.Path());
  EXPECT_EQ(r.status, kExitFailed);
  EXPECT_NE(r.err.find("Profil"), std::string::npos);
  // AREAS.VNL alone is enough for a refusal, and the refusal must come before anything is written.
  EXPECT_FALSE(PathExists(dir.File("VARNEL.INI")));
  EXPECT_EQ(ReadWholeFile(dir.File("AREAS.VNL")).size(), std::string("[Areas]\r\nAnzahl_Areas=0\r\n").size());

  // A second run on a demo profile changes nothing either.
  TestDir other;
  ASSERT_EQ(Demo(other.Path()).status, kExitOk);
  const auto before = ReadWholeFile(other.File("VARNEL.INI"));
  EXPECT_EQ(Demo(other.Path()).status, kExitFailed);
  EXPECT_EQ(ReadWholeFile(other.File("VARNEL.INI")), before);
}

TEST(DemoTest, UsageNeedsTheDirectory) {
  std::istringstream in;
  std::ostringstream out, err;
  EXPECT_EQ(RunVarnelMb({"demo"}, in, out, err), kExitUsage);
}

// The program's first start keeps the profile in ~/.config/varnel and the
// bases in the data directory; a second profile on the same bases (an
// earlier demo's) uses them as they are instead of adding the samples again.
TEST(DemoTest, BasesInADirectoryOfTheirOwnAreSharedByLaterDemos) {
  TestDir dir;
  const std::string bases = dir.File("data/varnel-demo");
  const DemoResult first = CreateDemoProfile(dir.File("config/varnel"), bases);
  ASSERT_TRUE(first.Ok()) << first.Error;
  EXPECT_EQ(first.ProfileDir, dir.File("config/varnel"));
  EXPECT_TRUE(PathExists(dir.File("config/varnel/VARNEL.INI")));
  EXPECT_FALSE(PathExists(bases + "/VARNEL.INI"));

  const DemoResult second = CreateDemoProfile(dir.File("other"), bases);
  ASSERT_TRUE(second.Ok()) << second.Error;
  EXPECT_EQ(second.Areas, first.Areas);
  AreaFile areas = AreaFile::InDirectory(dir.File("other"));
  // Without this, an empty area list would skip the loop and the test would pass unchecked.
  ASSERT_GT(areas.AnzahlAreas(), 0);
  for (int n = 1; n <= areas.AnzahlAreas(); ++n) {
    const AreaRecord area = areas.ReadArea(n);
    SCOPED_TRACE(area.Name);
    // The added slash keeps a sibling directory such as varnel-demo2 from matching.
    EXPECT_EQ(area.PathFile.rfind(bases + "/", 0), 0u);
    std::unique_ptr<TMsgBase> base = CreateMsgBase(area.Full[0]);
    base->AssignPath(AreaIdLocation(area.Full));
    ASSERT_EQ(base->OpenBase(), 0);
    int messages = 0;
    AllLines(*base, &messages);
    // Had the second call added the samples again, the counts would be 4 and 8.
    EXPECT_EQ(messages, area.Kind == 0 ? 2 : 4);
    base->CloseBase();
  }
}

TEST(DemoTest, BadDirectoriesAreRefused) {
  EXPECT_EQ(CreateDemoProfile("", "/tmp").Status, DemoStatus::BadDirectory);
  EXPECT_EQ(CreateDemoProfile("/tmp", "").Status, DemoStatus::BadDirectory);
  TestDir dir;
  WriteWholeFile(dir.File("file"), std::string("x"));
  // A regular file stands where the parent directory would be, so the path is well formed but
  // cannot be created: Failed, not BadDirectory.
  const DemoResult r = CreateDemoProfile(dir.File("file/profile"), dir.File("bases"));
  EXPECT_EQ(r.Status, DemoStatus::Failed);
  EXPECT_NE(r.Error.find(dir.File("file/profile")), std::string::npos);
}

}  // namespace

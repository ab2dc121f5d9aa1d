/*
 * Checks the choice of the profile directory and the paths derived beside it. LocateProfile gets
 * its inputs as literal structures, so the tests do not depend on the environment of the machine.
 * Where files matter, TestDir supplies a directory and the test puts the files in itself.
 */
#include "config/profile.h"

#include <gtest/gtest.h>

#include "msgbase/core/fileio.h"
#include "msgbase/core/testdir.h"

// The exe directory holds no configuration file, so the portable step is passed over and the later
// rows reach the XDG rule. Rows with blanks show that "  " counts as not given.
TEST(Profile, TheFirstGivenPlaceWins) {
  TestDir exe;
  struct Case {
    ProfileInputs in;
    std::string dir;
    ProfileSource source;
  } cases[] = {
      {{"/p/opt", "/p/env", exe.Path(), "/x", "/home/u"}, "/p/opt/", ProfileSource::Option},
      {{"  ", "/p/env/", exe.Path(), "/x", "/home/u"}, "/p/env/", ProfileSource::Environment},
      {{"", " ", exe.Path(), "/x", "/home/u"}, "/x/varnel/", ProfileSource::UserConfig},
      {{"", "", exe.Path(), "", "/home/u"}, "/home/u/.config/varnel/", ProfileSource::UserConfig},
      // A relative XDG_CONFIG_HOME is not to be used.
      {{"", "", "", "rel", "/home/u/"}, "/home/u/.config/varnel/", ProfileSource::UserConfig},
  };
  for (const Case& c : cases) {
    ProfileLocation got = LocateProfile(c.in);
    EXPECT_EQ(got.Dir, c.dir);
    EXPECT_EQ(got.Source, c.source) << c.dir;
  }
}

TEST(Profile, AnExecutableDirectoryWithAConfigurationFileIsAPortableProfile) {
  for (const char* name : {"VARNEL.INI", "areas.vnl"}) {
    // A fresh directory for each name, so the file of the first round cannot make the second one
    // pass.
    TestDir exe;
    // Zero bytes are written: the file's existence decides, not its content.
    ASSERT_EQ(WriteFileAt(exe.File(name), "", 0, 0), 0);
    ProfileLocation got = LocateProfile({"", "", exe.Path(), "/x", "/home/u"});
    EXPECT_EQ(got.Source, ProfileSource::Portable) << name;
    EXPECT_EQ(got.Dir, exe.Path() + "/");
    // VARNEL_HOME still goes first.
    EXPECT_EQ(LocateProfile({"", "/p/env", exe.Path(), "", "/h"}).Source,
              ProfileSource::Environment);
  }
}

TEST(Profile, EnsureCreatesTheDirectoryWithItsParents) {
  TestDir home;
  ProfileLocation location = LocateProfile({"", "", "", "", home.Path()});
  // Locating a profile must not create anything; without this check the test could not show that
  // EnsureProfileDir did the work.
  EXPECT_FALSE(DirectoryExists(location.Dir));
  EXPECT_TRUE(EnsureProfileDir(location));
  EXPECT_TRUE(DirectoryExists(home.Path() + "/.config/varnel"));
}

TEST(Profile, DemoBasesLieInTheUsersDataDirectory) {
  EXPECT_EQ(DemoBasesDir("/x/data", "/home/u"), "/x/data/varnel-demo/");
  EXPECT_EQ(DemoBasesDir("", "/home/u"), "/home/u/.local/share/varnel-demo/");
  EXPECT_EQ(DemoBasesDir("rel", "/home/u/"), "/home/u/.local/share/varnel-demo/");
}

TEST(Profile, InstalledDataLiesInShareBesideBin) {
  EXPECT_EQ(InstalledDataDir("/usr/bin"), "/usr/share/varnel/");
  EXPECT_EQ(InstalledDataDir("/opt/varnel/bin/"), "/opt/varnel/share/varnel/");
  // The last part of the path is dropped whatever its name is, so a build directory works like
  // bin.
  EXPECT_EQ(InstalledDataDir("/work/build/reader"), "/work/build/share/varnel/");
}

TEST(Profile, AFileIsTakenFromTheFirstDirectoryHoldingIt) {
  TestDir profile, share;
  const std::string wav = "VARNEL.WAV";
  // Asked before any file exists, with an empty entry in the middle that must be skipped.
  EXPECT_EQ(FindInDirectories(wav, {profile.Path(), "", share.Path() + "/"}), "");
  ASSERT_EQ(WriteFileAt(share.File(wav), "RIFF", 4, 0), 0);
  EXPECT_EQ(FindInDirectories(wav, {profile.Path(), "", share.Path() + "/"}), share.File(wav));
  // The profile's own file goes first, in any letter case.
  ASSERT_EQ(WriteFileAt(profile.File("varnel.wav"), "RIFF", 4, 0), 0);
  EXPECT_EQ(FindInDirectories(wav, {profile.Path(), share.Path()}), profile.File("varnel.wav"));
}

// The program's command line: its own options, Qt's left to Qt, errors.
#include "reader/commandline.h"

#include <gtest/gtest.h>

namespace {

// Each row checks every field of the result, so an own option that also slips into Qt's list
// fails, as does a Qt option that gets lost.
TEST(CommandLineTest, OwnOptionsAndTheRestForQt) {
  struct Case {
    std::vector<std::string> args;
    bool help, version;
    std::string profile;
    std::vector<std::string> forQt;
    // Empty stands for "no error expected".
    std::string error;  // part of it
  } cases[] = {
      {{"varnel"}, false, false, "", {"varnel"}, ""},
      {{"varnel", "--help"}, true, false, "", {"varnel"}, ""},
      {{"varnel", "-h"}, true, false, "", {"varnel"}, ""},
      {{"varnel", "--version"}, false, true, "", {"varnel"}, ""},
      {{"varnel", "--profile", "/p/fido"}, false, false, "/p/fido", {"varnel"}, ""},
      {{"varnel", "--profile=fido dir"}, false, false, "fido dir", {"varnel"}, ""},
      {{"varnel", "-platform", "offscreen", "--profile", "/p"},
       false,
       false,
       "/p",
       {"varnel", "-platform", "offscreen"},
       ""},
      {{"varnel", "--profile"}, false, false, "", {"varnel"}, "braucht ein Verzeichnis"},
      {{"varnel", "--profile="}, false, false, "", {"varnel"}, "braucht ein Verzeichnis"},
      {{"varnel", "--profile", "/a", "--profile", "/b"},
       false,
       false,
       "/a",
       {"varnel"},
       "mehrfach"},
      {{"varnel", "--bogus"}, false, false, "", {"varnel", "--bogus"}, ""},
  };
  for (const Case& c : cases) {
    // Names the row in a failure by its first real argument; the row with just the program name
    // shows as "(none)".
    SCOPED_TRACE(c.args.size() > 1 ? c.args[1] : "(none)");
    const CommandLine line = ParseCommandLine(c.args);
    EXPECT_EQ(line.Help, c.help);
    EXPECT_EQ(line.Version, c.version);
    EXPECT_EQ(line.ProfileDir, c.profile);
    EXPECT_EQ(line.ForQt, c.forQt);
    // Needs a branch of its own: find("") succeeds in any string, so the search below would accept
    // an unexpected error.
    if (c.error.empty()) {
      EXPECT_EQ(line.Error, "");
    } else {
      EXPECT_NE(line.Error.find(c.error), std::string::npos) << line.Error;
    }
  }
}

TEST(CommandLineTest, WhatQtLeavesIsAnError) {
  EXPECT_EQ(UnknownArgumentsError({"varnel"}), "");
  EXPECT_EQ(UnknownArgumentsError({}), "");
  // Only the first leftover argument is reported; the "x" after it is not mentioned.
  EXPECT_EQ(UnknownArgumentsError({"varnel", "--bogus", "x"}), "Unbekannte Option: --bogus");
  // Without a leading dash the argument is not called an option.
  EXPECT_EQ(UnknownArgumentsError({"varnel", "datei"}), "Unerwartetes Argument: datei");
}

TEST(CommandLineTest, HelpAndVersionTexts) {
  const std::string help = HelpText();
  for (const char* part : {"Aufruf: varnel", "--profile VERZEICHNIS", "--help", "--version",
                           "VARNEL_HOME", "~/.config/varnel", "varnel-mb help"}) {
    // Looks for fragments, so the wording around them can change without breaking the test.
    EXPECT_NE(help.find(part), std::string::npos) << part;
  }
  EXPECT_EQ(VersionText(), std::string("Varnel ") + VARNEL_VERSION + "\n");
  // rfind with position 0 matches at the start only. This ties the test to major version 0, so it
  // fails once the project version reaches 1.0.
  EXPECT_EQ(VersionText().rfind("Varnel 0.", 0), 0u);
}

}  // namespace

/*
 * Runs SiblingFileName over a table of spellings on disk and as given, including mixed case, a
 * name with dots, a differently spelled directory and no file at all.
 */
#include "msgbase/core/siblingfile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "msgbase/core/testdir.h"

namespace {

TEST(SiblingFileName, FollowsTheSpellingOfTheBasesExistingFile) {
  const struct {
    const char* existing;  // on disk below the test's directory, "" for none
    const char* given;     // the base path as the area names it
    const char* existingExt;
    const char* ext;
    const char* expected;
  } cases[] = {
      {"netmail.sqd", "NETMAIL", ".sqd", ".sql", "netmail.sql"},
      {"NETMAIL.SQD", "netmail", ".sqd", ".sql", "NETMAIL.SQL"},
      {"NetMail.Sqd", "netmail", ".sqd", ".sql", "NetMail.Sql"},
      {"de.test.jam.jhr", "DE.TEST.JAM", ".jhr", ".jlr", "de.test.jam.jlr"},
      {"Mail/base.JHR", "MAIL/BASE", ".jhr", ".jlr", "Mail/base.JLR"},
      {"", "NETMAIL", ".sqd", ".sql", "NETMAIL.sql"},
  };
  for (const auto& c : cases) {
    // A new directory for each row, so a file from an earlier row cannot be found in another
    // letter case.
    TestDir dir;
    // Needed by the "Mail/base.JHR" row, since writing the file relies on its directory.
    std::filesystem::create_directory(dir.File("Mail"));
    if (*c.existing) WriteWholeFile(dir.File(c.existing), std::string("x"));
    EXPECT_EQ(SiblingFileName(dir.File(c.given), c.existingExt, c.ext), dir.File(c.expected))
        << c.existing << " " << c.given;
  }
}

}  // namespace

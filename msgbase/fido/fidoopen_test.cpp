// Opening an area: paths of any length, the reasons a directory does not
// open, and directories whose files are no stored messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "msgbase/core/faultfs.h"
#include "msgbase/core/msgbuilder.h"
#include "msgbase/factory.h"
#include "msgbase/fido/fidofixture.h"
#include "msgbase/fido/fidoplausible.h"

namespace {

std::vector<uint8_t> Garbage(std::mt19937& random, size_t size) {
  std::vector<uint8_t> bytes(size);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
  return bytes;
}

TEST(FidoOpenTest, ALongPathOpensItsOwnDirectory) {
  TestDir dir;
  // Longer than the 110 characters of the old path field and the factory's
  // 128: cut there, it would name the sibling below, or nothing.
  const std::string longDir = dir.File(std::string(150, 'a') + "/" + std::string(100, 'b'));
  const std::string sibling = longDir.substr(0, 110);
  ASSERT_TRUE(std::filesystem::create_directories(longDir));
  ASSERT_TRUE(std::filesystem::create_directories(sibling));
  auto base = CreateMsgBase('F');
  base->AssignPath(AreaIdLocation("F" + longDir));
  ASSERT_EQ(base->OpenBase(), 0);
  ASSERT_EQ(Post(*base, TestMessage{.Subject = "lang"}), 0);
  EXPECT_TRUE(PathExists(longDir + "/1.msg"));
  EXPECT_TRUE(std::filesystem::is_empty(sibling));
}

TEST(FidoOpenTest, APathThatDoesNotOpenGivesItsReason) {
  TestDir dir;
  WriteWholeFile(dir.File("plainfile"), std::string("x"));
  struct Case {
    const char* name;
    std::string path;
    uint16_t result;
  } cases[] = {
      {"no such directory", dir.File("fehlt"), FidoErrBaseMissing},
      {"a file, not a directory", dir.File("plainfile"), FidoErrBaseMissing},
      {"below a file", dir.File("plainfile/sub"), FidoErrBaseMissing},
      // A name longer than the system allows: the system's error, not the
      // directory that a cut name would find.
      {"a name too long", dir.File(std::string(300, 'n')), DosErrGeneralFailure},
  };
  for (const Case& c : cases) EXPECT_EQ(OpenedBase(c.path).OpenResult, c.result) << c.name;

  // A directory that exists but cannot be listed is no empty area.
  FaultInjectingFileSystem fs;
  ScopedFileSystem use(&fs);
  fs.FailAt(1, DosErrAccessDenied, FsOp::List, true);
  EXPECT_EQ(OpenedBase(dir.Path()).OpenResult, DosErrAccessDenied);
}

TEST(FidoOpenTest, ADirectoryOfGarbageFilesIsNoMessageArea) {
  TestDir dir;
  std::mt19937 random(1995);
  for (int n = 1; n <= 17; ++n) {
    WriteWholeFile(dir.File(std::to_string(n) + ".msg"),
                   Garbage(random, 20 + static_cast<size_t>(random() % 3000)));
  }
  EXPECT_EQ(OpenedBase(dir.Path()).OpenResult, FidoErrNotMsgArea);

  // One good message at either end makes it an area (with a damaged
  // message in it, read as the format reads damage).
  for (const char* good : {"1.msg", "17.msg"}) {
    TestDir area;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
      std::filesystem::copy(entry.path(), area.File(entry.path().filename().string()));
    }
    WriteMessageFile(area, good, StoredMessage{});
    OpenedBase base(area.Path());
    EXPECT_EQ(base.OpenResult, 0) << good;
    EXPECT_EQ(base->CountMessages(), 17) << good;
  }
}

TEST(FidoOpenTest, FilesBeingWrittenOrGoneTellNothing) {
  // A tosser has just created its first message, still empty.
  TestDir dir;
  WriteWholeFile(dir.File("1.msg"), std::string());
  EXPECT_EQ(OpenedBase(dir.Path()).OpenResult, 0);
  // An empty last file beside a garbage first one: nothing to go by but
  // the garbage.
  WriteWholeFile(dir.File("1.msg"), std::string(300, '\x01'));
  WriteWholeFile(dir.File("2.msg"), std::string());
  EXPECT_EQ(OpenedBase(dir.Path()).OpenResult, FidoErrNotMsgArea);
}

TEST(FidoPlausibleTest, AHeaderHoldsTextInItsTextFields) {
  auto header = [](auto change) {
    StoredMessage m;
    change(m);
    return m.Bytes();
  };
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool plausible;
  } cases[] = {
      {"a stored message", header([](StoredMessage&) {}), true},
      {"all fields empty", std::vector<uint8_t>(190, 0), true},
      {"names filling their fields",
       header([](StoredMessage& m) { m.From = std::string(36, 'F'); }), true},
      {"high bytes of a code page", header([](StoredMessage& m) { m.To = "J\x81rgen \x94"; }),
       true},
      {"fields without a zero byte", std::vector<uint8_t>(190, 'x'), true},
      {"a control character in a name", header([](StoredMessage& m) { m.From = "Hans\x01Meier"; }),
       false},
      {"a control character in the subject", header([](StoredMessage& m) {
         m.Subject =
             "Gr\x1b"
             "sse";
       }),
       false},
      {"a control character in the date",
       header([](StoredMessage& m) { m.DateField = "07 Mar 96\x7f\x05"; }), false},
      {"shorter than a header", std::vector<uint8_t>(189, 0), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsPlausibleStoredHeader(c.bytes.data(), c.bytes.size(),
                                      static_cast<int64_t>(c.bytes.size())),
              c.plausible)
        << c.name;
  }
  // Garbage after the zero byte of a field is what some tossers leave.
  std::vector<uint8_t> crashmail = header([](StoredMessage& m) { m.From = "Msg Echo 3"; });
  crashmail[11] = 0xcd;
  crashmail[12] = 0x01;
  EXPECT_TRUE(IsPlausibleStoredHeader(crashmail.data(), crashmail.size(), 400));
}

}  // namespace

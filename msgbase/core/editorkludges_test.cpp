/*
 * Checks the editor's control lines as written and as read, the ISO 8601 form of dates, the local
 * UTC offset, and the serials NextMsgIdSerial hands out. The first tests compare fixed texts; the
 * offset test changes the TZ of the whole process and must put it back. The serial tests share the
 * process's memory of serials already given, so they compare with the first serial they get
 * instead of assuming a start value. The last one forks processes that compete for one serial
 * file.
 */
#include "msgbase/core/editorkludges.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <vector>

#include "msgbase/core/faultfs.h"
#include "msgbase/core/msgidserial.h"
#include "msgbase/core/testdir.h"

namespace {

TEST(EditorKludgesTest, TheLinesAnEditorWrites) {
  EXPECT_EQ(MsgIdKludge({2, 240, 5, 1}, 0x65a1b2c3), "\x01MSGID: 2:240/5.1 65a1b2c3");
  EXPECT_EQ(MsgIdKludge({2, 240, 5, 0}, 1), "\x01MSGID: 2:240/5.0 00000001");
  EXPECT_EQ(ReplyKludge("2:240/1.0 27aefe00"), "\x01REPLY: 2:240/1.0 27aefe00");
  EXPECT_EQ(TzutcKludge(60), "\x01TZUTC: 0100");
  EXPECT_EQ(TzutcKludge(120), "\x01TZUTC: 0200");
  EXPECT_EQ(TzutcKludge(-300), "\x01TZUTC: -0500");
  EXPECT_EQ(TzutcKludge(330), "\x01TZUTC: 0530");
  EXPECT_EQ(TzutcKludge(0), "\x01TZUTC: 0000");
}

TEST(EditorKludgesTest, WhatReadersTakeFromThem) {
  EXPECT_EQ(KludgeValue("\x01MSGID: 2:240/5 1a2b3c4d \r", "MSGID"), "2:240/5 1a2b3c4d");
  EXPECT_EQ(KludgeValue("TZUTC: 0100", "TZUTC"), "0100");
  EXPECT_EQ(KludgeValue("\x01MSGIDX: 1", "MSGID"), std::nullopt);
  EXPECT_EQ(KludgeValue("\x01REPLY: 1", "MSGID"), std::nullopt);
  const std::string text =
      "\x01MSGID: 2:240/1 1\r\x01TZUTC: -0500\rTZUTC: 0100\r\n\x01TZUTC: 0200\r";
  // Two marked TZUTC lines and one without ^A are in the text; the first decides.
  EXPECT_EQ(TextKludgeValue(text, "TZUTC"), "-0500");
  EXPECT_EQ(TextKludgeValue(text, "MSGID"), "2:240/1 1");
  EXPECT_EQ(TextKludgeValue(text, "REPLY"), std::nullopt);
  // A control line may also follow an LF, and its own LF is not part of the value.
  EXPECT_EQ(TextKludgeValue("Hallo\r\n\x01REPLY: x\n", "REPLY"), "x");

  struct Case {
    const char* value;
    std::optional<int> minutes;
  };
  const Case cases[] = {
      {"0100", 60},      {"+0100", 60},         {"-0500", -300},         {" 0530 ", 330},
      {"0000", 0},       {"100", std::nullopt}, {"01:00", std::nullopt}, {"2460", std::nullopt},
      {"", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(ParseTzutc(c.value), c.minutes) << c.value;
}

TEST(EditorKludgesTest, WrittenDateAndTimeInIso8601) {
  struct Case {
    const char* date;
    const char* time;
    std::optional<int> offset;
    const char* iso;
  };
  // The rows for 79 and 80 fix the turn of the century: 79 is read as 2079, 80 as 1980. A missing
  // time gives midnight, a missing or impossible date gives an empty result.
  const Case cases[] = {
      {"12-20-26", "10:21", std::nullopt, "2026-12-20T10:21:00"},
      {"20.12.26", " 9:05", 60, "2026-12-20T09:05:00+01:00"},       // JAM's forms
      {"03-07-96", "09:05:04", -300, "1996-03-07T09:05:04-05:00"},  // Squish's seconds
      {"12-31-79", "23:59", 0, "2079-12-31T23:59:00+00:00"},
      {"01-01-80", "00:00", 330, "1980-01-01T00:00:00+05:30"},
      {"12-20-26", "", std::nullopt, "2026-12-20T00:00:00"},
      {"", "10:21", std::nullopt, ""},
      {"13-01-99", "10:21", std::nullopt, ""},
      {"2026-12-20", "10:21", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WrittenIso8601(c.date, c.time, c.offset), c.iso) << c.date << " " << c.time;
  }
}

TEST(EditorKludgesTest, TheLocalOffsetIsTheZonesAtThatTime) {
  const char* saved = std::getenv("TZ");
  // Copied, because the pointer from getenv may no longer be valid once setenv changes the
  // variable.
  const std::string before = saved != nullptr ? saved : "";
  setenv("TZ", "Europe/Berlin", 1);
  // localtime_r need not look at TZ itself, so each change is followed by tzset.
  tzset();
  EXPECT_EQ(LocalUtcOffsetMinutes(1766224860), 60);   // December 2025
  EXPECT_EQ(LocalUtcOffsetMinutes(1751364000), 120);  // July 2025
  setenv("TZ", "America/New_York", 1);
  tzset();
  EXPECT_EQ(LocalUtcOffsetMinutes(1766224860), -300);
  // An unset TZ is not the same as an empty one, so it is removed again instead of being set to
  // "".
  if (saved != nullptr) {
    setenv("TZ", before.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

uint32_t Next(const std::string& path, uint32_t now) {
  uint32_t serial = 0;
  EXPECT_EQ(NextMsgIdSerial(path, now, &serial), 0);
  return serial;
}

// Hex text of the file holding a serial.
std::vector<uint8_t> SerialFile(uint32_t serial) {
  char text[16];
  std::snprintf(text, sizeof text, "%08x\n", serial);
  // Nine bytes: eight hex digits and the newline, without the terminating zero.
  return std::vector<uint8_t>(text, text + 9);
}

TEST(MsgIdSerialTest, TheClockUnlessTheLastSerialIsAsLateOrLater) {
  TestDir dir;
  const std::string path = dir.File(kMsgIdSerialFileName);
  // (Serials this process handed out before count as the last as well.)
  const uint32_t first = Next(path, 1000);
  // Not an exact match, since an earlier test in this process may have taken serials beyond 1000.
  EXPECT_GE(first, 1000u);
  // A clock that stands still, and then one that goes back, both continue from the last serial.
  EXPECT_EQ(Next(path, 1000), first + 1);
  EXPECT_EQ(Next(path, 999), first + 2);
  const uint32_t later = first + 5000;
  // 5000 past the first serial lies beyond all given so far, so the clock value itself is used.
  EXPECT_EQ(Next(path, later), later);
  EXPECT_EQ(ReadWholeFile(path), SerialFile(later));
  // A file edited by hand: its value counts, what follows it goes.
  std::vector<uint8_t> edited = SerialFile(later + 70000);
  for (char c : std::string("mehr als das\n")) edited.push_back(static_cast<uint8_t>(c));
  WriteWholeFile(path, edited);
  // The edited file holds later + 70000, which is ahead of the clock at later + 1, so the next
  // serial is one above the file's.
  EXPECT_EQ(Next(path, later + 1), later + 70001);
  EXPECT_EQ(ReadWholeFile(path), SerialFile(later + 70001));
}

TEST(MsgIdSerialTest, AFileThatFailsStillGivesASerialNotHandedOutBefore) {
  TestDir dir;
  const std::string path = dir.File(kMsgIdSerialFileName);
  // Taken before the faults are installed, so this serial goes through the normal file system.
  const uint32_t first = Next(path, 2000);
  FaultInjectingFileSystem faults;
  ScopedFileSystem installed(&faults);
  faults.FailAt(1, 5, FsOp::Write, true);
  uint32_t serial = 0;
  // The call reports the error and still fills in a serial, which must lie above the last one.
  EXPECT_NE(NextMsgIdSerial(path, 2000, &serial), 0);
  EXPECT_GT(serial, first);
}

// Processes that take serials at the same moment, all with the same clock,
// never get the same one.
TEST(MsgIdSerialTest, TwoProcessesAtOnceNeverGetTheSameSerial) {
  TestDir dir;
  const std::string path = dir.File(kMsgIdSerialFileName);
  constexpr int kProcesses = 4;
  constexpr int kEach = 150;
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    const pid_t pid = ::fork();
    // The child leaves through _exit, so it neither runs the destructor of TestDir, which the
    // parent still needs, nor goes on with the test program.
    if (pid == 0) {
      std::vector<uint32_t> serials(kEach);
      bool ok = true;
      // The call stands before "&& ok" so that it still runs after a failure and every slot is
      // attempted.
      for (uint32_t& serial : serials) ok = NextMsgIdSerial(path, 1000, &serial) == 0 && ok;
      std::string bytes(reinterpret_cast<const char*>(serials.data()), serials.size() * 4);
      // Memory is not shared after fork, so each child passes its serials to the parent in a file
      // of its own.
      WriteWholeFile(dir.File("taken" + std::to_string(p)), bytes);
      ::_exit(ok ? 0 : 1);
    }
    children.push_back(pid);
  }
  // All children are waited for before their files are read.
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::set<uint32_t> all;
  for (int p = 0; p < kProcesses; ++p) {
    const std::vector<uint8_t> bytes = ReadWholeFile(dir.File("taken" + std::to_string(p)));
    ASSERT_EQ(bytes.size(), kEach * 4u);
    for (size_t i = 0; i < bytes.size(); i += 4) {
      uint32_t serial;
      std::memcpy(&serial, bytes.data() + i, 4);
      // insert reports false for a serial that is already in the set, so a duplicate is named
      // here.
      EXPECT_TRUE(all.insert(serial).second) << serial;
    }
  }
  // 4 * 150 = 600 different serials; with 599 between the lowest and the highest they have no gap,
  // wherever the numbering began.
  EXPECT_EQ(all.size(), static_cast<size_t>(kProcesses * kEach));
  // One after the other: none was lost between two processes.
  EXPECT_EQ(*all.rbegin() - *all.begin(), static_cast<uint32_t>(kProcesses * kEach - 1));
}

}  // namespace

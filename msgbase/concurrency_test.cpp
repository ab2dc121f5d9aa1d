// Several programs on one base at the same moment, as a tosser, a second
// reader and the user's own saves meet on a point's disk: writer processes
// each saving messages one after the other, each through a fresh object as
// the program makes one per operation, while a reader process walks the
// base as the message list does. Started on a base that does not exist yet
// (the writers create it as they find it missing) and on an existing one.
//
// Every save must return 0, every message must be stored once, every text
// must be its own header's, and the reader must never meet an error.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <map>

#include "msgbase/core/msgbuilder.h"
#include "msgbase/core/storedform.h"
#include "msgbase/core/testdir.h"
#include "msgbase/factory.h"
#include "msgbase/formattraits.h"

namespace {

constexpr int kWriters = 8;
constexpr int kSavesEach = 60;
constexpr int kEarlier = 5;  // the messages of an existing base
// The reader's pause between two rounds of reading, as a user makes one.
constexpr int kReaderPauseMs = 20;
// A child that has not finished by then hangs: it is ended and reported.
constexpr unsigned kChildSeconds = 600;

struct Scenario {
  FormatTraits Format;
  bool Existing;
};

void PrintTo(const Scenario& s, std::ostream* os) {
  *os << s.Format.Name << (s.Existing ? " existing" : " new");
}

// The message a writer saves as its n-th (writer -1: the earlier ones).
// Every line names the message, so a text stored under another header, or
// mixed from two, shows; the lengths vary from one line to some kilobytes.
TestMessage MessageOf(int writer, int n) {
  const std::string tag =
      writer < 0 ? "E" + std::to_string(n) : "W" + std::to_string(writer) + "N" + std::to_string(n);
  const int lines = writer < 0 ? 3 : (n % 17 == 5 ? 90 : 1 + (writer * 7 + n * 3) % 23);
  TestMessage m;
  m.MailType = MailTypeEcho;
  m.Echo = true;
  m.From = "Schreiber " + tag;
  m.Subject = tag;
  m.Text.clear();
  for (int i = 0; i < lines; ++i) {
    m.Text += tag + " Zeile " + std::to_string(i) +
              ": sie geh\xF6rt zu diesem Kopf und keinem anderen.\r";
  }
  return m;
}

// The writer and number a subject names; false for any other subject.
bool ParseTag(const std::string& subject, int* writer, int* n) {
  char rest = 0;
  if (std::sscanf(subject.c_str(), "W%dN%d%c", writer, n, &rest) == 2) {
    return *writer >= 0 && *writer < kWriters && *n >= 0 && *n < kSavesEach;
  }
  *writer = -1;
  return std::sscanf(subject.c_str(), "E%d%c", n, &rest) == 1 && *n >= 0 && *n < kEarlier;
}

// A new object on the base, as every operation of the program makes one;
// a missing base is created first. Null with the reason in *error.
std::unique_ptr<TMsgBase> OpenOrCreate(const std::string& areaId, bool create, std::string* error) {
  std::unique_ptr<TMsgBase> base = CreateMsgBase(areaId[0]);
  base->AssignPath(AreaIdLocation(areaId));
  if (create && !base->BaseExists()) {
    if (uint16_t r = base->CreateBase(0, 0)) {
      *error = "CreateBase " + std::to_string(r);
      return nullptr;
    }
  }
  if (uint16_t r = base->OpenBase()) {
    *error = "OpenBase " + std::to_string(r);
    return nullptr;
  }
  return base;
}

// What differs between the current message and the one its subject names;
// "" when they are the same.
std::string CheckCurrent(TMsgBase& base, const StoredForm& form) {
  base.PutMailType(MailTypeEcho);
  const MessageSeen seen = ReadCurrentMessage(base);
  int writer = 0, n = 0;
  if (!ParseTag(seen.Subject, &writer, &n)) return "a message without a known subject";
  const MessageSeen expected = ExpectedSeen(MessageOf(writer, n), form);
  if (seen.From != expected.From) return seen.Subject + " from " + seen.From;
  if (seen.Text != expected.Text) return seen.Subject + " has another text";
  return seen == expected ? std::string() : seen.Subject + " differs in its header";
}

void WriterProcess(const std::string& areaId, bool create, int writer, std::string* report) {
  for (int n = 0; n < kSavesEach; ++n) {
    const std::string tag = "W" + std::to_string(writer) + "N" + std::to_string(n);
    std::string error;
    std::unique_ptr<TMsgBase> base = OpenOrCreate(areaId, create, &error);
    if (!base) {
      *report += tag + ": " + error + "\n";
      continue;
    }
    if (uint16_t r = Post(*base, MessageOf(writer, n))) {
      *report += tag + ": SaveMessage " + std::to_string(r) + "\n";
    }
    base->CloseBase();
  }
}

// Until the stop pipe closes, reads the base as the program does: the
// message list walks the headers under the base lock, the display then
// reads a message without it; a pause between the rounds as a user makes
// them. The rounds it made, in *walks.
void ReaderProcess(const std::string& areaId, const StoredForm& form, int stop, std::string* report,
                   int* walks) {
  int32_t lastCount = 0;
  pollfd done{stop, POLLIN, 0};
  while (::poll(&done, 1, kReaderPauseMs) == 0) {
    std::unique_ptr<TMsgBase> probe = CreateMsgBase(areaId[0]);
    probe->AssignPath(AreaIdLocation(areaId));
    if (!probe->BaseExists()) continue;  // not created yet
    std::string error;
    std::unique_ptr<TMsgBase> base = OpenOrCreate(areaId, false, &error);
    if (!base) {
      *report += "reader: " + error + "\n";
      continue;
    }
    if (!base->LockBase()) {
      *report += "reader: LockBase failed\n";
      continue;
    }
    std::vector<int32_t> numbers;
    for (base->SeekFrom(0); base->Found() && numbers.size() < 100000; base->SeekNext()) {
      base->ReadHeader();
      int writer = 0, n = 0;
      if (!ParseTag(base->GetSubject(), &writer, &n) ||
          base->GetFromName() != MessageOf(writer, n).From) {
        *report += "reader: a header of no message: " + base->GetSubject() + "\n";
      }
      if (!numbers.empty() && base->GetMsgNumber() <= numbers.back()) {
        *report += "reader: the walk goes back\n";
      }
      numbers.push_back(base->GetMsgNumber());
    }
    base->UnlockBase();
    const int32_t count = static_cast<int32_t>(numbers.size());
    if (count < lastCount) *report += "reader: messages vanished\n";
    lastCount = count;
    // The display: one of the messages listed, read whole.
    if (!numbers.empty()) {
      base->SeekFrom(numbers[static_cast<size_t>(*walks) % numbers.size()]);
      const std::string wrong = CheckCurrent(*base, form);
      if (!wrong.empty()) *report += "reader: " + wrong + "\n";
    }
    base->CloseBase();
    ++*walks;
  }
}

// Runs body in a child process that ends when it returns; what it reports
// lands in the file.
pid_t Child(const std::string& reportFile, const std::function<void(std::string*)>& body) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  ::alarm(kChildSeconds);
  std::string report;
  body(&report);
  WriteWholeFile(reportFile, report);
  ::_exit(0);
}

class Concurrency : public ::testing::TestWithParam<Scenario> {
 protected:
  TestDir dir;
  TestDir reports;
};

TEST_P(Concurrency, WritersAndAReaderMeetNoErrorAndEveryMessageIsStoredOnce) {
  const FormatTraits& format = GetParam().Format;
  const std::string area = FreshAreaId(format, dir.Path());
  const int earlier = GetParam().Existing ? kEarlier : 0;
  if (GetParam().Existing) {
    std::unique_ptr<TMsgBase> base = OpenArea(area);
    ASSERT_NE(base, nullptr);
    for (int n = 0; n < earlier; ++n) ASSERT_EQ(Post(*base, MessageOf(-1, n)), 0);
    base->CloseBase();
  }

  int stop[2];
  ASSERT_EQ(::pipe(stop), 0);
  const pid_t reader = Child(reports.File("reader"), [&](std::string* report) {
    ::close(stop[1]);
    int walks = 0;
    ReaderProcess(area, format.Stored, stop[0], report, &walks);
    WriteWholeFile(reports.File("walks"), std::to_string(walks));
  });
  ::close(stop[0]);
  std::vector<pid_t> writers;
  for (int w = 0; w < kWriters; ++w) {
    writers.push_back(Child(reports.File("writer" + std::to_string(w)), [&](std::string* report) {
      WriterProcess(area, !GetParam().Existing, w, report);
    }));
  }
  std::string report;
  auto wait = [&](pid_t pid, const std::string& name) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) report += name + " did not end normally\n";
    const std::vector<uint8_t> text = ReadWholeFile(reports.File(name));
    report.append(text.begin(), text.end());
  };
  for (int w = 0; w < kWriters; ++w)
    wait(writers[static_cast<size_t>(w)], "writer" + std::to_string(w));
  ::close(stop[1]);
  wait(reader, "reader");
  EXPECT_EQ(report, "");
  const std::vector<uint8_t> walks = ReadWholeFile(reports.File("walks"));
  EXPECT_FALSE(walks.empty() || walks == std::vector<uint8_t>{'0'}) << "the reader never walked";

  // Afterwards: each message once, each with its own text.
  std::unique_ptr<TMsgBase> base = OpenArea(area);
  ASSERT_NE(base, nullptr);
  const int total = kWriters * kSavesEach + earlier;
  std::map<std::string, int> stored;
  int32_t previous = 0;
  for (base->SeekFrom(0); base->Found() && stored.size() < 100000; base->SeekNext()) {
    const std::string wrong = CheckCurrent(*base, format.Stored);
    EXPECT_EQ(wrong, "") << base->GetMsgNumber();
    ++stored[base->GetSubject()];
    EXPECT_GT(base->GetMsgNumber(), previous);
    previous = base->GetMsgNumber();
  }
  EXPECT_EQ(base->CountMessages(), total);
  EXPECT_EQ(static_cast<int>(stored.size()), total);
  for (const auto& [subject, times] : stored) EXPECT_EQ(times, 1) << subject;
  base->CloseBase();

  // And the files agree with each other.
  std::unique_ptr<TMsgBase> checked = CreateMsgBase(area[0]);
  checked->AssignPath(AreaIdLocation(area));
  EXPECT_EQ(checked->CheckBase().ErrorTexts(), std::vector<std::string>{});
}

std::vector<Scenario> Scenarios() {
  std::vector<Scenario> all;
  for (const FormatTraits& format : AllFormats()) {
    all.push_back({format, false});
    all.push_back({format, true});
  }
  return all;
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, Concurrency, ::testing::ValuesIn(Scenarios()),
                         [](const ::testing::TestParamInfo<Scenario>& info) {
                           return std::string(info.param.Format.Name) +
                                  (info.param.Existing ? "_ExistingBase" : "_NewBase");
                         });

}  // namespace

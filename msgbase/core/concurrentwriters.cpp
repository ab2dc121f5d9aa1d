/*
 * Runs writers and one walking reader as forked processes on the same base and adds up what went
 * wrong. Each Child sends its ConcurrentResult back through its own pipe, and a second pipe,
 * shared by all, tells the reader when to stop. Subject and text are derived from writer and
 * message number, so a walk can tell from the subject alone which text has to follow.
 * ExpectEverySaveStoredOnce then turns the totals and a final walk into test expectations.
 */
#include "msgbase/core/concurrentwriters.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "msgbase/core/msgbuilder.h"

namespace {

// A forked process running body; its results come back through a pipe.
class Child {
 public:
  explicit Child(const std::function<ConcurrentResult()>& body) {
    if (::pipe(pipe_) != 0) return;
    pid_ = ::fork();
    // The child never leaves this constructor: it ends in _exit, which skips the exit handlers and
    // static destructors inherited from the test process.
    if (pid_ == 0) {
      ::close(pipe_[0]);
      ConcurrentResult result = body();
      // The raw bytes can cross the pipe because the struct holds only ints and a bool; a string
      // or a container as member would break this.
      bool sent = ::write(pipe_[1], &result, sizeof result) == sizeof result;
      ::_exit(sent ? 0 : 1);
    }
    ::close(pipe_[1]);
  }
  ~Child() {
    if (pipe_[0] >= 0) ::close(pipe_[0]);
  }
  // A copy would close the same descriptor a second time.
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // Waits for the process; false when it did not run to its end.
  bool Wait(ConcurrentResult* result) {
    // pid_ is -1 after a failed pipe as well as after a failed fork.
    if (pid_ <= 0) return false;
    // The parent closed its write end right after the fork, so a child that dies without a result
    // gives end of file here instead of blocking.
    bool read = ::read(pipe_[0], result, sizeof *result) == sizeof *result;
    int status = 0;
    bool ended =
        ::waitpid(pid_, &status, 0) == pid_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return read && ended;
  }

 private:
  int pipe_[2] = {-1, -1};
  pid_t pid_ = -1;
};

ConcurrentResult Write(const ConcurrentPlan& plan, int writer) {
  ConcurrentResult result;
  for (int n = 0; n < plan.Saves; ++n) {
    std::unique_ptr<TMsgBase> base = plan.Make();
    if (base->OpenBase() != 0) {
      ++result.FailedOpens;
      continue;
    }
    TestMessage m;
    m.Subject = ConcurrentSubject(writer, n);
    m.Text = ConcurrentText(m.Subject);
    if (Post(*base, m) != 0) ++result.FailedSaves;
    base->CloseBase();
  }
  return result;
}

// Walks until the stop pipe is closed, and once more after that.
ConcurrentResult Walk(const ConcurrentPlan& plan, int stop) {
  ConcurrentResult result;
  int seen = 0;
  for (bool last = false; !last;) {
    char c;
    // The stop pipe does not block: read gives -1 while a write end is open and 0 once all are
    // closed. Reading before the walk makes the last walk start after the writers have ended.
    last = ::read(stop, &c, 1) == 0;
    std::unique_ptr<TMsgBase> base = plan.Make();
    if (base->OpenBase() != 0) {
      ++result.ReaderErrors;
      continue;
    }
    WalkCheck walk = CheckWalk(*base);
    base->CloseBase();
    // Nothing is deleted during a run, so a walk that meets fewer messages than the one before has
    // lost some.
    result.ReaderErrors += walk.Mismatches + (walk.Messages < seen ? 1 : 0);
    seen = walk.Messages;
    ++result.ReaderWalks;
  }
  return result;
}

}  // namespace

std::string ConcurrentSubject(int writer, int n) {
  return "W" + std::to_string(writer) + " N" + std::to_string(n);
}

std::string ConcurrentText(const std::string& subject) {
  // Lengths from one to several hundred characters, the subject throughout.
  unsigned k = 0;
  for (char c : subject) k = k * 31 + static_cast<unsigned char>(c);
  std::string text = "Von " + subject + "\r";
  // Between 1 and 80 repeats. For "W0 N0" k ends at 81809513, k % 80 is 73, and the subject is
  // added 74 times.
  for (unsigned i = 0; i < 1 + k % 80; ++i) text += subject + " ";
  return text + "\r";
}

WalkCheck CheckWalk(TMsgBase& base) {
  WalkCheck check;
  // The limits on messages here and on text size below end the walk even if a damaged base never
  // reports an end.
  for (base.SeekFrom(0); base.Found() && check.Messages < 1000000; base.SeekNext()) {
    base.ReadHeader();
    const std::string subject = base.GetSubject();
    ++check.Subjects[subject];
    ++check.Messages;
    base.RewindText();
    std::string text;
    while (text.size() < (1u << 20)) {
      uint8_t ch = base.NextTextChar();
      // The end shows only after a read past the last character, so that ch is dropped.
      if (base.TextEnded()) break;
      text += static_cast<char>(ch);
    }
    // Its own text, and no part of another.
    int starts = 0;
    for (size_t at = text.find("Von "); at != std::string::npos; at = text.find("Von ", at + 1)) {
      ++starts;
    }
    // Searching instead of comparing allows other lines around the text. A second "Von " means
    // that part of another message got in, since subjects do not contain that word.
    if (starts != 1 || text.find(ConcurrentText(subject)) == std::string::npos) ++check.Mismatches;
  }
  return check;
}

ConcurrentResult RunConcurrentWriters(const ConcurrentPlan& plan) {
  int stop[2];
  ConcurrentResult total;
  if (::pipe(stop) != 0) return ConcurrentResult{.ProcessesEnded = false};
  ::fcntl(stop[0], F_SETFL, O_NONBLOCK);
  // The reader is forked first, so that its walks overlap the saves.
  auto reader = std::make_unique<Child>([&] {
    ::close(stop[1]);
    return Walk(plan, stop[0]);
  });
  ::close(stop[0]);
  std::vector<std::unique_ptr<Child>> writers;
  for (int w = 0; w < plan.Writers; ++w) {
    writers.push_back(std::make_unique<Child>([&plan, w, &stop] {
      ::close(stop[1]);
      return Write(plan, w);
    }));
  }
  for (auto& writer : writers) {
    ConcurrentResult r;
    // Wait stands before the && so that every child is waited for, even after an earlier one has
    // failed.
    total.ProcessesEnded = writer->Wait(&r) && total.ProcessesEnded;
    total.FailedOpens += r.FailedOpens;
    total.FailedSaves += r.FailedSaves;
  }
  ::close(stop[1]);
  ConcurrentResult r;
  total.ProcessesEnded = reader->Wait(&r) && total.ProcessesEnded;
  total.ReaderErrors = r.ReaderErrors;
  total.ReaderWalks = r.ReaderWalks;
  return total;
}

void ExpectEverySaveStoredOnce(const ConcurrentPlan& plan, const ConcurrentResult& result,
                               TMsgBase& opened, int others) {
  EXPECT_TRUE(result.ProcessesEnded);
  EXPECT_EQ(result.FailedOpens, 0);
  EXPECT_EQ(result.FailedSaves, 0);
  EXPECT_EQ(result.ReaderErrors, 0);
  EXPECT_GT(result.ReaderWalks, 0);
  WalkCheck walk = CheckWalk(opened);
  EXPECT_EQ(walk.Messages, plan.Writers * plan.Saves + others);
  EXPECT_EQ(walk.Mismatches, 0);
  for (int w = 0; w < plan.Writers; ++w) {
    for (int n = 0; n < plan.Saves; ++n) {
      // A subject that was never met is created here with count 0 and fails the test.
      EXPECT_EQ(walk.Subjects[ConcurrentSubject(w, n)], 1) << ConcurrentSubject(w, n);
    }
  }
}

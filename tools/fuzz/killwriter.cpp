// Kills a writer process at random moments, for runs longer than the crash
// test's: a child saves messages into one base (with -d also deletes the
// first message at every seventh step) until it is killed with SIGKILL
// after a random time; then the base is checked and walked, and the next
// child goes on with it.
//
//   killwriter [-d] FORMAT SECONDS [FOLDER]
//
// FORMAT is a format's name or type letter (Squish, S, ...). The bases live
// below FOLDER (default: a new folder in /tmp); after 200 messages a fresh
// base is begun. After every kill: the check finds no more than what the
// format cannot avoid, the base opens, every message whose save returned is
// there once with its own text, every one whose delete returned is gone.
// Exit 0 when every round held, 4 at the first one that did not (its base
// is kept and named), 1 on a wrong call.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "msgbase/core/concurrentwriters.h"
#include "msgbase/core/msgbuilder.h"
#include "msgbase/crashleftovers.h"
#include "msgbase/factory.h"
#include "msgbase/formattraits.h"

namespace {

const FormatTraits* FormatNamed(const std::string& name) {
  for (const FormatTraits& f : AllFormats()) {
    if (name == f.Name || (name.size() == 1 && std::toupper(name[0]) == f.Letter)) return &f;
  }
  return nullptr;
}

std::unique_ptr<TMsgBase> Opened(const std::string& areaId) {
  std::unique_ptr<TMsgBase> base = CreateMsgBase(areaId[0]);
  base->AssignPath(AreaIdLocation(areaId));
  if (base->OpenBase() != 0) return nullptr;
  return base;
}

void Note(int journal, const std::string& line) {
  const std::string text = line + "\n";
  if (::write(journal, text.data(), text.size()) != static_cast<ssize_t>(text.size())) _exit(3);
}

// The child: saves until killed; every seventh step deletes the first
// message instead. It ends itself when an open (2), a delete (5) or a save
// (6) fails. The journal gets "+S" after a save of subject S
// returned 0, "?S" before a delete of S and "-S" after it returned 0.
[[noreturn]] void Write(const std::string& areaId, int journal, int round, bool deletes) {
  for (int step = 0;; ++step) {
    std::unique_ptr<TMsgBase> base = Opened(areaId);
    if (!base) _exit(2);
    if (deletes && step % 7 == 6) {
      base->SeekFrom(0);
      if (base->Found()) {
        const std::string subject = ReadCurrentMessage(*base, 4096).Subject;
        Note(journal, "?" + subject);
        if (base->DeleteMessage() != 0) _exit(5);
        Note(journal, "-" + subject);
      }
    } else {
      TestMessage m;
      m.Subject = "R" + std::to_string(round) + " N" + std::to_string(step);
      m.Text = ConcurrentText(m.Subject);
      if (Post(*base, m) != 0) _exit(6);
      Note(journal, "+" + m.Subject);
    }
    base->CloseBase();
  }
}

// What a round left, held against the journal; the faults found, as text.
std::vector<std::string> Verify(const FormatTraits& f, bool deletes, const std::string& areaId,
                                const std::string& journalPath, int* messages) {
  std::vector<std::string> faults;
  std::unique_ptr<TMsgBase> checker = CreateMsgBase(f.Letter);
  checker->AssignPath(AreaIdLocation(areaId));
  // Beyond what the crash test allows: the kernel ends a write at a page
  // boundary when its process is killed, so a record file may end in a
  // part of the record being appended (the next save writes over it).
  for (const std::string& error : checker->CheckBase().ErrorTexts()) {
    if (CrashLeftover(f.Letter, error) || (deletes && DeleteLeftover(f.Letter, error)) ||
        error.find("endet mit einem angebrochenen Eintrag") != std::string::npos) {
      continue;
    }
    faults.push_back("Prüfung: " + error);
  }
  std::unique_ptr<TMsgBase> base = Opened(areaId);
  if (!base) {
    faults.push_back("Die Base öffnet nicht.");
    return faults;
  }
  std::map<std::string, int> seen;
  int walked = 0;
  for (base->SeekFrom(0); base->Found() && walked < 100000; base->SeekNext(), ++walked) {
    MessageSeen m = ReadCurrentMessage(*base, 1 << 16);
    if (m.Attributes.count(MsgAttribute::Deleted)) continue;
    ++seen[m.Subject];
    if (m.Text.find(ConcurrentText(m.Subject)) == std::string::npos) {
      faults.push_back("Nachricht \"" + m.Subject + "\" hat nicht ihren Text.");
    }
  }
  base->CloseBase();
  *messages = walked;
  // The journal: the last word on each subject.
  std::map<std::string, char> state;
  std::ifstream journal(journalPath);
  for (std::string line; std::getline(journal, line);) {
    if (line.size() > 1) state[line.substr(1)] = line[0];
  }
  for (const auto& [subject, mark] : state) {
    const int count = seen.count(subject) ? seen[subject] : 0;
    if (mark == '+' && count != 1) {
      faults.push_back("Gespeichert, aber " + std::to_string(count) + " Mal da: " + subject);
    }
    if (mark == '?' && count > 1) faults.push_back("Mehrfach da: " + subject);
    if (mark == '-' && count != 0) faults.push_back("Gelöscht, aber noch da: " + subject);
  }
  for (const auto& [subject, count] : seen) {
    if (count > 1 && !state.count(subject)) faults.push_back("Mehrfach da: " + subject);
  }
  return faults;
}

}  // namespace

int main(int argc, char** argv) {
  const bool deletes = argc > 1 && std::string(argv[1]) == "-d";
  if (deletes) {
    --argc;
    ++argv;
  }
  const FormatTraits* format = argc >= 3 ? FormatNamed(argv[1]) : nullptr;
  const int seconds = argc >= 3 ? std::atoi(argv[2]) : 0;
  if (!format || seconds <= 0 || argc > 4) {
    std::fprintf(stderr, "Aufruf: killwriter [-d] FORMAT SEKUNDEN [ORDNER]\n");
    return 1;
  }
  std::string folder;
  if (argc == 4) {
    folder = argv[3];
    std::filesystem::create_directories(folder);
  } else {
    char pattern[] = "/tmp/killwriter-XXXXXX";
    if (!::mkdtemp(pattern)) return 1;
    folder = pattern;
  }

  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int> pause(0, 30000);  // microseconds
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int round = 0, bases = 0, messages = 200, kills = 0;
  std::string dir, areaId, journalPath;
  while (std::chrono::steady_clock::now() < until) {
    if (messages >= 200) {
      if (!dir.empty()) std::filesystem::remove_all(dir);
      dir = folder + "/base" + std::to_string(++bases);
      std::filesystem::create_directories(dir);
      areaId = FreshAreaId(*format, dir);
      std::unique_ptr<TMsgBase> made = OpenArea(areaId);
      if (!made) return 1;
      made->CloseBase();
      journalPath = dir + ".journal";
      std::filesystem::remove(journalPath);
      messages = 0;
    }
    ++round;
    const int journal = ::open(journalPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (journal < 0) return 1;
    const pid_t child = ::fork();
    if (child == 0) Write(areaId, journal, round, deletes);
    ::close(journal);
    std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    std::vector<std::string> faults;
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
      ++kills;
    } else {
      faults.push_back("Der Schreiber endete von selbst (Rückgabe " +
                       std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ").");
    }
    std::vector<std::string> found = Verify(*format, deletes, areaId, journalPath, &messages);
    faults.insert(faults.end(), found.begin(), found.end());
    if (!faults.empty()) {
      std::printf("%s: Runde %d in %s:\n", format->Name, round, dir.c_str());
      for (size_t i = 0; i < faults.size() && i < 10; ++i) std::printf("  %s\n", faults[i].c_str());
      if (faults.size() > 10) std::printf("  und %zu weitere\n", faults.size() - 10);
      return 4;
    }
  }
  std::filesystem::remove_all(folder);
  std::printf("%s: %d Runden, %d Mal getötet, %d Bases, alles heil\n", format->Name, round, kills,
              bases);
  return 0;
}

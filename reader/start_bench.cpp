// The start of the program on a point with many areas, offscreen: how soon
// the windows are usable and how soon the unread counts of every area are
// in. Not a test; how to run it and the figures are in tools/BENCHMARKS.md.
//
//   varnel_start_bench [AREAS [MESSAGES [RUNS]]]      (500 10000 5)
//
// Half the areas are Squish, half JAM, all in one directory as a tosser
// keeps them; each holds MESSAGES short messages. The areas of a format
// share the files of one base written through the factory (hard links) and
// have last-read pointers of their own, so the bases cost the disk once.
// VARNEL_BENCH_START=DIR keeps them in DIR for later runs.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "config/catalogue.h"
#include "msgbase/core/testdir.h"
#include "msgbase/factory.h"
#include "platform/scripteduiservices.h"
#include "reader/mainform.h"
#include "reader/program.h"
#include "reader/startup.h"
#include "reader/unreadcounter.h"

namespace {

namespace fs = std::filesystem;

struct Format {
  const char* Name;  // BaseType
  char Letter;
  std::vector<const char*> Shared;  // the base's files, linked into every area
  const char* LastRead;
};

const Format kFormats[] = {{"Squish", 'S', {".sqd", ".sqi"}, ".sql"},
                           {"Jam", 'J', {".jhr", ".jdt", ".jdx"}, ".jlr"}};
const char* const kUser = "Max Mustermann";
// Change with the texts: part of the name of a kept set of bases.
const char* const kBuildVersion = "v2";

bool Fail(const std::string& what) {
  std::fprintf(stderr, "varnel_start_bench: %s\n", what.c_str());
  return false;
}

// One base of `messages` messages at path (without extension); every
// 1000th is to the user.
bool WriteBase(const Format& f, const std::string& path, int messages) {
  std::unique_ptr<TMsgBase> base = CreateMsgBase(f.Letter);
  base->AssignPath(path);
  if (base->CreateBase(0, 0) != 0 || base->OpenBase() != 0) return Fail("cannot create " + path);
  base->LockBase();
  for (int i = 1; i <= messages; ++i) {
    base->PutMailType(MailTypeEcho);
    base->StartNewMessage();
    base->PutFromName("Hans Meier");
    base->PutToName(i % 1000 == 0 ? kUser : "Alle");
    base->PutSubject("Nachricht " + std::to_string(i));
    base->PutOrigAddr(FidoAddress{2, 240, 1, 0});
    base->PutDateText("06-03-24");
    base->PutTimeText("19:45");
    base->AppendLine("Hallo zusammen,");
    base->AppendLine("das ist Nachricht " + std::to_string(i) + ".");
    base->AppendLine("--- Varnel");
    if (base->SaveMessage() != 0) return Fail("cannot save into " + path);
  }
  base->UnlockBase();
  base->CloseBase();
  return true;
}

bool WriteLastRead(const Format& f, const std::string& path, int32_t lastRead) {
  std::unique_ptr<TMsgBase> base = CreateMsgBase(f.Letter);
  base->AssignPath(path);
  if (base->OpenBase() != 0) return Fail("cannot open " + path);
  base->PutLastRead(0, lastRead);
  base->CloseBase();
  return true;
}

// The profile and its bases below dir; false when they cannot be made.
bool Prepare(const std::string& dir, int areas, int messages) {
  const std::string marker = dir + "/.complete-" + kBuildVersion + "-" + std::to_string(areas) +
                             "-" + std::to_string(messages);
  if (fs::exists(marker)) return true;
  fs::remove_all(dir);
  fs::create_directories(dir + "/msgbase");
  fs::create_directories(dir + "/profil");
  for (const Format& f : kFormats) {
    std::fprintf(stderr, "writing a %s base of %d messages ...\n", f.Name, messages);
    if (!WriteBase(f, dir + "/" + f.Name, messages)) return false;
  }
  std::vector<AreaRecord> records;
  for (int k = 1; k <= areas; ++k) {
    const Format& f = kFormats[k % 2];
    char name[32];
    std::snprintf(name, sizeof name, "de.area%04d", k);
    const std::string path = dir + "/msgbase/" + name;
    for (const char* ext : f.Shared) {
      std::error_code ec;
      fs::create_hard_link(dir + "/" + f.Name + ext, path + ext, ec);
      if (ec) return Fail("cannot link " + path + ext + ": " + ec.message());
    }
    // Somewhere between nothing and everything read.
    if (!WriteLastRead(f, path, (k * 7919) % (messages + 1))) return false;
    AreaRecord area;
    area.Name = std::string("Echo ") + name;
    area.PathFile = path;
    area.BaseType = f.Name;
    area.Kind = kAreaKindEchomail;
    area.Adresse = "2:240/5.1";
    area.Full = BuildAreaId(f.Name, 0, path);
    records.push_back(area);
  }
  AreaFile areaFile = AreaFile::InDirectory(dir + "/profil");
  if (!areaFile.AppendAreas(records).Ok()) return Fail("cannot write AREAS.VNL");
  MainIni ini = MainIni::InDirectory(dir + "/profil");
  const bool written = ini.SetUserName(kUser).Ok() && ini.SetAktiveArea(1).Ok() &&
                       ini.SetAreaVisible(true).Ok() && ini.SetNachrichtVisible(true).Ok();
  if (!written) return Fail("cannot write VARNEL.INI");
  WriteWholeFile(marker, std::string());
  return true;
}

struct Run {
  double Shown = 0;       // ms until the main window is shown
  double Usable = 0;      // ms until it is painted with its message and takes keys
  double LongestGap = 0;  // ms: the longest the GUI thread did not answer while counting
  double GapAt = 0;       // ms: when that began
  double Counted = 0;     // ms until every area's count is in
  double Personal = 0;    // ms until the personal-mail window is filled
  int CountedAreas = 0;
};

// Notes that a widget was painted.
class PaintSeen : public QObject {
 public:
  bool Seen = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) Seen = true;
    return QObject::eventFilter(watched, event);
  }
};

Run OneStart(const std::string& profile) {
  ScriptedUiServices ui;
  Run run;
  QElapsedTimer clock;
  clock.start();
  RunProgram(ui, {profile, ""}, [&](TProgram& program) {
    run.Shown = clock.nsecsElapsed() / 1e6;
    // Usable: the main window drawn with the last-read message, and the
    // events of its coming up (activation, the other windows' first
    // paint) done.
    PaintSeen painted;
    program.MainForm->installEventFilter(&painted);
    while (!painted.Seen || program.MainForm->CurrentMsgNumber() == 0) {
      QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    QApplication::processEvents();
    run.Usable = clock.nsecsElapsed() / 1e6;
    program.MainForm->removeEventFilter(&painted);
    QObject::connect(program.Unread.get(), &TUnreadCounter::personalFound,
                     [&] { run.Personal = clock.nsecsElapsed() / 1e6; });
    // Every area's first count is in.
    std::set<std::string> counted;
    const std::vector<AreaRecord> areas = program.Areas().ReadAreas();
    for (const AreaRecord& area : areas) {
      if (program.Unread->Find(area.Full) != nullptr) counted.insert(area.Full);
    }
    const size_t listed = areas.size();
    QObject::connect(program.Unread.get(), &TUnreadCounter::counted, [&](const std::string& id) {
      if (program.Unread->Find(id) != nullptr) counted.insert(id);
      if (counted.size() == listed && run.Counted == 0) run.Counted = clock.nsecsElapsed() / 1e6;
    });
    // From then on the GUI thread is asked every millisecond while the
    // workers count; the longest wait between two answers is how long a
    // key would have waited.
    qint64 last = clock.nsecsElapsed();
    qint64 longest = 0;
    while (!program.Unread->Idle()) {
      QApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
      const qint64 now = clock.nsecsElapsed();
      if (now - last > longest) {
        longest = now - last;
        run.GapAt = last / 1e6;
      }
      last = now;
    }
    run.LongestGap = longest / 1e6;
    // What was in before the window was usable counts as in by then (small
    // sets are counted before the first paint).
    if (run.Counted == 0 && counted.size() == listed) run.Counted = run.Usable;
    if (run.Personal == 0) run.Personal = run.Usable;
    for (const AreaRecord& area : areas) {
      run.CountedAreas += program.Unread->Find(area.Full) != nullptr ? 1 : 0;
    }
    return 0;
  });
  return run;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int areas = argc > 1 ? std::atoi(argv[1]) : 500;
  const int messages = argc > 2 ? std::atoi(argv[2]) : 10000;
  const int runs = argc > 3 ? std::atoi(argv[3]) : 5;
  if (areas < 1 || messages < 1 || runs < 1) {
    std::fprintf(stderr, "usage: varnel_start_bench [AREAS [MESSAGES [RUNS]]]\n");
    return 2;
  }
  const char* keep = std::getenv("VARNEL_BENCH_START");
  std::unique_ptr<TestDir> scratch;
  std::string dir;
  if (keep != nullptr && *keep != '\0') {
    dir = keep;
  } else {
    scratch = std::make_unique<TestDir>();
    dir = scratch->Path();
  }
  if (!Prepare(dir, areas, messages)) return 1;

  std::vector<double> shown, usable, gap, counted, personal;
  std::printf("%d areas of %d messages (Squish and JAM), %d starts\n", areas, messages, runs);
  std::printf("run  shown ms  usable ms  longest gap ms (from)  counts ms  personal ms  counted\n");
  for (int i = 1; i <= runs; ++i) {
    const Run r = OneStart(dir + "/profil");
    std::printf("%3d  %8.1f  %9.1f  %7.1f (%6.1f)  %9.1f  %11.1f  %d\n", i, r.Shown, r.Usable,
                r.LongestGap, r.GapAt, r.Counted, r.Personal, r.CountedAreas);
    shown.push_back(r.Shown);
    usable.push_back(r.Usable);
    gap.push_back(r.LongestGap);
    counted.push_back(r.Counted);
    personal.push_back(r.Personal);
  }
  std::printf("median  %8.1f  %9.1f  %7.1f           %9.1f  %11.1f\n", Median(shown),
              Median(usable), Median(gap), Median(counted), Median(personal));
  return 0;
}

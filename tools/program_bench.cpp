// Benchmarks of the program itself, its windows offscreen, on the largest
// base of each format (tools/benchbases.h, the bases of msgbase_bench):
//
//   Startup       the program made, its windows created and the main window
//                 shown, until the area's last-read message is shown
//   OpenArea      another area opened from a small one, until its message
//                 list is read and its last-read message shown
//   NextMessage   one step to the next message
//   ListAtStart   the message list read anew, shown from its first message
//   ListAtEnd     the same, shown at its last message
//
// Not a test; how to run it and the figures are in tools/BENCHMARKS.md.
//
//   program_bench [--benchmark_filter=Squish]
//   program_bench --start FORMAT      one start-up as a whole process
//
// VARNEL_BENCH_BASES=DIR keeps the built bases in DIR for later runs.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "config/catalogue.h"
#include "msgbase/core/testdir.h"
#include "platform/corehooks.h"
#include "platform/scripteduiservices.h"
#include "reader/mainform.h"
#include "reader/messageform.h"
#include "reader/program.h"
#include "tools/benchbases.h"

namespace {

using namespace bench;

// The type of an area as the area file names it.
const char* BaseType(const Format& f) {
  switch (f.Letter) {
    case 'F':
      return "*.MSG";
    case 'H':
      return "Hudson";
    case 'S':
      return "Squish";
    case 'J':
      return "Jam";
    default:
      return "Ezycom";
  }
}

// The message the last-read pointer of the large base names: near its end,
// as with a user who reads every day.
int32_t LastReadOf(int count) { return count - count / 100; }

// A profile with two areas of a format: 1 the largest base, 2 one of 1 000
// messages; the message list shown, the given area open.
class Profile {
 public:
  Profile(const Format& f, int active, std::string* error) : format_(f) {
    large_ = CachedBase(f, Largest(f), error);
    if (!error->empty()) return;
    small_ = CachedBase(f, 1000, error);
    if (!error->empty()) return;
    MainIni ini = MainIni::InDirectory(dir_.Path() + "/");
    AreaFile areas = AreaFile::InDirectory(dir_.Path() + "/");
    bool ok = ini.SetUserName(kUser).Ok() && ini.SetNachrichtVisible(true).Ok() &&
              ini.SetAktiveArea(active).Ok();
    int n = 0;
    for (const Built* base : {&large_, &small_}) {
      AreaRecord area;
      area.Name = n == 0 ? "Gross" : "Klein";
      area.BaseType = BaseType(f);
      area.Full = base->Id;
      area.PathFile = base->Id.substr(1);
      area.Kind = kAreaKindEchomail;
      ok = areas.WriteArea(++n, area).Ok() && ok;
    }
    ok = areas.SetAnzahlAreas(n).Ok() && ok;
    if (!ok) *error = "profile not written";
    ResetLastRead();
  }

  const std::string& Dir() const { return dir_.Path(); }
  int LargeCount() const { return Largest(format_); }

  // The last-read pointer of the large base as the benchmark expects it
  // (stepping through messages moves it).
  void ResetLastRead() {
    if (auto base = OpenArea(large_.Id)) {
      base->PutLastRead(0, LastReadOf(LargeCount()));
      base->CloseBase();
    }
  }

 private:
  const Format& format_;
  TestDir dir_;
  Built large_, small_;
};

// Runs what Qt has queued: painting, and the header blocks the list reads
// for the rows it paints.
void Settle() {
  for (int i = 0; i < 4; ++i) QApplication::processEvents();
}

// The program on a profile, its windows created and the main window shown.
std::unique_ptr<TProgram> Start(UiServices& ui, const Profile& profile) {
  auto program = std::make_unique<TProgram>(ui, profile.Dir() + "/");
  program->CheckLoneAreaFile();
  program->CreateWindows();
  program->ShowMainWindow();
  Settle();
  return program;
}

// What went wrong in a run: a dialog shown, no message shown, a list of
// the wrong length; "" when nothing did.
std::string Trouble(const ScriptedUiServices& ui, const TProgram& program, int listed) {
  if (!ui.Messages().empty()) return "a dialog: " + ui.Messages().back().Text.toStdString();
  if (!program.MainForm->HasMessage()) return "no message shown";
  if (program.MessageForm->Count() != listed) return "the list holds another count";
  return "";
}

// Runs body(state, ui, profile) with a profile of the case's format.
template <typename Body>
void WithProfile(benchmark::State& state, const Format& f, int active, Body body) {
  std::string error;
  Profile profile(f, active, &error);
  if (!error.empty()) {
    state.SkipWithError(("no base: " + error).c_str());
    return;
  }
  ScriptedUiServices ui;
  InstallCoreHooks(&ui);
  body(state, ui, profile);
  RemoveCoreHooks();
}

void Startup(benchmark::State& state, const Format* f) {
  WithProfile(state, *f, 1, [](benchmark::State& st, ScriptedUiServices& ui, Profile& profile) {
    for (auto _ : st) {
      std::unique_ptr<TProgram> program = Start(ui, profile);
      st.PauseTiming();
      const std::string trouble = Trouble(ui, *program, profile.LargeCount());
      if (program->MainForm->CurrentMsgNumber() != LastReadOf(profile.LargeCount())) {
        st.SkipWithError("not the last-read message");
      }
      program.reset();
      Settle();
      st.ResumeTiming();
      if (!trouble.empty()) {
        st.SkipWithError(trouble.c_str());
        break;
      }
    }
  });
}

void OpenLargeArea(benchmark::State& state, const Format* f) {
  WithProfile(state, *f, 2, [](benchmark::State& st, ScriptedUiServices& ui, Profile& profile) {
    std::unique_ptr<TProgram> program = Start(ui, profile);
    for (auto _ : st) {
      program->OpenArea(1);
      Settle();
      st.PauseTiming();
      const std::string trouble = Trouble(ui, *program, profile.LargeCount());
      program->OpenArea(2);
      Settle();
      st.ResumeTiming();
      if (!trouble.empty()) {
        st.SkipWithError(trouble.c_str());
        break;
      }
    }
  });
}

void NextMessage(benchmark::State& state, const Format* f) {
  WithProfile(state, *f, 1, [](benchmark::State& st, ScriptedUiServices& ui, Profile& profile) {
    std::unique_ptr<TProgram> program = Start(ui, profile);
    int32_t shown = program->MainForm->CurrentMsgNumber();
    for (auto _ : st) {
      program->MainForm->NextMailClick();
      Settle();
      const int32_t now = program->MainForm->CurrentMsgNumber();
      if (now <= shown) {
        // At the end of the base: back to the pointer, untimed.
        st.PauseTiming();
        program.reset();
        profile.ResetLastRead();
        program = Start(ui, profile);
        shown = program->MainForm->CurrentMsgNumber();
        st.ResumeTiming();
        continue;
      }
      shown = now;
    }
    const std::string trouble = Trouble(ui, *program, profile.LargeCount());
    if (!trouble.empty()) st.SkipWithError(trouble.c_str());
    program.reset();
    profile.ResetLastRead();
  });
}

void List(benchmark::State& state, const Format* f, bool atEnd) {
  WithProfile(
      state, *f, 1, [atEnd](benchmark::State& st, ScriptedUiServices& ui, Profile& profile) {
        std::unique_ptr<TProgram> program = Start(ui, profile);
        const int32_t start =
            atEnd ? program->MsgNumberTable[static_cast<size_t>(program->MessageForm->Count() - 1)]
                  : 1;
        for (auto _ : st) {
          program->MessageForm->BuildMessageList(start);
          Settle();
        }
        const std::string trouble = Trouble(ui, *program, profile.LargeCount());
        if (!trouble.empty()) st.SkipWithError(trouble.c_str());
      });
}

void ListAtStart(benchmark::State& state, const Format* f) { List(state, f, false); }
void ListAtEnd(benchmark::State& state, const Format* f) { List(state, f, true); }

void Register() {
  using Fn = void (*)(benchmark::State&, const Format*);
  const std::pair<const char*, Fn> cases[] = {{"Startup", Startup},
                                              {"OpenArea", OpenLargeArea},
                                              {"NextMessage", NextMessage},
                                              {"ListAtStart", ListAtStart},
                                              {"ListAtEnd", ListAtEnd}};
  for (const Format& f : kFormats) {
    const std::string prefix = std::string(f.Name) + "/" + std::to_string(Largest(f)) + "/";
    for (const auto& [name, fn] : cases) {
      benchmark::RegisterBenchmark((prefix + name).c_str(), fn, &f)->Unit(benchmark::kMillisecond);
    }
  }
}

// One start-up in this process, until the last-read message of the large
// area is shown, for timing the whole process from outside.
int StartOnce(const std::string& name) {
  for (const Format& f : kFormats) {
    if (name != f.Name) continue;
    std::string error;
    Profile profile(f, 1, &error);
    if (!error.empty()) {
      std::fprintf(stderr, "no base: %s\n", error.c_str());
      return 1;
    }
    ScriptedUiServices ui;
    InstallCoreHooks(&ui);
    std::unique_ptr<TProgram> program = Start(ui, profile);
    const std::string trouble = Trouble(ui, *program, profile.LargeCount());
    std::printf("%s: message %d shown%s%s\n", f.Name, program->MainForm->CurrentMsgNumber(),
                trouble.empty() ? "" : ", ", trouble.c_str());
    program.reset();
    RemoveCoreHooks();
    return trouble.empty() ? 0 : 1;
  }
  std::fprintf(stderr, "unknown format: %s\n", name.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Offscreen unless a display is asked for.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  if (argc == 3 && std::string(argv[1]) == "--start") return StartOnce(argv[2]);
  benchmark::Initialize(&argc, argv);
  Register();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

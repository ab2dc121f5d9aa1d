// Benchmarks of the message-base layer, per format and base size: bases of
// messages of about 3 KB (kludges, quotes, a tear and an origin line) are
// written through the factory, then opening, walking, reading, seeking,
// the personal search, saving and deleting are timed. Not a test; how to
// run it and the figures are in tools/BENCHMARKS.md.
//
//   msgbase_bench [--benchmark_filter=Squish/100000]
//   msgbase_bench --write-bases DIR [COUNT]
//
// VARNEL_BENCH_BASES=DIR keeps the built bases in DIR for later runs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "msgbase/core/charset.h"
#include "msgbase/core/charsetkludge.h"
#include "msgbase/core/testdir.h"
#include "msgbase/factory.h"
#include "msgbase/search.h"
#include "msgbase/threads.h"

namespace {

namespace fs = std::filesystem;

struct Format {
  const char* Name;
  char Letter;
  const char* Prefix;  // of the AreaId, before the directory
  const char* Suffix;  // after it
  const char* Subdir;  // a directory the format expects to exist, or ""
  // The most messages of these texts a base holds: *.MSG numbers, Hudson's
  // text file (65 280 blocks, 13 per message), Ezycom's 16-bit numbers.
  int Limit;
};

const Format kFormats[] = {
    {"Fido", 'F', "", "", "", 31999},
    {"Hudson", 'H', "005", "", "", 5000},
    {"Squish", 'S', "", "/base", "", 0},
    {"Jam", 'J', "", "/base", "", 0},
    {"Ezycom", 'E', "0012", "", "AREA1", 65535},
};

constexpr int kSaves = 1000;        // messages saved, and deleted, per run of those cases
constexpr int kPersonalEvery = 50;  // every 50th message is to the user
const char* const kUser = "Erika Muster";
const char* const kBuildVersion = "v1";  // part of the cache names: change with the texts

// The largest base of a format: 100 000 messages, or fewer, so that the
// saves still fit below the format's limit.
int Largest(const Format& f) { return f.Limit == 0 ? 100000 : f.Limit - kSaves; }

std::vector<int> Sizes(const Format& f) {
  std::vector<int> sizes;
  for (int n : {1000, 10000}) {
    if (n < Largest(f)) sizes.push_back(n);
  }
  sizes.push_back(Largest(f));
  return sizes;
}

// A small deterministic generator, so every run writes the same bases.
class Words {
 public:
  explicit Words(uint32_t seed) : state_(seed * 2654435761u + 1) {}
  uint32_t Next(uint32_t below) {
    state_ = state_ * 1103515245u + 12345u;
    return (state_ >> 8) % below;
  }
  std::string Line(size_t width) {
    static const char* const kWords[] = {
        "der",        "die",      "und",     "Nachricht", "Point",    "Node",    "Netz",
        "Tosser",     "Mailer",   "heute",   "gestern",   "wieder",   "nicht",   "mit",
        "FidoNet",    "Echo",     "Area",    "Modem",     "Polling",  "Sysop",   "Uhr",
        "vielleicht", "trotzdem", "Antwort", "Frage",     "Programm", "Version", "Fehler",
        "schon",      "noch",     "immer",   "aber",      "also",     "Gruss",   "Zeit"};
    std::string line;
    while (line.size() < width) {
      if (!line.empty()) line += ' ';
      line += kWords[Next(sizeof kWords / sizeof kWords[0])];
    }
    return line;
  }

 private:
  uint32_t state_;
};

// Saves message i (from 1) through the interface: about 3 KB of text.
uint16_t SaveOne(TMsgBase& base, int i) {
  Words w(static_cast<uint32_t>(i));
  base.PutMailType(MailTypeEcho);
  if (!base.StartNewMessage()) return 1;
  base.PutFromName(i % 3 == 0 ? "Hans Meier" : "Karl-Heinz Schulze");
  base.PutToName(i % kPersonalEvery == 0 ? kUser : "Alle");
  base.PutSubject("Re: " + w.Line(20 + w.Next(30)));
  base.PutOrigAddr({2, 240, static_cast<uint16_t>(5 + i % 40), 0});
  base.PutDestAddr({2, 240, 1, 0});
  char date[16], time[8];
  std::snprintf(date, sizeof date, "%02d-%02d-96", 1 + i % 12, 1 + i % 28);
  std::snprintf(time, sizeof time, "%02d:%02d", i % 24, i % 60);
  base.PutDateText(date);
  base.PutTimeText(time);
  char id[64];
  std::snprintf(id, sizeof id, "\x01MSGID: 2:240/%d %08x", 5 + i % 40, 0x5A000000u + i);
  base.AppendKludge(id);
  if (i % 3 == 0) {
    std::snprintf(id, sizeof id, "\x01REPLY: 2:240/1 %08x", 0x59000000u + i);
    base.AppendKludge(id);
  }
  base.AppendKludge("\x01TZUTC: 0100");
  base.AppendKludge(
      "\x01"
      "CHRS: CP850 2");
  base.AppendLine("Hallo Alle,");
  base.AppendLine("");
  size_t size = 0;
  // At most 13 Hudson blocks of 255 characters with the kludges and lines around.
  const size_t target = 2600 + w.Next(400);
  while (size < target) {
    const int quoted = w.Next(3) == 0 && size + 400 < target ? 2 + static_cast<int>(w.Next(5)) : 0;
    for (int q = 0; q < quoted; ++q) {
      std::string line = " HM> " + w.Line(60);
      size += line.size() + 1;
      base.AppendLine(line);
    }
    for (int n = 2 + static_cast<int>(w.Next(6)); n > 0 && size < target; --n) {
      std::string line = w.Line(55 + w.Next(20));
      size += line.size() + 1;
      base.AppendLine(line);
    }
    base.AppendLine("");
    ++size;
  }
  base.AppendLine("Gruss, Karl");
  base.AppendLine("");
  base.AppendLine("--- Varnel");
  base.AppendLine(" * Origin: Die Mailbox am Rande der Stadt (2:240/5)");
  return base.SaveMessage();
}

std::unique_ptr<TMsgBase> OpenArea(const std::string& id) {
  std::unique_ptr<TMsgBase> base = CreateMsgBase(id[0]);
  base->AssignPath(AreaIdLocation(id));
  if (base->OpenBase() != 0) return nullptr;
  return base;
}

std::string AreaId(const Format& f, const std::string& dir) {
  return std::string(1, f.Letter) + f.Prefix + dir + f.Suffix;
}

// Writes a base of count messages into dir (made empty first); "" on
// success, else what failed.
std::string BuildBase(const Format& f, const std::string& dir, int count) {
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir, ec);
  if (*f.Subdir) fs::create_directory(dir + "/" + f.Subdir, ec);
  const std::string id = AreaId(f, dir);
  std::unique_ptr<TMsgBase> base = CreateMsgBase(f.Letter);
  base->AssignPath(AreaIdLocation(id));
  if (uint16_t e = base->CreateBase(0, 0)) return "CreateBase " + std::to_string(e);
  base = OpenArea(id);
  if (!base) return "OpenBase";
  for (int i = 1; i <= count; ++i) {
    if (uint16_t e = SaveOne(*base, i)) {
      return "SaveMessage " + std::to_string(i) + ": " + std::to_string(e);
    }
  }
  if (uint16_t e = base->CloseBase()) return "CloseBase " + std::to_string(e);
  return "";
}

// Where the built bases live: VARNEL_BENCH_BASES, else a directory of this
// run, removed at its end.
const std::string& CacheDir() {
  static std::unique_ptr<TestDir> scratch;
  static const std::string dir = [] {
    if (const char* env = std::getenv("VARNEL_BENCH_BASES"); env && *env) return std::string(env);
    scratch = std::make_unique<TestDir>();
    return scratch->Path();
  }();
  return dir;
}

// A built base: its AreaId and the directory that holds all its files.
struct Built {
  std::string Id;
  std::string Dir;
};

// The base of a format and size, built on first use or taken from the
// cache; an empty Id when it could not be built (error says why).
Built CachedBase(const Format& f, int count, std::string* error) {
  static std::map<std::string, std::string> tried;  // directory -> error
  const std::string dir =
      CacheDir() + "/" + f.Name + "-" + std::to_string(count) + "-" + kBuildVersion;
  auto it = tried.find(dir);
  if (it == tried.end()) {
    std::string made;
    std::error_code ec;
    const std::string marker = dir + ".complete";
    if (!fs::exists(marker, ec)) {
      std::fprintf(stderr, "building %s base of %d messages in %s\n", f.Name, count, dir.c_str());
      made = BuildBase(f, dir, count);
      if (made.empty()) std::ofstream(marker) << count << "\n";
    }
    it = tried.emplace(dir, made).first;
  }
  *error = it->second;
  if (!error->empty()) return {};
  return {AreaId(f, dir), dir};
}

// A scratch copy of a built base, for the cases that change it.
struct ScratchCopy {
  TestDir Dir;
  std::string Id;
  ScratchCopy(const Format& f, const Built& base) {
    fs::copy(base.Dir, Dir.Path(), fs::copy_options::recursive);
    Id = AreaId(f, Dir.Path());
  }
};

struct Case {
  const Format* F;
  int Count;
};

// The messages a walk finds that are not marked deleted (Ezycom keeps
// them in the walk); -1 when the base does not open.
int CountByWalk(const std::string& id) {
  auto base = OpenArea(id);
  if (!base) return -1;
  int count = 0;
  for (base->SeekFrom(1); base->Found(); base->SeekNext()) {
    base->ReadHeader();
    if (!base->GetDeletedFlag()) ++count;
  }
  base->CloseBase();
  return count;
}

// The opened base, or nullptr after marking the run as failed.
std::unique_ptr<TMsgBase> OpenOrSkip(benchmark::State& state, const std::string& id) {
  auto base = OpenArea(id);
  if (!base) state.SkipWithError("OpenBase failed");
  return base;
}

// Runs body(state, base) with the base of the case, or skips with the reason.
template <typename Body>
void WithBase(benchmark::State& state, const Case& c, Body body) {
  std::string error;
  const Built base = CachedBase(*c.F, c.Count, &error);
  if (base.Id.empty()) {
    state.SkipWithError(("no base: " + error).c_str());
    return;
  }
  body(state, base);
}

void Open(benchmark::State& state, Case c) {
  WithBase(state, c, [](benchmark::State& st, const Built& built) {
    for (auto _ : st) {
      auto base = OpenOrSkip(st, built.Id);
      if (!base) break;
      base->CloseBase();
    }
  });
}

// Every header (the fields of a message list line), and with texts every
// text into memory as the export reads it.
void Walk(benchmark::State& state, const Case& c, bool texts, bool decoded = false) {
  WithBase(state, c, [&c, texts, decoded](benchmark::State& st, const Built& built) {
    int64_t bytes = 0;
    for (auto _ : st) {
      auto base = OpenOrSkip(st, built.Id);
      if (!base) break;
      int count = 0;
      std::string text, from, to, subject, utf8;
      for (base->SeekFrom(1); base->Found(); base->SeekNext()) {
        base->ReadHeader();
        from = base->GetFromName();
        to = base->GetToName();
        subject = base->GetSubject();
        benchmark::DoNotOptimize(from.data());
        ++count;
        if (!texts) continue;
        base->RewindText();
        text.clear();
        while (!base->TextEnded()) {
          uint8_t ch = base->NextTextChar();
          if (ch == 0 && base->TextEnded()) break;
          text += static_cast<char>(ch);
        }
        bytes += static_cast<int64_t>(text.size());
        benchmark::DoNotOptimize(text.data());
        if (!decoded) continue;
        const Charset charset = TextCharset(text, CharsetChoice{});
        utf8.clear();
        for (const std::string* field : {&from, &to, &subject, &text}) {
          AppendDecoded(charset, *field, &utf8);
        }
        benchmark::DoNotOptimize(utf8.data());
      }
      base->CloseBase();
      if (count != c.Count) st.SkipWithError("wrong count");
    }
    st.SetItemsProcessed(st.iterations() * c.Count);
    if (texts) st.SetBytesProcessed(bytes);
  });
}

void WalkHeaders(benchmark::State& state, Case c) { Walk(state, c, false); }
void WalkTexts(benchmark::State& state, Case c) { Walk(state, c, true); }

// WalkTexts with what varnel-mb export adds for the charsets: the charset
// from each text's control lines, the text and the header's three fields
// decoded to UTF-8.
void WalkDecoded(benchmark::State& state, Case c) { Walk(state, c, true, true); }

// The converter alone on a 3 KB German or Russian text, one byte in
// twenty outside ASCII: how fast each kind of charset decodes.
void DecodeOnly(benchmark::State& state, Charset charset) {
  std::string text;
  Words words(7);
  while (text.size() < 3000) text += words.Line(72) + "\r";
  const std::string letters = charset == Charset::Utf8 ? "ä" : "\x84";
  for (size_t i = 0; i + 20 < text.size(); i += 20) text.replace(i, 1, letters);
  for (auto _ : state) benchmark::DoNotOptimize(DecodeText(charset, text));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

// The program's search over the whole base for a word in the text, on a
// base object of its own as the search window's worker uses: "Nodelist"
// stands in no text (every text read and looked through), "Polling" in
// most of them (every match decoded for the result list).
void Search(benchmark::State& state, Case c, const char* term) {
  WithBase(state, c, [&c, term](benchmark::State& st, const Built& built) {
    SearchAreaRef area;
    area.AreaId = built.Id;
    SearchQuery query;
    query.Term = term;
    query.Field = SearchField::Text;
    size_t found = 0;
    for (auto _ : st) found = SearchAreas({area}, query, {});
    benchmark::DoNotOptimize(found);
    st.counters["found"] = static_cast<double>(found);
    st.SetItemsProcessed(st.iterations() * c.Count);
  });
}
void SearchNone(benchmark::State& state, Case c) { Search(state, c, "Nodelist"); }
void SearchMany(benchmark::State& state, Case c) { Search(state, c, "polling"); }

// The thread view of the whole base: open, every header with its MSGID and
// REPLY lines (beside the header where the format keeps them, else from
// the start of the text), the threads built, close.
void Threads(benchmark::State& state, Case c) {
  WithBase(state, c, [&c](benchmark::State& st, const Built& built) {
    size_t threads = 0;
    for (auto _ : st) {
      auto base = OpenOrSkip(st, built.Id);
      if (!base) return;
      const ThreadForest forest = BuildThreads(ReadThreadInputs(*base, 0));
      base->CloseBase();
      if (forest.Nodes.size() != static_cast<size_t>(c.Count)) st.SkipWithError("messages missing");
      threads = forest.Threads.size();
    }
    st.counters["threads"] = static_cast<double>(threads);
    st.SetItemsProcessed(st.iterations() * c.Count);
  });
}

// Jumping to the middle of an open base and reading that header.
void SeekMiddle(benchmark::State& state, Case c) {
  WithBase(state, c, [&c](benchmark::State& st, const Built& built) {
    auto base = OpenOrSkip(st, built.Id);
    if (!base) return;
    for (auto _ : st) {
      base->SeekFrom(c.Count / 2);
      base->ReadHeader();
      benchmark::DoNotOptimize(base->GetSubject());
    }
    if (!base->Found() || base->GetMsgNumber() != c.Count / 2) st.SkipWithError("not found");
    base->CloseBase();
  });
}

// The personal search over the whole base.
void Personal(benchmark::State& state, Case c) {
  WithBase(state, c, [&c](benchmark::State& st, const Built& built) {
    for (auto _ : st) {
      auto base = OpenOrSkip(st, built.Id);
      if (!base) break;
      int hits = 0;
      for (base->FindPersonalFirst(kUser, "E. Muster"); base->PersonalFound();
           base->FindPersonalNext()) {
        ++hits;
      }
      base->CloseBase();
      if (hits != c.Count / kPersonalEvery) st.SkipWithError("wrong number of hits");
    }
    st.SetItemsProcessed(st.iterations() * c.Count);
  });
}

// kSaves messages saved into a copy of the base, one open for all.
void Save(benchmark::State& state, Case c) {
  WithBase(state, c, [&c](benchmark::State& st, const Built& built) {
    ScratchCopy copy(*c.F, built);
    auto base = OpenOrSkip(st, copy.Id);
    if (!base) return;
    int next = c.Count + 1;
    for (auto _ : st) {
      for (int i = 0; i < kSaves; ++i) {
        if (SaveOne(*base, next++) != 0) {
          st.SkipWithError("SaveMessage failed");
          break;
        }
      }
    }
    base->CloseBase();
    if (CountByWalk(copy.Id) != next - 1) st.SkipWithError("saved messages missing");
    st.SetItemsProcessed(st.iterations() * kSaves);
  });
}

// kSaves messages spread over a copy of the base deleted, one open for all.
void Delete(benchmark::State& state, Case c) {
  WithBase(state, c, [&c](benchmark::State& st, const Built& built) {
    ScratchCopy copy(*c.F, built);
    auto base = OpenOrSkip(st, copy.Id);
    if (!base) return;
    const int step = std::max(1, c.Count / kSaves);
    const int deleted = (c.Count + step - 1) / step;
    for (auto _ : st) {
      for (int n = 1; n <= c.Count; n += step) {
        base->SeekFrom(n);
        if (base->Found()) base->DeleteMessage();
      }
    }
    base->CloseBase();
    if (CountByWalk(copy.Id) != c.Count - deleted) st.SkipWithError("messages not deleted");
    st.SetItemsProcessed(st.iterations() * deleted);
  });
}

void Register() {
  for (Charset charset : {Charset::Cp1252, Charset::Cp850, Charset::Cp866, Charset::Utf8}) {
    benchmark::RegisterBenchmark(("Decode/" + std::string(CharsetName(charset))).c_str(),
                                 DecodeOnly, charset);
  }
  using Fn = void (*)(benchmark::State&, Case);
  const std::pair<const char*, Fn> reads[] = {{"Open", Open},
                                              {"WalkHeaders", WalkHeaders},
                                              {"WalkTexts", WalkTexts},
                                              {"WalkDecoded", WalkDecoded},
                                              {"SeekMiddle", SeekMiddle},
                                              {"Personal", Personal},
                                              {"SearchNone", SearchNone},
                                              {"SearchMany", SearchMany},
                                              {"Threads", Threads}};
  for (const Format& f : kFormats) {
    for (int count : Sizes(f)) {
      const std::string prefix = std::string(f.Name) + "/" + std::to_string(count) + "/";
      for (const auto& [name, fn] : reads) {
        benchmark::RegisterBenchmark((prefix + name).c_str(), fn, Case{&f, count})
            ->Unit(benchmark::kMillisecond);
      }
    }
    // The cases that change a base run once on a fresh copy of the largest.
    const std::string prefix = std::string(f.Name) + "/" + std::to_string(Largest(f)) + "/";
    for (const auto& [name, fn] : {std::pair<const char*, Fn>{"Save1000", Save},
                                   std::pair<const char*, Fn>{"Delete1000", Delete}}) {
      benchmark::RegisterBenchmark((prefix + name).c_str(), fn, Case{&f, Largest(f)})
          ->Unit(benchmark::kMillisecond)
          ->Iterations(1)
          ->Repetitions(3);
    }
  }
}

// Writes one base per format of count messages (fewer where the format
// holds fewer) below dir, for timing the command-line tool; prints each
// AreaId and its directory.
int WriteBases(const std::string& dir, int count) {
  for (const Format& f : kFormats) {
    const int n = f.Limit == 0 ? count : std::min(count, f.Limit);
    const std::string area = dir + "/" + f.Name;
    const auto start = std::chrono::steady_clock::now();
    std::string error = BuildBase(f, area, n);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (!error.empty()) {
      std::fprintf(stderr, "%s: %s\n", f.Name, error.c_str());
      return 1;
    }
    std::printf("%s %d %s %s (%.1f s)\n", f.Name, n, AreaId(f, area).c_str(), area.c_str(),
                took.count());
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::string(argv[1]) == "--write-bases") {
    return WriteBases(argv[2], argc >= 4 ? std::atoi(argv[3]) : 20000);
  }
  benchmark::Initialize(&argc, argv);
  Register();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

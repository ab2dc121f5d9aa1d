// Benchmarks of the message-base layer, per format and base size: bases of
// messages of about 3 KB (kludges, quotes, a tear and an origin line) are
// written through the factory, then opening, walking, reading, seeking,
// the personal search, saving and deleting are timed. Not a test; how to
// run it and the figures are in tools/BENCHMARKS.md.
//
//   msgbase_bench [--benchmark_filter=Squish/100000]
//   msgbase_bench --write-bases DIR [COUNT] [FORMAT]
//
// VARNEL_BENCH_BASES=DIR keeps the built bases in DIR for later runs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "msgbase/core/charset.h"
#include "msgbase/core/charsetkludge.h"
#include "msgbase/search.h"
#include "msgbase/threads.h"
#include "tools/benchbases.h"

namespace {

using namespace bench;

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

// How a walk reads the texts: not at all, at once, byte by byte, or at
// once and decoded as the export does.
enum class Texts { None, Whole, ByChar, Decoded };

// The text of the current message into text: all at once, or byte by byte
// through NextTextChar as callers did before the bulk read.
void ReadText(TMsgBase& base, Texts how, std::string* text) {
  base.RewindText();
  if (how != Texts::ByChar) {
    base.ReadWholeText(text);
    return;
  }
  text->clear();
  while (!base.TextEnded()) {
    uint8_t ch = base.NextTextChar();
    if (ch == 0 && base.TextEnded()) break;
    *text += static_cast<char>(ch);
  }
}

// One walk over an open base: every header (the fields of a message list
// line) and, as asked, every text into memory. The number of messages;
// *bytes grows by the text bytes read.
int WalkOnce(TMsgBase& base, Texts how, int64_t* bytes) {
  int count = 0;
  std::string text, from, to, subject, utf8;
  for (base.SeekFrom(1); base.Found(); base.SeekNext()) {
    base.ReadHeader();
    from = base.GetFromName();
    to = base.GetToName();
    subject = base.GetSubject();
    benchmark::DoNotOptimize(from.data());
    ++count;
    if (how == Texts::None) continue;
    ReadText(base, how, &text);
    *bytes += static_cast<int64_t>(text.size());
    benchmark::DoNotOptimize(text.data());
    if (how != Texts::Decoded) continue;
    const Charset charset = TextCharset(text, CharsetChoice{});
    utf8.clear();
    for (const std::string* field : {&from, &to, &subject, &text}) {
      AppendDecoded(charset, *field, &utf8);
    }
    benchmark::DoNotOptimize(utf8.data());
  }
  return count;
}

void Walk(benchmark::State& state, const Case& c, Texts how) {
  WithBase(state, c, [&c, how](benchmark::State& st, const Built& built) {
    int64_t bytes = 0;
    for (auto _ : st) {
      auto base = OpenOrSkip(st, built.Id);
      if (!base) break;
      const int count = WalkOnce(*base, how, &bytes);
      base->CloseBase();
      if (count != c.Count) st.SkipWithError("wrong count");
    }
    st.SetItemsProcessed(st.iterations() * c.Count);
    if (how != Texts::None) st.SetBytesProcessed(bytes);
  });
}

void WalkHeaders(benchmark::State& state, Case c) { Walk(state, c, Texts::None); }
void WalkTexts(benchmark::State& state, Case c) { Walk(state, c, Texts::Whole); }
void WalkTextsByChar(benchmark::State& state, Case c) { Walk(state, c, Texts::ByChar); }

// WalkTexts with what varnel-mb export adds for the charsets: the charset
// from each text's control lines, the text and the header's three fields
// decoded to UTF-8.
void WalkDecoded(benchmark::State& state, Case c) { Walk(state, c, Texts::Decoded); }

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
                                              {"WalkTextsByChar", WalkTextsByChar},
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
// Every format's base, or only the one named (Squish, Jam, ...).
int WriteBases(const std::string& dir, int count, const std::string& only) {
  for (const Format& f : kFormats) {
    if (!only.empty() && only != f.Name) continue;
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

// One walk over the base of an AreaId, every header and every text into
// memory, as one process to time against cat of the base's files; prints
// the messages and text bytes read.
int WalkBase(const std::string& id) {
  auto base = OpenArea(id);
  if (!base) {
    std::fprintf(stderr, "%s does not open\n", id.c_str());
    return 1;
  }
  int64_t bytes = 0;
  const int count = WalkOnce(*base, Texts::Whole, &bytes);
  base->CloseBase();
  std::printf("%d messages, %lld text bytes\n", count, static_cast<long long>(bytes));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::string(argv[1]) == "--write-bases") {
    return WriteBases(argv[2], argc >= 4 ? std::atoi(argv[3]) : 20000, argc >= 5 ? argv[4] : "");
  }
  if (argc == 3 && std::string(argv[1]) == "--walk") return WalkBase(argv[2]);
  benchmark::Initialize(&argc, argv);
  Register();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// The bases the benchmarks time, shared by msgbase_bench and program_bench:
// per format, bases of messages of about 3 KB (kludges, quotes, a tear and
// an origin line) written through the factory, the same texts on every
// run, kept in VARNEL_BENCH_BASES for later runs. Not a test.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "msgbase/core/msgbase.h"
#include "msgbase/core/testdir.h"

namespace bench {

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

extern const Format kFormats[5];

inline constexpr int kSaves = 1000;        // messages saved, and deleted, per run of those cases
inline constexpr int kPersonalEvery = 50;  // every 50th message is to the user
inline constexpr const char* kUser = "Erika Muster";

// The largest base of a format: 100 000 messages, or fewer, so that the
// saves still fit below the format's limit.
int Largest(const Format& f);
// The sizes the benchmarks use: 1 000, 10 000 and the largest.
std::vector<int> Sizes(const Format& f);

// A small deterministic generator, so every run writes the same bases.
class Words {
 public:
  explicit Words(uint32_t seed) : state_(seed * 2654435761u + 1) {}
  uint32_t Next(uint32_t below) {
    state_ = state_ * 1103515245u + 12345u;
    return (state_ >> 8) % below;
  }
  // Words of German mail, at least width characters.
  std::string Line(size_t width);

 private:
  uint32_t state_;
};

// Saves message i (from 1) through the interface: about 3 KB of text.
uint16_t SaveOne(TMsgBase& base, int i);

// The base of an AreaId, opened; nullptr when it does not open.
std::unique_ptr<TMsgBase> OpenArea(const std::string& id);
std::string AreaId(const Format& f, const std::string& dir);

// Writes a base of count messages into dir (made empty first); "" on
// success, else what failed.
std::string BuildBase(const Format& f, const std::string& dir, int count);

// A built base: its AreaId and the directory that holds all its files.
struct Built {
  std::string Id;
  std::string Dir;
};

// The base of a format and size, built on first use or taken from the
// cache; an empty Id when it could not be built (error says why).
Built CachedBase(const Format& f, int count, std::string* error);

// A scratch copy of a built base, for the cases that change it.
struct ScratchCopy {
  TestDir Dir;
  std::string Id;
  ScratchCopy(const Format& f, const Built& base);
};

}  // namespace bench

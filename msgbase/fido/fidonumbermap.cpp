/*
 * Turns one directory listing into a bitmap of message numbers and answers every seek from that
 * bitmap. Scan starts from an empty map, then fills the bits, the cached count and highest number,
 * the extension for new files and a side table of irregular names. Add and Remove later keep these
 * in step, except the extension, which stays as scanned. Next and Previous walk the bitmap by
 * bytes, and the lowest number and the new highest after a removal come from them.
 */
#include "msgbase/fido/fidonumbermap.h"

#include <algorithm>
#include <bit>
#include <map>
#include <vector>

#include "msgbase/core/fileio.h"
#include "msgbase/core/text.h"

namespace {

bool InRange(int32_t n) {
  return n >= FidoNumberMap::kLowest && n <= FidoNumberMap::kHighest;
}

}  // namespace

void FidoNumberMap::Clear() {
  bits_.fill(0);
  high_ = 0;
  count_ = 0;
  extension_ = ".msg";
  otherNames_.clear();
}

int32_t FidoNumberMap::NumberOfFileName(const std::string& name) {
  size_t dot = name.find('.');
  // At most nine digits may precede the first dot, so the value fits an int32_t. In "3.msg.bak"
  // the extension compared is ".msg.bak", which fails.
  if (dot == std::string::npos || dot == 0 || dot > 9) return 0;
  if (!EqualsNoCase(name.substr(dot), ".msg")) return 0;
  for (size_t i = 0; i < dot; ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
  }
  int32_t n = 0;
  if (!TextToInt(name.substr(0, dot), &n) || !InRange(n)) return 0;
  return n;
}

uint16_t FidoNumberMap::Scan(const std::string& directory) {
  Clear();
  std::vector<DirEntry> entries;
  if (uint16_t listed = ListDirectory(directory, &entries)) return listed;

  struct Found {
    int32_t Number;
    std::string Name;
  };
  std::vector<Found> found;
  std::map<std::string, int> spellings;
  for (const DirEntry& e : entries) {
    if (e.IsDirectory || e.Name.empty() || e.Name[0] == '.') continue;
    int32_t n = NumberOfFileName(e.Name);
    if (n == 0) continue;
    found.push_back({n, e.Name});
    ++spellings[e.Name.substr(e.Name.find('.'))];
  }

  // New files follow the spelling most of the messages have; lower case
  // when that is undecided.
  int best = 0;
  for (const auto& [ext, count] : spellings) {
    // The map is sorted by bytes, so ".MSG" comes before ".msg". With one file of each, ".MSG"
    // sets best to 1 and ".msg" then wins the tie.
    if (count > best || (count == best && ext == ".msg")) {
      best = count;
      extension_ = ext;
    }
  }

  // Where several files give one number, the plain name n + extension
  // wins, then the name without leading zeros, then the first in order.
  auto rank = [this](const Found& f) {
    // Needs the final extension_. If that is ".msg", then 7.msg ranks 0, 7.MSG ranks 1 and 007.msg
    // ranks 2.
    std::string plain = std::to_string(f.Number);
    if (f.Name == plain + extension_) return 0;
    if (f.Name.compare(0, f.Name.find('.'), plain) == 0) return 1;
    return 2;
  };
  // Points into found, which must not grow from here on.
  std::unordered_map<int32_t, const Found*> chosen;
  for (const Found& f : found) {
    // Tested before the bit is set, so two files with one number count once.
    if (!Has(f.Number)) {
      ++count_;
      high_ = std::max(high_, f.Number);
    }
    bits_[static_cast<size_t>(f.Number) / 8] |= static_cast<uint8_t>(1u << (f.Number % 8));
    auto it = chosen.find(f.Number);
    if (it == chosen.end() || rank(f) < rank(*it->second) ||
        (rank(f) == rank(*it->second) && f.Name < it->second->Name)) {
      chosen[f.Number] = &f;
    }
  }
  for (const auto& [n, f] : chosen) {
    if (rank(*f) != 0) otherNames_[n] = f->Name;
  }
  return 0;
}

bool FidoNumberMap::Has(int32_t n) const {
  if (!InRange(n)) return false;
  return (bits_[static_cast<size_t>(n) / 8] >> (n % 8)) & 1;
}

void FidoNumberMap::Add(int32_t n) {
  if (!InRange(n)) return;
  if (!Has(n)) {
    ++count_;
    high_ = std::max(high_, n);
  }
  bits_[static_cast<size_t>(n) / 8] |= static_cast<uint8_t>(1u << (n % 8));
  otherNames_.erase(n);
}

void FidoNumberMap::Remove(int32_t n) {
  if (!InRange(n)) return;
  if (Has(n)) --count_;
  // The bit must be cleared before HighestFrom runs, or the search would find n again.
  bits_[static_cast<size_t>(n) / 8] &= static_cast<uint8_t>(~(1u << (n % 8)));
  otherNames_.erase(n);
  if (n == high_) high_ = HighestFrom(n);
}

int32_t FidoNumberMap::HighestFrom(int32_t from) const { return Previous(from + 1); }

int32_t FidoNumberMap::High() const { return high_; }

int32_t FidoNumberMap::Next(int32_t after) const {
  // Moves on to the first number of the next byte, for example from 18 to 24.
  for (int32_t n = std::max(after, 0) + 1; n <= high_; n = (n / 8 + 1) * 8) {
    const auto rest = static_cast<uint8_t>(bits_[static_cast<size_t>(n) / 8] >> (n % 8));
    if (rest != 0) {
      const int32_t found = n + std::countr_zero(rest);
      return found <= kHighest ? found : 0;
    }
  }
  return 0;
}

int32_t FidoNumberMap::Previous(int32_t before) const {
  for (int32_t n = std::min(before, kHighest + 1) - 1; n >= kLowest; n = n / 8 * 8 - 1) {
    // The mask keeps the bits up to n. With 8 and 15 present and before = 15, n is 14, 0x81 & 0x7F
    // leaves 0x01, and 8 + 7 - 7 gives 8.
    const auto upTo =
        static_cast<uint8_t>(bits_[static_cast<size_t>(n) / 8] & (0xFFu >> (7 - n % 8)));
    if (upTo != 0) {
      const int32_t found = n / 8 * 8 + 7 - std::countl_zero(upTo);
      return found >= kLowest ? found : 0;
    }
  }
  return 0;
}

int32_t FidoNumberMap::Low() const { return Next(kLowest - 1); }

int32_t FidoNumberMap::Count() const { return count_; }

// Does not check that n is present, so it also gives the name a new file would take.
std::string FidoNumberMap::FileName(int32_t n) const {
  auto it = otherNames_.find(n);
  if (it != otherNames_.end()) return it->second;
  return std::to_string(n) + extension_;
}

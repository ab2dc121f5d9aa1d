// The message numbers present in a *.MSG directory: one bit per number, as
// the seeks walk them without touching the disk, and the file name behind
// each number. Names are matched without regard to letter case; the map
// remembers the spelling the directory uses so that new files take it too.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

class FidoNumberMap {
 public:
  static constexpr int32_t kLowest = 1;
  static constexpr int32_t kHighest = 31999;

  // Forgets every number; new files get the extension ".msg".
  void Clear();
  // Rebuilds the map from the directory: every plain, not hidden file named
  // <decimal number>.msg in any letter case with 1 <= number <= 31999. The
  // result is that of listing the directory (the map stays empty on error).
  uint16_t Scan(const std::string& directory);

  bool Has(int32_t number) const;
  // A number stored by this object; its file has the directory's spelling.
  void Add(int32_t number);
  void Remove(int32_t number);
  // The highest number present, 0 when there is none.
  int32_t High() const;
  // The lowest number present, 0 when there is none.
  int32_t Low() const;
  // The first number present above `after`, and the last one below
  // `before`; 0 when there is none. Empty stretches are passed a byte at a
  // time, so a walk over a sparse area does not test every number.
  int32_t Next(int32_t after) const;
  int32_t Previous(int32_t before) const;
  int32_t Count() const;

  // The file name of a number: the one the scan found, otherwise the number
  // followed by the extension in the spelling the directory's messages use
  // (".msg" when it has none).
  std::string FileName(int32_t number) const;
  const std::string& Extension() const { return extension_; }

  // Number of the file name "<digits>.<msg in any case>", 0 for any other.
  static int32_t NumberOfFileName(const std::string& name);

 private:
  // The highest number present at or below from, 0 when none.
  int32_t HighestFrom(int32_t from) const;

  // Numbers 0 to 32007, number n is bit n mod 8 of byte n div 8.
  std::array<uint8_t, 4001> bits_{};
  // The highest number present and how many are, kept with the bits.
  int32_t high_ = 0;
  int32_t count_ = 0;
  std::string extension_ = ".msg";
  // Files whose names differ from number + extension (another letter case,
  // leading zeros).
  std::unordered_map<int32_t, std::string> otherNames_;
};

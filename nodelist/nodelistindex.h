// The index of a nodelist directory: every entry of the lists read, sorted
// by address, a second order by sysop name, the texts once each, and the
// list files it was made from (name, size, time), so that a later run can
// tell whether it still fits.
//
// The index is one file of little-endian fields, checked as a whole before
// use: a file that is damaged, cut short or of another version is refused
// (and then rebuilt by the caller), never trusted. After the check every
// lookup stays inside the bytes. An index does not change once made: any
// number of threads may look up in it at the same time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "nodelist/nodeentry.h"
#include "nodelist/nodelistfiles.h"

// A list file the index knows, and whether it was read (the others are
// older editions).
struct IndexedListFile {
  ListFileInfo File;
  bool Read = false;
  friend bool operator==(const IndexedListFile&, const IndexedListFile&) = default;
};

class NodelistIndex {
 public:
  // An empty index: it finds nothing.
  NodelistIndex() = default;

  // The bytes of an index file. Of several entries with one address the
  // first given is kept. Empty when the index would pass 4 GB.
  static std::string Serialize(const std::string& directory,
                               const std::vector<IndexedListFile>& files,
                               const std::vector<NodeEntry>& entries, uint32_t damagedLines);
  // Checks the bytes; false (and *index empty) when they are not a sound
  // index of this version.
  static bool Parse(std::string bytes, NodelistIndex* index);

  // The list directory the index was made from.
  std::string Directory() const;
  std::vector<IndexedListFile> Files() const;
  size_t Size() const { return entryCount_; }
  uint32_t DamagedLines() const { return damaged_; }

  // The entry of exactly that address (a point only when a point list has it).
  std::optional<NodeEntry> FindAddress(const FidoAddress& address) const;
  // Every entry whose sysop bears the name (CP437 bytes; compared as
  // FoldSysopName folds), by address.
  std::vector<NodeEntry> FindSysop(std::string_view cp437Name) const;
  // Entry i in address order, i < Size().
  NodeEntry EntryAt(size_t i) const;

 private:
  FidoAddress AddressAt(size_t i) const;
  std::string_view Text(uint32_t offset) const;
  std::string_view SysopAt(size_t i) const;
  uint32_t NameAt(size_t i) const;

  std::string bytes_;
  size_t entryCount_ = 0;
  size_t fileCount_ = 0;
  size_t filesAt_ = 0, entriesAt_ = 0, namesAt_ = 0, poolAt_ = 0, poolSize_ = 0;
  uint32_t directory_ = 0;
  uint32_t damaged_ = 0;
};

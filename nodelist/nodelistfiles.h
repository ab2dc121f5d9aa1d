// Which files of a nodelist directory are read: the nodelist and the point
// lists. A list file is named NAME.nnn (a three-digit day number) or NAME
// without extension; diff files (a name containing "DIFF"), hidden files,
// archives and everything else are left alone. Files of one name (the
// family, letter case aside) are editions of one list: only the newest is
// read, by the date in its first line, or its file time where it has none;
// never by the day number, which starts again at 001 each year.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ListFileInfo {
  std::string Name;  // as in the directory
  int64_t Size = 0;
  int64_t ModifiedNs = 0;
  friend bool operator==(const ListFileInfo&, const ListFileInfo&) = default;
};

// The candidate list files of the directory, sorted by name; an error code.
uint16_t ScanListDirectory(const std::string& dir, std::vector<ListFileInfo>* files);

// The family of a file name: upper case, without a day-number extension
// ("nodelist.352" gives NODELIST).
std::string ListFamily(const std::string& name);

// The newest edition of every family, the NODELIST family first, then by
// family name (entries of an earlier file win over a later one's). Reads the
// first line of each candidate that has rivals.
std::vector<ListFileInfo> ChooseListFiles(const std::string& dir,
                                          const std::vector<ListFileInfo>& candidates);

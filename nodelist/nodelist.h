// The nodelist as the program and varnel-mb use it: the lists of one
// directory, looked up through an index in the user's cache directory that
// is rebuilt only when a list file changed.
//
// The build may run in a worker thread: it reports its progress through a
// callback and stops when a flag is set; it keeps no state outside its
// arguments. A window shows Message() of a failed result.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "nodelist/nodelistfiles.h"
#include "nodelist/nodelistindex.h"

// How a build is watched and stopped.
struct NodelistBuildControl {
  // After each piece read: bytes read so far, bytes to read in all.
  std::function<void(int64_t done, int64_t total)> Progress;
  // Set (from any thread) to stop the build between two pieces.
  const std::atomic<bool>* Cancel = nullptr;
};

enum class NodelistError : uint8_t {
  None,
  NoDirectory,  // the list directory does not exist
  NoListFiles,  // it holds no list file
  ReadFailed,   // a list file could not be read (Code, Path)
  Cancelled,
};

class [[nodiscard]] NodelistResult {
 public:
  NodelistResult() = default;  // success
  static NodelistResult Failed(NodelistError error, std::string path, uint16_t code = 0);

  bool Ok() const { return error_ == NodelistError::None; }
  NodelistError Error() const { return error_; }
  // The DOS error code of a failed read, 0 otherwise.
  uint16_t Code() const { return code_; }
  // The directory or file concerned.
  const std::string& Path() const { return path_; }
  // The German text for the error dialog, "" on success.
  std::string Message() const;

  // The lists were read (the index was missing, damaged, foreign or stale).
  bool Rebuilt() const { return rebuilt_; }
  // The new index could not be saved: its DOS code (0 when saved or not
  // needed). The lookups work all the same, from memory; the next run
  // builds again.
  uint16_t IndexWriteCode() const { return indexWriteCode_; }
  const std::string& IndexPath() const { return indexPath_; }
  // "Nodelisten-Index nicht geschrieben: <path>", "" when saved.
  std::string IndexWriteMessage() const;

  // For the builder.
  void SetRebuilt() { rebuilt_ = true; }
  void SetIndexWriteFailed(std::string indexPath, uint16_t code);

 private:
  NodelistError error_ = NodelistError::None;
  uint16_t code_ = 0;
  std::string path_;
  bool rebuilt_ = false;
  uint16_t indexWriteCode_ = 0;
  std::string indexPath_;
};

// $XDG_CACHE_HOME/varnel when that is an absolute path, else
// $HOME/.cache/varnel; without a trailing "/".
std::string NodelistCacheDir(const std::string& xdgCacheHome, const std::string& home);
std::string NodelistCacheDirFromEnvironment();
// The index file of a list directory inside the cache directory, named
// after the directory so that profiles with different lists keep one each.
std::string NodelistIndexPath(const std::string& cacheDir, const std::string& listDir);

// The lookups for the lists in listDir. The index at indexPath is used when
// it was made from exactly the list files there now (names, sizes, times);
// otherwise the lists are read, and the new index written (atomically,
// creating the cache directory) and used. On failure *index is empty.
NodelistResult OpenNodelist(const std::string& listDir, const std::string& indexPath,
                            const NodelistBuildControl& control, NodelistIndex* index);

// The entries of a sysop name as a user typed it (UTF-8): none when the name
// has a character that CP437 lacks, since no list can hold it.
std::vector<NodeEntry> FindTypedSysop(const NodelistIndex& index, const std::string& utf8Name);

// Reads the given files of the directory, in order, into entries (the
// build's first half; also for tests and the benchmark).
NodelistResult ReadListFiles(const std::string& listDir, const std::vector<ListFileInfo>& files,
                             const NodelistBuildControl& control, std::vector<NodeEntry>* entries,
                             uint32_t* damagedLines);

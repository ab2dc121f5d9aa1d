/*
 * Keeps a directory tree in memory: nodes own their children by name, and a plain file's bytes,
 * locks and time sit in a FileData shared by its node and its open handles. A path operation takes
 * the state's mutex, lets Walk turn the path into a Place, then reads or changes the node found
 * there. Open hands out a MemFile that shares both the State and the FileData, so a handle goes on
 * working after its name, or the file system object itself, is gone. Disk use is counted in Used
 * as files grow and shrink, and given back when a FileData dies.
 */
#include "msgbase/core/memfilesystem.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <new>
#include <random>

namespace {

constexpr int64_t kToInfinity = std::numeric_limits<int64_t>::max();

// A byte range [Start, End) locked by one handle.
struct RangeLock {
  // The number Open gave the handle. Two handles of one file have different owners even within one
  // thread, so they can block each other.
  uint64_t Owner;
  int64_t Start;
  int64_t End;
  bool Exclusive;
};

// Renaming moves the node and leaves this object alone, so bytes, locks and time follow the file
// to its new name.
struct FileData {
  explicit FileData(std::atomic<int64_t>& used) : Used(used) {}
  // Runs when the last holder lets go, be it the directory entry or an open handle; until then the
  // bytes count as used.
  ~FileData() { Used -= static_cast<int64_t>(Bytes.size()); }
  FileData(const FileData&) = delete;
  FileData& operator=(const FileData&) = delete;

  // Refers to the counter inside State, which therefore has to outlive this object.
  std::atomic<int64_t>& Used;
  std::vector<uint8_t> Bytes;
  std::vector<RangeLock> Locks;
  int64_t ModifiedNs = 0;
};

// A node doesn't know its own name: that is the key in the parent's map. Pointers to nodes are
// good only while the mutex is held, since another thread may remove them afterwards.
struct Node {
  bool IsDirectory = false;
  std::shared_ptr<FileData> File;                                      // plain files
  // std::less<> lets find take a string_view without building a string for each lookup.
  std::map<std::string, std::unique_ptr<Node>, std::less<>> Children;  // directories
};

// The directories a walk has passed, root first: inline for the depths
// paths have, on the heap beyond, so that a walk allocates nothing.
class DirChain {
 public:
  // Entries 1 to 24 go into the array, the 25th and later ones into the vector; size_ counts both.
  void push_back(Node* node) {
    if (size_ < kInline) {
      inline_[size_] = node;
    } else {
      more_.push_back(node);
    }
    ++size_;
  }
  // Needs a chain that isn't empty. Going from 24 to 23 leaves the old pointer in the array, where
  // nothing looks beyond size_.
  void pop_back() {
    if (size_ > kInline) more_.pop_back();
    --size_;
  }
  // With 25 entries this is the vector's last, with 24 it is inline_[23]. An empty chain has no
  // answer here.
  Node* back() const { return size_ > kInline ? more_.back() : inline_[size_ - 1]; }
  size_t size() const { return size_; }
  bool Holds(const Node* node) const {
    for (size_t i = 0; i < size_ && i < kInline; ++i) {
      if (inline_[i] == node) return true;
    }
    return std::find(more_.begin(), more_.end(), node) != more_.end();
  }

 private:
  static constexpr size_t kInline = 24;
  std::array<Node*, kInline> inline_{};
  std::vector<Node*> more_;
  size_t size_ = 0;
};

// Where a path leads: the directory holding its last component and the
// node of that name (nullptr when missing). Dirs is the chain of
// directories walked, root first.
struct Place {
  Node* Parent = nullptr;  // nullptr for "/", "." and ".." at the end
  // A view into the path given to Walk, so that string must live as long as the Place is used.
  std::string_view Name;
  Node* Target = nullptr;
  DirChain Dirs;
};

// The components of a path one after the other, empty ones passed over.
class Components {
 public:
  explicit Components(std::string_view path) : path_(path) {}
  // Gives "d" and "a" for "d//a/", then false: a trailing slash yields no component of its own, so
  // Walk has to look for it separately.
  bool Next(std::string_view* part) {
    while (at_ < path_.size() && path_[at_] == '/') ++at_;
    if (at_ >= path_.size()) return false;
    size_t slash = path_.find('/', at_);
    if (slash == std::string_view::npos) slash = path_.size();
    *part = path_.substr(at_, slash - at_);
    // Stops on the slash itself; the next call skips it.
    at_ = slash;
    return true;
  }

 private:
  std::string_view path_;
  size_t at_ = 0;
};

}  // namespace

// Shared by the file system and its handles. The methods here expect the caller to hold Mutex,
// except Move, which takes it itself; the mutex isn't recursive, so calling Move with it held
// would deadlock.
struct MemFileSystem::State {
  explicit State(int64_t capacity) : Capacity(capacity) { Root.IsDirectory = true; }

  std::mutex Mutex;
  const int64_t Capacity;
  // Atomic because UsedBytes reads it without the mutex.
  std::atomic<int64_t> Used{0};  // before Root, so it outlives the files
  Node Root;
  // Counted up by each Open and not reused, so a new handle can't inherit the locks of an old one.
  uint64_t NextOwner = 1;
  // The fixed seed makes CreateUnique try the same names in every run.
  std::minstd_rand Random{20240501};
  // One value for the whole tree, so stamps rise across different files too.
  int64_t LastChangeNs = 0;

  // Stamps a change with the real time, each change later than the one
  // before, so two changes never look alike to a cache.
  void Touch(FileData& file) {
    const int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    // If the clock still shows the last stamp, or was set back, the new stamp is the last one plus
    // 1 ns.
    LastChangeNs = std::max(now, LastChangeNs + 1);
    file.ModifiedNs = LastChangeNs;
  }

  // Resolves a path as the kernel does; 2 or 3 when a directory on the way
  // is missing or is a file, and 3 when a trailing "/" names a file.
  uint16_t Walk(std::string_view path, Place* place) {
    *place = Place{};
    // An empty path is an error here; Directory turns it into "." before calling.
    if (path.empty()) return DosErrFileNotFound;
    // With the root at the bottom, back() has an answer throughout the walk, and absolute and
    // relative paths start alike.
    place->Dirs.push_back(&Root);
    Components parts(path);
    // Looks one component ahead: for "d/a", "d" is stepped into because "a" follows, and "a" is
    // left over as the last name.
    std::string_view part, next;
    const bool any = parts.Next(&part);
    // Every component but the last is a directory to step into.
    while (any && parts.Next(&next)) {
      // A failed Step leaves the chain alone, so back() is still the directory where the lookup
      // failed. "nodir/../d" fails at "nodir" before the ".." is seen.
      if (!Step(part, &place->Dirs)) return StepError(part, place->Dirs.back());
      part = next;
    }
    // Such a path names a directory without giving its name in a parent, so Parent stays nullptr
    // and callers can't detach or rename it.
    if (!any || part == "." || part == "..") {
      if (any) Step(part, &place->Dirs);
      place->Target = place->Dirs.back();
      // Dirs then holds just the directories above the target, as it does for a path ending in a
      // name.
      place->Dirs.pop_back();
      return 0;
    }
    place->Parent = place->Dirs.back();
    place->Name = part;
    auto it = place->Parent->Children.find(place->Name);
    // A missing last name isn't an error: Walk returns 0 with Target nullptr, and Parent and Name
    // tell a caller where to create it.
    if (it != place->Parent->Children.end()) place->Target = it->second.get();
    if (path.back() == '/' && place->Target && !place->Target->IsDirectory) {
      return DosErrPathNotFound;
    }
    return 0;
  }

  bool Step(std::string_view part, DirChain* dirs) {
    if (part == ".") return true;
    if (part == "..") {
      // ".." at the root stays at the root.
      if (dirs->size() > 1) dirs->pop_back();
      return true;
    }
    auto it = dirs->back()->Children.find(part);
    if (it == dirs->back()->Children.end() || !it->second->IsDirectory) return false;
    dirs->push_back(it->second.get());
    return true;
  }

  // The directory a path names; "" is the current one, the root.
  uint16_t Directory(std::string_view path, Node** dir) {
    Place place;
    if (uint16_t e = Walk(path.empty() ? std::string_view(".") : path, &place)) return e;
    if (place.Target == nullptr) return DosErrFileNotFound;
    if (!place.Target->IsDirectory) return DosErrPathNotFound;
    *dir = place.Target;
    return 0;
  }

  // Tells apart the two reasons for which Step fails: 2 when the name is missing, 3 when it is a
  // file.
  static uint16_t StepError(std::string_view part, Node* dir) {
    auto it = dir->Children.find(part);
    return it == dir->Children.end() ? DosErrFileNotFound : DosErrPathNotFound;
  }

  // Lets a file grow to `to` bytes, zero-filled, if the disk has room.
  uint16_t Grow(FileData& file, size_t to) {
    const int64_t more = static_cast<int64_t>(to) - static_cast<int64_t>(file.Bytes.size());
    // Writing within the present size needs no room, so it works on a full disk too.
    if (more <= 0) return 0;
    // Checked before anything changes: with capacity 10 and one file of 8 bytes, growing to 11
    // needs 3 more, and 8 + 3 > 10 gives 39.
    if (Used + more > Capacity) return DosErrDiskFull;
    try {
      file.Bytes.resize(to);
    } catch (const std::bad_alloc&) {
      return DosErrNoMemory;
    }
    // Counted only after resize has succeeded, so running out of memory leaves Used matching the
    // bytes.
    Used += more;
    return 0;
  }

  void Shrink(FileData& file, size_t to) {
    if (to >= file.Bytes.size()) return;
    // Has to come before the resize, as it needs the old size.
    Used -= static_cast<int64_t>(file.Bytes.size() - to);
    file.Bytes.resize(to);
    file.Bytes.shrink_to_fit();
  }

  // The name must be free: emplace doesn't overwrite, and the pointer returned would then belong
  // to a node already destroyed.
  Node* AddFile(Node* parent, std::string_view name) {
    auto node = std::make_unique<Node>();
    node->File = std::make_shared<FileData>(Used);
    Touch(*node->File);
    Node* made = node.get();
    parent->Children.emplace(std::string(name), std::move(node));
    return made;
  }

  // Needs a free name, like AddFile. Directories carry no time, so nothing is stamped.
  Node* AddDirectory(Node* parent, std::string_view name) {
    auto node = std::make_unique<Node>();
    node->IsDirectory = true;
    Node* made = node.get();
    parent->Children.emplace(std::string(name), std::move(node));
    return made;
  }

  // Takes a node out of its directory.
  static std::unique_ptr<Node> Detach(const Place& place) {
    // Needs a Place with both Parent and Target set. The caller gets ownership: Move puts the node
    // elsewhere, Remove lets it die.
    auto it = place.Parent->Children.find(place.Name);
    std::unique_ptr<Node> node = std::move(it->second);
    place.Parent->Children.erase(it);
    return node;
  }

  // Rename, and with replace the rename over an existing name, with the
  // kernel's checks in the kernel's order.
  uint16_t Move(const std::string& from, const std::string& to, bool replace) {
    std::lock_guard<std::mutex> hold(Mutex);
    Place source, target;
    if (uint16_t e = Walk(from, &source)) return e;
    if (uint16_t e = Walk(to, &target)) return e;
    if (source.Target == nullptr) return DosErrFileNotFound;
    Node* old = target.Target;
    // Stands before the test for the same node, so renaming "d/b" to itself gives 80, while
    // replacing it with itself gives 0.
    if (old != nullptr && !replace) return DosErrFileExists;
    if (old == source.Target) return 0;
    if (source.Parent == nullptr || target.Parent == nullptr) return DosErrGeneralFailure;  // EBUSY
    // A directory does not move below itself.
    if (target.Dirs.Holds(source.Target)) {
      // For "d/sub" to "d/sub/inner" the target's chain is root, d, sub and so holds the source.
      // Moving it would cut the subtree off from the root.
      return DosErrGeneralFailure;  // EINVAL
    }
    if (old != nullptr) {
      if (old->IsDirectory && !source.Target->IsDirectory) return DosErrGeneralFailure;  // EISDIR
      if (!old->IsDirectory && source.Target->IsDirectory) return DosErrPathNotFound;
      if (old->IsDirectory && !old->Children.empty()) return DosErrGeneralFailure;  // ENOTEMPTY
      // Destroys the old node at once; handles open on it keep its FileData.
      Detach(target);
    }
    // The source leaves its map before emplace inserts it, which also works when both names are in
    // one directory. The node itself isn't copied, so its children stay attached.
    target.Parent->Children.emplace(std::string(target.Name), Detach(source));
    return 0;
  }
};

namespace {

using State = MemFileSystem::State;

// Drops the part [start, end) of one handle's locks, splitting where needed.
void DropRange(std::vector<RangeLock>& locks, uint64_t owner, int64_t start, int64_t end) {
  // Dropping [3, 5) from a lock on [0, 10) leaves [0, 3) and [5, 10), both of the old kind.
  std::vector<RangeLock> kept;
  // One handle's locks don't overlap, so at most one of them is split in two: one extra entry is
  // enough.
  kept.reserve(locks.size() + 1);
  for (const RangeLock& l : locks) {
    if (l.Owner != owner || l.End <= start || l.Start >= end) {
      kept.push_back(l);
      continue;
    }
    if (l.Start < start) kept.push_back({owner, l.Start, start, l.Exclusive});
    if (l.End > end) kept.push_back({owner, end, l.End, l.Exclusive});
  }
  locks.swap(kept);
}

// One open handle. Each call takes the state's mutex and then checks data_, so a call after Close
// gets 6.
class MemFile : public FsFile {
 public:
  MemFile(std::shared_ptr<State> state, std::shared_ptr<FileData> data, uint64_t owner,
          bool writable)
      : state_(std::move(state)), data_(std::move(data)), owner_(owner), writable_(writable) {}
  ~MemFile() override { Close(); }

  uint16_t ReadAt(int64_t offset, void* buffer, size_t count, size_t* done) override {
    *done = 0;
    std::lock_guard<std::mutex> hold(state_->Mutex);
    if (!data_) return DosErrBadHandle;
    if (offset < 0) return DosErrSeek;
    const std::vector<uint8_t>& bytes = data_->Bytes;
    // Reading at or past the end succeeds with 0 bytes. In a file of 12 bytes, asking for 20 at
    // offset 3 gives 9.
    if (static_cast<uint64_t>(offset) >= bytes.size()) return 0;
    *done = std::min(count, bytes.size() - static_cast<size_t>(offset));
    if (*done > 0) std::memcpy(buffer, bytes.data() + offset, *done);
    return 0;
  }

  uint16_t WriteAt(int64_t offset, const void* buffer, size_t count) override {
    std::lock_guard<std::mutex> hold(state_->Mutex);
    if (!data_) return DosErrBadHandle;
    if (!writable_) return DosErrAccessDenied;
    if (offset < 0) return DosErrSeek;
    // Writing nothing neither extends the file nor changes its time, even at an offset past the
    // end.
    if (count == 0) return 0;
    // Keeps offset + count from overflowing in the next line.
    if (count > static_cast<uint64_t>(kToInfinity - offset)) return DosErrGeneralFailure;  // EFBIG
    const uint64_t end = static_cast<uint64_t>(offset) + count;
    if (end > std::numeric_limits<size_t>::max()) return DosErrDiskFull;
    // Makes room for the whole write or fails, so there are no partial writes. A gap between the
    // old end and offset reads as zeros.
    if (uint16_t e = state_->Grow(*data_, static_cast<size_t>(end))) return e;
    std::memcpy(data_->Bytes.data() + offset, buffer, count);
    state_->Touch(*data_);
    return 0;
  }

  uint16_t GetSize(int64_t* size) override {
    *size = 0;
    std::lock_guard<std::mutex> hold(state_->Mutex);
    if (!data_) return DosErrBadHandle;
    *size = static_cast<int64_t>(data_->Bytes.size());
    return 0;
  }

  uint16_t Truncate(int64_t size) override {
    std::lock_guard<std::mutex> hold(state_->Mutex);
    if (!data_) return DosErrBadHandle;
    if (!writable_) return DosErrAccessDenied;
    if (size < 0) return DosErrGeneralFailure;  // EINVAL
    if (static_cast<uint64_t>(size) > std::numeric_limits<size_t>::max()) return DosErrDiskFull;
    const auto to = static_cast<size_t>(size);
    // Setting the present size takes the Grow branch, which does nothing, but the file still gets
    // a new time.
    if (to < data_->Bytes.size()) {
      state_->Shrink(*data_, to);
    } else if (uint16_t e = state_->Grow(*data_, to)) {
      return e;
    }
    state_->Touch(*data_);
    return 0;
  }

  // There is nothing to flush; the result only tells whether the handle is open.
  uint16_t Sync() override {
    std::lock_guard<std::mutex> hold(state_->Mutex);
    return data_ ? 0 : DosErrBadHandle;
  }

  uint16_t Lock(int64_t offset, int64_t length) override {
    std::lock_guard<std::mutex> hold(state_->Mutex);
    if (!data_) return DosErrBadHandle;
    int64_t start, end;
    if (uint16_t e = Range(offset, length, &start, &end)) return e;
    for (const RangeLock& l : data_->Locks) {
      // Ranges are half-open, so locks that merely touch don't clash. Two shared locks may
      // overlap; if either side is exclusive, the call fails at once without waiting.
      if (l.Owner != owner_ && l.Start < end && start < l.End && (l.Exclusive || writable_)) {
        return DosErrLockViolation;
      }
    }
    // Clears the handle's own locks there first, so locking a range twice leaves one entry and its
    // locks stay free of overlaps.
    DropRange(data_->Locks, owner_, start, end);
    data_->Locks.push_back({owner_, start, end, writable_});
    return 0;
  }

  uint16_t Unlock(int64_t offset, int64_t length) override {
    std::lock_guard<std::mutex> hold(state_->Mutex);
    if (!data_) return DosErrBadHandle;
    int64_t start, end;
    if (uint16_t e = Range(offset, length, &start, &end)) return e;
    // Unlocking bytes that weren't locked also returns 0.
    DropRange(data_->Locks, owner_, start, end);
    return 0;
  }

  uint16_t Close() override {
    std::lock_guard<std::mutex> hold(state_->Mutex);
    if (!data_) return DosErrBadHandle;
    // The locks live in the shared FileData and would go on blocking other handles if they weren't
    // dropped before the pointer is.
    DropRange(data_->Locks, owner_, 0, kToInfinity);
    data_.reset();  // a removed file goes with its last handle
    return 0;
  }

 private:
  // The range of a lock call as fcntl reads it: a length of 0 reaches to
  // the end of every possible file, a negative one lies before the offset.
  static uint16_t Range(int64_t offset, int64_t length, int64_t* start, int64_t* end) {
    if (offset < 0) return DosErrInvalidFunction;  // EINVAL
    if (length >= 0) {
      *start = offset;
      if (length == 0) {
        *end = kToInfinity;
      } else if (length > kToInfinity - offset) {
        return DosErrGeneralFailure;  // EOVERFLOW
      } else {
        *end = offset + length;
      }
      return 0;
    }
    // Offset 13 with length -3 gives [10, 13). Offset 2 with length -3 would start at -1 and is
    // refused.
    if (length == std::numeric_limits<int64_t>::min() || offset + length < 0) {
      return DosErrInvalidFunction;
    }
    *start = offset + length;
    *end = offset;
    return 0;
  }

  // Keeps the mutex and the Used counter alive for a handle that outlives its MemFileSystem.
  std::shared_ptr<State> state_;
  std::shared_ptr<FileData> data_;  // nullptr once closed
  const uint64_t owner_;
  const bool writable_;
};

}  // namespace

MemFileSystem::MemFileSystem(int64_t capacityBytes)
    : state_(std::make_shared<State>(capacityBytes)) {}

MemFileSystem::~MemFileSystem() = default;

uint16_t MemFileSystem::Open(const std::string& path, OpenAccess access,
                             OpenDisposition disposition, std::unique_ptr<FsFile>* file) {
  // Done before locking: destroying a handle calls Close, which takes the same mutex and would
  // deadlock if it were already held.
  file->reset();
  std::lock_guard<std::mutex> hold(state_->Mutex);
  Place place;
  if (uint16_t e = state_->Walk(path, &place)) return e;
  Node* node = place.Target;
  if (node == nullptr) {
    if (disposition == OpenDisposition::Existing) return DosErrFileNotFound;
    if (path.back() == '/') return DosErrAccessDenied;  // EISDIR
    node = state_->AddFile(place.Parent, place.Name);
  } else if (node->IsDirectory) {
    return DosErrAccessDenied;
  } else if (disposition == OpenDisposition::CreateOrEmpty) {
    // Empties the shared data in place, so handles already open see the file shrink to 0 and their
    // locks stay.
    state_->Shrink(*node->File, 0);
    state_->Touch(*node->File);
  }
  *file = std::make_unique<MemFile>(state_, node->File, state_->NextOwner++,
                                    access == OpenAccess::ReadWrite);
  return 0;
}

uint16_t MemFileSystem::CreateUnique(const std::string& directory, std::string* path) {
  path->clear();
  std::lock_guard<std::mutex> hold(state_->Mutex);
  Node* dir = nullptr;
  if (uint16_t e = state_->Directory(directory, &dir)) return e;
  std::string prefix = directory;
  // An empty directory gets no slash, so the path returned stays relative; "d/" doesn't get a
  // second one.
  if (!prefix.empty() && prefix.back() != '/') prefix += '/';
  prefix += "vnl~";
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string name;
  // The mutex is held from the check until AddFile, so no other thread can take the name in
  // between.
  do {
    name = "vnl~";
    // sizeof counts the closing zero byte, hence the - 1, which leaves 62 characters.
    for (int i = 0; i < 6; ++i) name += kLetters[state_->Random() % (sizeof kLetters - 1)];
  } while (dir->Children.count(name) != 0);
  state_->AddFile(dir, name);
  *path = prefix + name.substr(4);
  return 0;
}

uint16_t MemFileSystem::Stat(const std::string& path, FileInfo* info) {
  *info = FileInfo{};
  std::lock_guard<std::mutex> hold(state_->Mutex);
  Place place;
  if (uint16_t e = state_->Walk(path, &place)) return e;
  if (place.Target == nullptr) return DosErrFileNotFound;
  info->IsDirectory = place.Target->IsDirectory;
  // A directory keeps the defaults of FileInfo for size and time.
  if (!info->IsDirectory) {
    info->Size = static_cast<int64_t>(place.Target->File->Bytes.size());
    info->ModifiedNs = place.Target->File->ModifiedNs;
  }
  return 0;
}

uint16_t MemFileSystem::List(const std::string& directory, std::vector<DirEntry>* entries) {
  entries->clear();
  std::lock_guard<std::mutex> hold(state_->Mutex);
  Node* dir = nullptr;
  if (uint16_t e = state_->Directory(directory, &dir)) return e;
  entries->reserve(dir->Children.size());
  for (const auto& [name, node] : dir->Children) {
    entries->push_back(DirEntry{name, node->IsDirectory});
  }
  return 0;
}

uint16_t MemFileSystem::Rename(const std::string& from, const std::string& to) {
  return state_->Move(from, to, false);
}

uint16_t MemFileSystem::Replace(const std::string& from, const std::string& to) {
  return state_->Move(from, to, true);
}

uint16_t MemFileSystem::Remove(const std::string& path) {
  std::lock_guard<std::mutex> hold(state_->Mutex);
  Place place;
  if (uint16_t e = state_->Walk(path, &place)) return e;
  if (place.Target == nullptr) return DosErrFileNotFound;
  // Also keeps "/", "." and ".." away from Detach, which needs a parent.
  if (place.Target->IsDirectory) return DosErrGeneralFailure;  // EISDIR
  State::Detach(place);
  return 0;
}

uint16_t MemFileSystem::MakeDirectory(const std::string& path) {
  std::lock_guard<std::mutex> hold(state_->Mutex);
  Place place;
  if (uint16_t e = state_->Walk(path, &place)) return e;
  // Covers files, directories and the root alike. Past this point the last name is missing, so
  // Parent is set.
  if (place.Target != nullptr) return DosErrFileExists;
  state_->AddDirectory(place.Parent, place.Name);
  return 0;
}

uint16_t MemFileSystem::PutFile(const std::string& path, std::string_view bytes) {
  // Starts at 1 to skip a leading slash: "/top/file" makes "/top" and then opens the file. The
  // mutex is taken anew for each step, so other threads may act in between.
  for (size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    uint16_t e = MakeDirectory(path.substr(0, slash));
    if (e != 0 && e != DosErrFileExists) return e;
  }
  std::unique_ptr<FsFile> file;
  if (uint16_t e = Open(path, OpenAccess::ReadWrite, OpenDisposition::CreateOrEmpty, &file)) {
    return e;
  }
  uint16_t e = file->WriteAt(0, bytes.data(), bytes.size());
  uint16_t closed = file->Close();
  // A failed write is reported ahead of the result of Close.
  return e ? e : closed;
}

uint16_t MemFileSystem::GetFile(const std::string& path, std::string* bytes) {
  bytes->clear();
  std::lock_guard<std::mutex> hold(state_->Mutex);
  Place place;
  if (uint16_t e = state_->Walk(path, &place)) return e;
  if (place.Target == nullptr) return DosErrFileNotFound;
  if (place.Target->IsDirectory) return DosErrAccessDenied;
  const std::vector<uint8_t>& data = place.Target->File->Bytes;
  bytes->assign(data.begin(), data.end());
  return 0;
}

void MemFileSystem::Clear() {
  std::lock_guard<std::mutex> hold(state_->Mutex);
  // Owner numbers and the last stamp are kept, so files made afterwards still get later times.
  state_->Root.Children.clear();
}

int64_t MemFileSystem::UsedBytes() const { return state_->Used; }

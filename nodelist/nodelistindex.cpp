/*
 * Writes the index as one block of bytes and answers lookups straight from such a block. Serialize
 * sorts the entries by address, builds the name order over the sorted entries and places the texts
 * in a pool at the end. Parse takes the bytes back, checks the header, the sections, the text
 * offsets and both orders, and hands out an index only when everything holds. The accessors do no
 * checks of their own: they rely on Parse having run. FindAddress and FindSysop are binary
 * searches over the two orders, and the entries they return are copies.
 */
#include "nodelist/nodelistindex.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <numeric>
#include <unordered_map>

#include "msgbase/core/bytes.h"
#include "msgbase/core/crc32.h"

// Layout (all numbers little-endian):
//   header   64 bytes: "VNLINDEX", then the fields below (k...), 8 zero bytes
//   files    24 bytes each: name (text), flags (1 = read), size (64 bits),
//            time of last change in ns (64 bits)
//   entries  36 bytes each, ascending by address: zone, net, node, point
//            (16 bits each), status (8 bits), 3 zero bytes, then six texts:
//            system, location, sysop, phone, speed, flags
//   names    32-bit entry numbers in the order of their sysop names
//   pool     the texts, each a 16-bit length and its bytes, each once
// A text is its offset in the pool.
namespace {

constexpr char kMagic[8] = {'V', 'N', 'L', 'I', 'N', 'D', 'E', 'X'};
constexpr uint32_t kVersion = 1;
constexpr size_t kHeaderSize = 64;
constexpr size_t kFileSize = 24;
constexpr size_t kEntrySize = 36;
constexpr size_t kNameSize = 4;
constexpr size_t kTexts = 6;
constexpr size_t kMaxText = 65535;

// Header fields.
constexpr size_t kHVersion = 8, kHFileSize = 12, kHCrc = 16, kHDirectory = 20, kHFilesAt = 24,
                 kHFileCount = 28, kHEntriesAt = 32, kHEntryCount = 36, kHNamesAt = 40,
                 kHPoolAt = 44, kHPoolSize = 48, kHDamaged = 52, kHReserved = 56;

uint8_t* At(std::string& bytes, size_t offset) {
  return reinterpret_cast<uint8_t*>(bytes.data()) + offset;
}
const uint8_t* At(const std::string& bytes, size_t offset) {
  return reinterpret_cast<const uint8_t*>(bytes.data()) + offset;
}

void PutU64(uint8_t* p, uint64_t v) {
  PutU32(p, static_cast<uint32_t>(v));
  PutU32(p + 4, static_cast<uint32_t>(v >> 32));
}
uint64_t GetU64(const uint8_t* p) {
  return static_cast<uint64_t>(GetU32(p)) | (static_cast<uint64_t>(GetU32(p + 4)) << 32);
}

// The sum is stored in the header, so it has to start behind the header; Serialize and Parse both
// pass kHeaderSize.
uint32_t Crc(const std::string& bytes, size_t from) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = from; i < bytes.size(); ++i) {
    crc = Crc32Update(crc, static_cast<uint8_t>(bytes[i]));
  }
  return ~crc;
}

// The texts of the index, each kept once. The texts added must outlive
// the pool (they are the caller's).
class Pool {
 public:
  explicit Pool(size_t expected) { seen_.reserve(expected); }
  // Returns the offset of the text's length field. In an empty pool "Box" gets offset 0 and takes
  // 5 bytes, so the next new text gets offset 5; adding "Box" again returns 0. The keys are views
  // of the caller's strings, not of bytes_, whose memory moves as it grows.
  uint32_t Add(std::string_view text) {
    // The length field has 16 bits, so a longer text is cut to 65535 bytes.
    text = text.substr(0, kMaxText);
    auto it = seen_.find(text);
    if (it != seen_.end()) return it->second;
    // A clamped offset never reaches a file: a pool that large makes Serialize return an empty
    // string.
    const auto offset = static_cast<uint32_t>(std::min<size_t>(bytes_.size(), UINT32_MAX));
    uint8_t length[2];
    PutU16(length, static_cast<uint16_t>(text.size()));
    bytes_.append(reinterpret_cast<const char*>(length), 2);
    bytes_.append(text);
    seen_.emplace(text, offset);
    return offset;
  }
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
  std::unordered_map<std::string_view, uint32_t> seen_;
};

// The point compares last, so a node, with point 0, sorts directly before its own points.
bool AddressLess(const FidoAddress& a, const FidoAddress& b) {
  return std::tie(a.Zone, a.Net, a.Node, a.Point) < std::tie(b.Zone, b.Net, b.Node, b.Point);
}

// This order is part of the file format. EntryAt lists the texts in the same order, and SysopAt
// counts on the sysop being number 2.
const std::string* TextsOf(const NodeEntry& e, size_t i) {
  const std::string* texts[kTexts] = {&e.System, &e.Location, &e.Sysop,
                                      &e.Phone,  &e.Speed,    &e.Flags};
  return texts[i];
}

// A section of count records of size bytes at offset lies inside the file.
bool Inside(uint64_t offset, uint64_t count, uint64_t size, uint64_t fileSize) {
  // Dividing the remaining space avoids an overflow of count * size, and testing the offset first
  // keeps the subtraction from wrapping. With 1000 bytes, offset 64 and records of 36 bytes, 936 /
  // 36 allows 26 records.
  return offset >= kHeaderSize && offset <= fileSize && count <= (fileSize - offset) / size;
}

}  // namespace

std::string NodelistIndex::Serialize(const std::string& directory,
                                     const std::vector<IndexedListFile>& files,
                                     const std::vector<NodeEntry>& entries, uint32_t damagedLines) {
  std::vector<size_t> order(entries.size());
  std::iota(order.begin(), order.end(), 0);
  // Sorts entry numbers instead of the entries. The sort must be stable: entries of one address
  // stay in the order given, so that the removal of duplicates below keeps the first of them.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return AddressLess(entries[a].Address, entries[b].Address);
  });
  order.erase(
      std::unique(order.begin(), order.end(),
                  [&](size_t a, size_t b) { return entries[a].Address == entries[b].Address; }),
      order.end());

  // Folded once per entry here, not again in each comparison of the sort.
  std::vector<std::string> folded(order.size());
  for (size_t i = 0; i < order.size(); ++i) folded[i] = FoldSysopName(entries[order[i]].Sysop);
  std::vector<uint32_t> names(order.size());
  std::iota(names.begin(), names.end(), 0);
  // Names that fold alike are ordered by entry number, and so by address. Parse refuses any other
  // order, and FindSysop returns its hits in it.
  std::sort(names.begin(), names.end(), [&](uint32_t a, uint32_t b) {
    return std::tie(folded[a], a) < std::tie(folded[b], b);
  });

  // The offsets are computed in 64 bits so that the limit can be tested before they are narrowed.
  // One file and six entries give 64, 88, 304 and 328.
  const uint64_t filesAt = kHeaderSize;
  const uint64_t entriesAt = filesAt + files.size() * kFileSize;
  const uint64_t namesAt = entriesAt + order.size() * kEntrySize;
  const uint64_t poolAt = namesAt + order.size() * kNameSize;
  if (poolAt > UINT32_MAX) return std::string();

  Pool pool(order.size() * 3);
  // Zero-filled, which already sets the reserved header bytes and the three spare bytes of each
  // entry.
  std::string bytes(poolAt, '\0');
  std::memcpy(bytes.data(), kMagic, sizeof kMagic);
  PutU32(At(bytes, kHVersion), kVersion);
  PutU32(At(bytes, kHDirectory), pool.Add(directory));
  PutU32(At(bytes, kHFilesAt), static_cast<uint32_t>(filesAt));
  PutU32(At(bytes, kHFileCount), static_cast<uint32_t>(files.size()));
  PutU32(At(bytes, kHEntriesAt), static_cast<uint32_t>(entriesAt));
  PutU32(At(bytes, kHEntryCount), static_cast<uint32_t>(order.size()));
  PutU32(At(bytes, kHNamesAt), static_cast<uint32_t>(namesAt));
  PutU32(At(bytes, kHPoolAt), static_cast<uint32_t>(poolAt));
  PutU32(At(bytes, kHDamaged), damagedLines);
  for (size_t i = 0; i < files.size(); ++i) {
    uint8_t* p = At(bytes, filesAt + i * kFileSize);
    PutU32(p, pool.Add(files[i].File.Name));
    PutU32(p + 4, files[i].Read ? 1 : 0);
    PutU64(p + 8, static_cast<uint64_t>(files[i].File.Size));
    PutU64(p + 16, static_cast<uint64_t>(files[i].File.ModifiedNs));
  }
  for (size_t i = 0; i < order.size(); ++i) {
    const NodeEntry& e = entries[order[i]];
    uint8_t* p = At(bytes, entriesAt + i * kEntrySize);
    PutU16(p, e.Address.Zone);
    PutU16(p + 2, e.Address.Net);
    PutU16(p + 4, e.Address.Node);
    PutU16(p + 6, e.Address.Point);
    p[8] = static_cast<uint8_t>(e.Status);
    for (size_t t = 0; t < kTexts; ++t) PutU32(p + 12 + 4 * t, pool.Add(*TextsOf(e, t)));
  }
  for (size_t i = 0; i < names.size(); ++i) PutU32(At(bytes, namesAt + i * kNameSize), names[i]);
  if (poolAt + pool.Bytes().size() > UINT32_MAX) return std::string();
  PutU32(At(bytes, kHPoolSize), static_cast<uint32_t>(pool.Bytes().size()));
  // The pool is appended before the file size and the checksum are written, since both depend on
  // the complete bytes.
  bytes += pool.Bytes();
  PutU32(At(bytes, kHFileSize), static_cast<uint32_t>(bytes.size()));
  PutU32(At(bytes, kHCrc), Crc(bytes, kHeaderSize));
  return bytes;
}

bool NodelistIndex::Parse(std::string bytes, NodelistIndex* index) {
  *index = NodelistIndex();
  // Filled and checked apart from *index, which receives it only after the last check; any early
  // return leaves *index empty.
  NodelistIndex ix;
  const uint64_t size = bytes.size();
  // The size test comes first because the tests after it read header fields.
  if (size < kHeaderSize || size > UINT32_MAX ||
      std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0 ||
      GetU32(At(bytes, kHVersion)) != kVersion || GetU32(At(bytes, kHFileSize)) != size ||
      GetU32(At(bytes, kHReserved)) != 0 || GetU32(At(bytes, kHReserved + 4)) != 0 ||
      GetU32(At(bytes, kHCrc)) != Crc(bytes, kHeaderSize)) {
    return false;
  }
  ix.filesAt_ = GetU32(At(bytes, kHFilesAt));
  ix.fileCount_ = GetU32(At(bytes, kHFileCount));
  ix.entriesAt_ = GetU32(At(bytes, kHEntriesAt));
  ix.entryCount_ = GetU32(At(bytes, kHEntryCount));
  ix.namesAt_ = GetU32(At(bytes, kHNamesAt));
  ix.poolAt_ = GetU32(At(bytes, kHPoolAt));
  ix.poolSize_ = GetU32(At(bytes, kHPoolSize));
  ix.directory_ = GetU32(At(bytes, kHDirectory));
  ix.damaged_ = GetU32(At(bytes, kHDamaged));
  if (!Inside(ix.filesAt_, ix.fileCount_, kFileSize, size) ||
      !Inside(ix.entriesAt_, ix.entryCount_, kEntrySize, size) ||
      !Inside(ix.namesAt_, ix.entryCount_, kNameSize, size) ||
      !Inside(ix.poolAt_, ix.poolSize_, 1, size)) {
    return false;
  }
  // From here on the accessors can be used, as they read bytes_. The sections have been bounded by
  // now, but the contents of the records have not.
  ix.bytes_ = std::move(bytes);

  // Every text lies inside the pool.
  auto textOk = [&](uint32_t offset) {
    // There must be room for the two length bytes, then for the text itself. With a pool of 5
    // bytes, offset 0 allows a length of up to 3, and offset 4 is refused.
    return offset <= ix.poolSize_ && ix.poolSize_ - offset >= 2 &&
           GetU16(At(ix.bytes_, ix.poolAt_ + offset)) <= ix.poolSize_ - offset - 2;
  };
  if (!textOk(ix.directory_)) return false;
  for (size_t i = 0; i < ix.fileCount_; ++i) {
    const uint8_t* p = At(ix.bytes_, ix.filesAt_ + i * kFileSize);
    if (!textOk(GetU32(p)) || GetU32(p + 4) > 1) return false;
  }
  for (size_t i = 0; i < ix.entryCount_; ++i) {
    const uint8_t* p = At(ix.bytes_, ix.entriesAt_ + i * kEntrySize);
    // EntryAt dereferences the status without a test, so an unknown number has to be refused here.
    if (!NodeStatusFromNumber(p[8])) return false;
    for (size_t t = 0; t < kTexts; ++t) {
      if (!textOk(GetU32(p + 12 + 4 * t))) return false;
    }
    // Strictly ascending addresses: the binary search relies on it.
    if (ix.AddressAt(i).IsZero() || (i > 0 && !AddressLess(ix.AddressAt(i - 1), ix.AddressAt(i)))) {
      return false;
    }
  }
  // The name order holds every entry once, sorted.
  for (size_t i = 0; i < ix.entryCount_; ++i) {
    const uint32_t n = ix.NameAt(i);
    if (n >= ix.entryCount_) return false;
    if (i > 0) {
      const uint32_t m = ix.NameAt(i - 1);
      // CompareSysopNames must order names just as the folded strings sort in Serialize, otherwise
      // a freshly written index would be refused.
      int c = CompareSysopNames(ix.SysopAt(m), ix.SysopAt(n));
      // Pairs of name and number must strictly ascend, so no number can occur twice; with all of
      // them below the entry count, each entry appears exactly once.
      if (c > 0 || (c == 0 && m >= n)) return false;
    }
  }
  *index = std::move(ix);
  return true;
}

FidoAddress NodelistIndex::AddressAt(size_t i) const {
  const uint8_t* p = At(bytes_, entriesAt_ + i * kEntrySize);
  return {GetU16(p), GetU16(p + 2), GetU16(p + 4), GetU16(p + 6)};
}

// The view points into bytes_ and is valid only as long as the index holds those bytes.
std::string_view NodelistIndex::Text(uint32_t offset) const {
  const size_t at = poolAt_ + offset;
  return std::string_view(bytes_).substr(at + 2, GetU16(At(bytes_, at)));
}

std::string_view NodelistIndex::SysopAt(size_t i) const {
  return Text(GetU32(At(bytes_, entriesAt_ + i * kEntrySize + 12 + 4 * 2)));
}

uint32_t NodelistIndex::NameAt(size_t i) const {
  return GetU32(At(bytes_, namesAt_ + i * kNameSize));
}

std::string NodelistIndex::Directory() const {
  // A default-constructed index has no pool from which to read even a length.
  return bytes_.empty() ? std::string() : std::string(Text(directory_));
}

std::vector<IndexedListFile> NodelistIndex::Files() const {
  std::vector<IndexedListFile> files;
  for (size_t i = 0; i < fileCount_; ++i) {
    const uint8_t* p = At(bytes_, filesAt_ + i * kFileSize);
    IndexedListFile f;
    f.File.Name = std::string(Text(GetU32(p)));
    f.Read = GetU32(p + 4) == 1;
    f.File.Size = static_cast<int64_t>(GetU64(p + 8));
    f.File.ModifiedNs = static_cast<int64_t>(GetU64(p + 16));
    files.push_back(std::move(f));
  }
  return files;
}

NodeEntry NodelistIndex::EntryAt(size_t i) const {
  const uint8_t* p = At(bytes_, entriesAt_ + i * kEntrySize);
  NodeEntry e;
  e.Address = AddressAt(i);
  e.Status = *NodeStatusFromNumber(p[8]);
  std::string* texts[kTexts] = {&e.System, &e.Location, &e.Sysop, &e.Phone, &e.Speed, &e.Flags};
  for (size_t t = 0; t < kTexts; ++t) *texts[t] = std::string(Text(GetU32(p + 12 + 4 * t)));
  return e;
}

std::optional<NodeEntry> NodelistIndex::FindAddress(const FidoAddress& address) const {
  // Finds the first entry not less than the address. With the six sorted entries 1:1/1, 2:240/0,
  // 2:240/5, 2:240/5.1, 2:240/6 and 21:1/100, a search for 2:240/5 probes 3, 1 and 2 and ends at
  // 2.
  size_t lo = 0, hi = entryCount_;
  while (lo < hi) {
    size_t mid = lo + (hi - lo) / 2;
    if (AddressLess(AddressAt(mid), address)) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  // The position equals the entry count when every address is smaller or the index is empty, so it
  // is tested before anything is read.
  if (lo < entryCount_ && AddressAt(lo) == address) return EntryAt(lo);
  return std::nullopt;
}

std::vector<NodeEntry> NodelistIndex::FindSysop(std::string_view cp437Name) const {
  std::vector<NodeEntry> found;
  // A name that folds to nothing would otherwise match entries whose sysop is empty.
  if (FoldSysopName(cp437Name).empty()) return found;
  size_t lo = 0, hi = entryCount_;
  while (lo < hi) {
    size_t mid = lo + (hi - lo) / 2;
    // Narrows down to the first slot of the name order whose name is not smaller; the hits follow
    // it without a gap.
    if (CompareSysopNames(SysopAt(NameAt(mid)), cp437Name) < 0) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  // Entry numbers of one name ascend, and so do their addresses.
  for (size_t i = lo; i < entryCount_ && CompareSysopNames(SysopAt(NameAt(i)), cp437Name) == 0;
       ++i) {
    found.push_back(EntryAt(NameAt(i)));
  }
  return found;
}

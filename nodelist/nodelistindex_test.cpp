// The index: lookups both ways, a damaged or foreign index refused and
// rebuilt, a rebuild only when a list file changed, and the failures of the
// build (no lists, a read error, an unwritable cache, cancelling).
#include "nodelist/nodelistindex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <random>

#include "msgbase/core/address.h"
#include "msgbase/core/bytes.h"
#include "msgbase/core/crc32.h"
#include "msgbase/core/faultfs.h"
#include "msgbase/core/testdir.h"
#include "nodelist/nodelist.h"
#include "nodelist/testlists.h"

namespace {

// Uses EXPECT because ASSERT cannot be used in a function that returns a value; a text that does
// not parse marks the test as failed and the run goes on.
FidoAddress A(const std::string& text) {
  FidoAddress a;
  EXPECT_TRUE(TryParseNetAddress(text, &a)) << text;
  return a;
}

// The phone, speed, flags and location are the same for all entries made here, so these texts are
// shared in the pool of the index.
NodeEntry E(const std::string& address, NodeStatus status, const std::string& sysop,
            const std::string& system = "Box") {
  NodeEntry e;
  e.Address = A(address);
  e.Status = status;
  e.System = system;
  e.Location = "Muenchen";
  e.Sysop = sysop;
  e.Phone = "49-89-555";
  e.Speed = "33600";
  e.Flags = "CM,XA";
  return e;
}

std::vector<std::string> Addresses(const std::vector<NodeEntry>& entries) {
  std::vector<std::string> texts;
  for (const NodeEntry& e : entries) texts.push_back(AddressToText(e.Address));
  return texts;
}

// Deliberately not in address order, with one name in three letter cases, one longer name that
// starts with it, and one address given twice. Seven entries therefore leave six in the index.
const std::vector<NodeEntry> kEntries = {
    E("2:240/5", NodeStatus::Node, "Hans Meier", "First"),
    E("2:240/0", NodeStatus::Host, "Net Coord"),
    E("2:240/5.1", NodeStatus::Point, "Paul Punkt"),
    E("1:1/1", NodeStatus::Node, "HANS MEIER"),
    E("21:1/100", NodeStatus::Hub, "hans meier"),
    E("2:240/5", NodeStatus::Node, "Somebody Else", "Second"),  // the same address again
    E("2:240/6", NodeStatus::Pvt, "Hans Meierhof"),
};

// One list file marked as read and 3 damaged lines; the tests expect these values back from the
// parsed index.
std::string Serialized(const std::vector<NodeEntry>& entries = kEntries) {
  return NodelistIndex::Serialize("/lists", {{{"NODELIST.352", 1234, 5678}, true}}, entries, 3);
}

// Writes the CRC of a changed index, so that only the other checks can
// refuse it (header field at 16, over everything after the 64-byte header).
void FixCrc(std::string* bytes) {
  // The start value, the range and the final complement must match what Serialize does, or the
  // index would be refused for its checksum and the checks behind it would not be reached.
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 64; i < bytes->size(); ++i)
    crc = Crc32Update(crc, static_cast<uint8_t>((*bytes)[i]));
  PutU32(reinterpret_cast<uint8_t*>(bytes->data()) + 16, ~crc);
}

// Round trip through Serialize and Parse, then both kinds of lookup on the result.
TEST(NodelistIndex, FindsByAddressAndBySysopName) {
  NodelistIndex index;
  ASSERT_TRUE(NodelistIndex::Parse(Serialized(), &index));
  EXPECT_EQ(index.Size(), 6u);
  EXPECT_EQ(index.DamagedLines(), 3u);
  EXPECT_EQ(index.Directory(), "/lists");
  EXPECT_EQ(index.Files(), (std::vector<IndexedListFile>{{{"NODELIST.352", 1234, 5678}, true}}));

  for (const NodeEntry& e : kEntries) {
    std::optional<NodeEntry> found = index.FindAddress(e.Address);
    ASSERT_TRUE(found) << AddressToText(e.Address);
    // Of two entries with one address the first one stays.
    EXPECT_EQ(*found, e.System == "Second" ? kEntries[0] : e);
  }
  // Near misses: a missing point of a listed node, neighbours in net and zone, and with 1:1/0 an
  // address that sorts before the first entry.
  for (const char* missing : {"2:240/5.2", "2:240/7", "2:241/5", "3:240/5", "1:1/0"}) {
    EXPECT_FALSE(index.FindAddress(A(missing))) << missing;
  }

  // Any letter case, underscores as blanks; every address of the name, in
  // address order; not a prefix of a longer name.
  const std::vector<std::string> meier = {"1:1/1", "2:240/5", "21:1/100"};
  EXPECT_EQ(Addresses(index.FindSysop("Hans Meier")), meier);
  // The trailing blank and the underscore must fold away as well as the letter case.
  EXPECT_EQ(Addresses(index.FindSysop("hans_MEIER ")), meier);
  EXPECT_EQ(Addresses(index.FindSysop("Paul Punkt")), std::vector<std::string>{"2:240/5.1"});
  // Guards the end of the name search: a beginning of a name is not the name.
  EXPECT_TRUE(index.FindSysop("Hans").empty());
  EXPECT_TRUE(index.FindSysop("Somebody Else").empty());  // the dropped duplicate
  EXPECT_TRUE(index.FindSysop("").empty());
  EXPECT_TRUE(index.FindSysop("  ").empty());
}

// Two ways to be empty: an index without any bytes, and a parsed one whose header and directory
// text are present but whose entry count is 0.
TEST(NodelistIndex, AnEmptyIndexFindsNothing) {
  NodelistIndex empty;
  EXPECT_FALSE(empty.FindAddress(A("2:240/5")));
  EXPECT_TRUE(empty.FindSysop("Hans Meier").empty());
  NodelistIndex none;
  ASSERT_TRUE(NodelistIndex::Parse(Serialized({}), &none));
  EXPECT_EQ(none.Size(), 0u);
  EXPECT_FALSE(none.FindAddress(A("2:240/5")));
}

TEST(NodelistIndex, ADamagedOrForeignIndexIsRefused) {
  const std::string good = Serialized();
  NodelistIndex index;
  // Cut short, anything else, a changed byte anywhere.
  for (size_t size : {size_t{0}, size_t{8}, size_t{63}, size_t{64}, good.size() - 1}) {
    // The first three sizes are shorter than the 64-byte header. The other two have a whole
    // header, but the file size stored in it no longer fits.
    EXPECT_FALSE(NodelistIndex::Parse(good.substr(0, size), &index)) << size;
  }
  EXPECT_FALSE(NodelistIndex::Parse(std::string(good.size(), 'x'), &index));
  EXPECT_FALSE(NodelistIndex::Parse(good + "x", &index));
  // The step of 7 touches header fields as well as records and pool. Damage in the header has to
  // be caught by the field checks, since the checksum starts behind it.
  for (size_t at = 0; at < good.size(); at += 7) {
    std::string bad = good;
    bad[at] = static_cast<char>(bad[at] ^ 0x20);
    EXPECT_FALSE(NodelistIndex::Parse(bad, &index)) << "byte " << at;
    // A refused parse must also clear what the index object held.
    EXPECT_EQ(index.Size(), 0u);
  }

  // With a fitting checksum the counts, offsets and orders are still checked.
  struct Damage {
    const char* what;
    size_t at;
    size_t width;  // bytes written: 1, 4, or 8 (the value twice)
    uint32_t value;
  };
  // Byte 32 of the header holds the offset of the entries; the first entry's status is 8 bytes and
  // its first text 12 bytes behind that.
  const uint32_t entriesAt = GetU32(reinterpret_cast<const uint8_t*>(good.data()) + 32);
  // The large values would wrap in 32-bit sums: a pool at 328 with size 0xFFFFFFF0 would seem to
  // end at 312. The value for the address out of order sets zone 65535 and net 0 in the first
  // entry, which puts it behind the second.
  const Damage damages[] = {
      {"version", 8, 4, 2},
      {"file count", 28, 4, 100000},
      {"entry count", 36, 4, 0x7FFFFFFF},
      {"entries offset", 32, 4, 0xFFFFFF00},
      {"pool size", 48, 4, 0xFFFFFFF0},
      {"directory text", 20, 4, 0xFFFFFFF0},
      {"a text of an entry", entriesAt + 12, 4, 0x0FFFFFFF},
      {"a status", entriesAt + 8, 1, 200},
      {"an address out of order", entriesAt, 4, 0xFFFF},
      {"a zero address", entriesAt, 8, 0},
  };
  for (const Damage& d : damages) {
    std::string bad = good;
    uint8_t* p = reinterpret_cast<uint8_t*>(bad.data()) + d.at;
    if (d.width == 1) {
      *p = static_cast<uint8_t>(d.value);
    } else {
      // Two rounds for a width of 8, which covers zone, net, node and point of one address.
      for (size_t i = 0; i < d.width; i += 4) PutU32(p + i, d.value);
    }
    // Needed for the damages in the entries; the header fields lie outside the checksum.
    FixCrc(&bad);
    EXPECT_FALSE(NodelistIndex::Parse(bad, &index)) << d.what;
  }
  // A name order that names one entry twice.
  std::string twice = good;
  const uint32_t namesAt = GetU32(reinterpret_cast<const uint8_t*>(good.data()) + 40);
  // The second slot gets the number of the first. Both then have the same name and the same
  // number, which the strict order in Parse refuses.
  PutU32(reinterpret_cast<uint8_t*>(twice.data()) + namesAt + 4,
         GetU32(reinterpret_cast<const uint8_t*>(twice.data()) + namesAt));
  FixCrc(&twice);
  EXPECT_FALSE(NodelistIndex::Parse(twice, &index));
}

// Checks no results: it passes when none of the accepted indexes makes a lookup crash. Changes
// such as another letter in a phone text pass Parse once the checksum fits, and those are the
// cases that reach the lookups.
TEST(NodelistIndex, RandomDamageNeverCrashesALookup) {
  const std::string good = Serialized();
  // A fixed seed makes each run damage the same bytes, so a failure can be repeated.
  std::mt19937 random(4711);
  for (int round = 0; round < 3000; ++round) {
    std::string bad = good;
    for (int n = 0; n < 3; ++n) {
      bad[random() % bad.size()] = static_cast<char>(random());
    }
    FixCrc(&bad);
    NodelistIndex index;
    if (!NodelistIndex::Parse(bad, &index)) continue;
    // The addresses and the name come from the undamaged entries and may no longer be found; that
    // is no failure here.
    for (const NodeEntry& e : kEntries) index.FindAddress(e.Address);
    index.FindSysop("Hans Meier");
    for (size_t i = 0; i < index.Size(); ++i) index.EntryAt(i);
    index.Files();
  }
}

// --- the index of a list directory ---------------------------------------

const char* const kNodelist =
    ";A FidoNet Nodelist for Friday, December 18, 2026 -- Day number 352 : 12345\r\n"
    "Zone,2,Europe,Europe,Zone_Coord,-Unpublished-,300,CM\r\n"
    "Host,240,Net_240,Muenchen,Net_Coord,49-89-0,33600,CM\r\n"
    ",5,Fido_Box,Muenchen,Hans_Meier,49-89-5,33600,CM,XA\r\n"
    ",6,Broken_Line\r\n"
    "\x1A";

// Gives each test its own list directory with one small nodelist and a path for the index. The
// index member is filled anew by each Open, so lookups after a call see the state of that call.
class NodelistDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lists = dir.File("lists");
    std::filesystem::create_directory(lists);
    // The fixture does not create the cache directory; the first Open has to manage without it.
    indexPath = NodelistIndexPath(dir.File("cache/varnel"), lists);
    WriteWholeFile(lists + "/NODELIST.352", std::string(kNodelist));
  }
  NodelistResult Open(const NodelistBuildControl& control = {}) {
    return OpenNodelist(lists, indexPath, control, &index);
  }
  TestDir dir;
  std::string lists, indexPath;
  NodelistIndex index;
};

// Walks one directory through its changes in sequence: built, unchanged, changed in place, a list
// added, a list removed. Each step starts from the index file the previous one left.
TEST_F(NodelistDirTest, TheIndexIsBuiltOnceAndRebuiltWhenAListChanges) {
  NodelistResult first = Open();
  ASSERT_TRUE(first.Ok()) << first.Message();
  EXPECT_TRUE(first.Rebuilt());
  EXPECT_EQ(first.IndexWriteCode(), 0);
  EXPECT_TRUE(PathExists(indexPath));
  // Zone, host and node 5 are kept; the cut-off line of node 6 is counted as damaged instead.
  EXPECT_EQ(index.Size(), 3u);
  EXPECT_EQ(index.DamagedLines(), 1u);
  ASSERT_TRUE(index.FindAddress(A("2:240/5")));
  EXPECT_EQ(index.FindAddress(A("2:240/5"))->System, "Fido Box");

  // Unchanged lists: the index is read, not the lists.
  FaultInjectingFileSystem counting;
  {
    // The counting file system is installed for this block alone, so the counts below belong to a
    // single Open.
    ScopedFileSystem installed(&counting);
    NodelistResult again = Open();
    ASSERT_TRUE(again.Ok());
    EXPECT_FALSE(again.Rebuilt());
  }
  EXPECT_EQ(counting.Count(FsOp::Open), 1);  // the index file alone
  EXPECT_EQ(counting.Count(FsOp::Write), 0);
  EXPECT_EQ(Addresses(index.FindSysop("HANS_MEIER")), std::vector<std::string>{"2:240/5"});

  // The same size, another time: read again.
  std::string changed = kNodelist;
  // Both names have 8 characters, so the file size stays the same and the time is what shows the
  // change.
  changed.replace(changed.find("Fido_Box"), 8, "Echo_Box");
  WriteWholeFile(lists + "/NODELIST.352", changed);
  // Set explicitly, because two writes in quick succession could carry the same time on a coarse
  // file clock.
  SetFileTimeForTest(lists + "/NODELIST.352", 1797724800);
  NodelistResult third = Open();
  ASSERT_TRUE(third.Ok());
  EXPECT_TRUE(third.Rebuilt());
  EXPECT_EQ(index.FindAddress(A("2:240/5"))->System, "Echo Box");

  // A point list added: read again, with its points.
  WriteWholeFile(
      lists + "/POINTS24.352",
      std::string("Boss,2:240/5\r\n,1,Point,Muenchen,Paul_Punkt,-Unpublished-,300,\r\n"));
  NodelistResult fourth = Open();
  EXPECT_TRUE(fourth.Rebuilt());
  ASSERT_TRUE(index.FindAddress(A("2:240/5.1")));
  EXPECT_EQ(index.FindAddress(A("2:240/5.1"))->Sysop, "Paul Punkt");
  // The index written for two lists has to fit on the next call too.
  EXPECT_FALSE(Open().Rebuilt());

  // A list removed: read again, its entries gone.
  std::filesystem::remove(lists + "/POINTS24.352");
  EXPECT_TRUE(Open().Rebuilt());
  EXPECT_FALSE(index.FindAddress(A("2:240/5.1")));
}

TEST_F(NodelistDirTest, ADamagedOrForeignIndexFileIsRebuilt) {
  ASSERT_TRUE(Open().Ok());
  std::vector<uint8_t> bytes = ReadWholeFile(indexPath);
  // The middle of the file lies behind the 64-byte header, so the checksum is what catches this
  // byte.
  bytes[bytes.size() / 2] ^= 0x55;
  WriteWholeFile(indexPath, bytes);
  NodelistResult damaged = Open();
  ASSERT_TRUE(damaged.Ok());
  EXPECT_TRUE(damaged.Rebuilt());
  EXPECT_TRUE(index.FindAddress(A("2:240/5")));
  EXPECT_FALSE(Open().Rebuilt());  // and written sound again

  // The index of another directory under this name (a hash collision).
  TestDir other;
  WriteWholeFile(other.File("NODELIST.352"), std::string(kNodelist));
  NodelistIndex foreign;
  // Overwrites the index file of the fixture with a sound index of the other directory. Its list
  // has the same name and size, so the stored directory must be compared as well.
  ASSERT_TRUE(OpenNodelist(other.Path(), indexPath, {}, &foreign).Ok());
  NodelistResult collision = Open();
  EXPECT_TRUE(collision.Rebuilt());

  WriteWholeFile(indexPath, std::string("not an index at all"));
  EXPECT_TRUE(Open().Rebuilt());
}

TEST_F(NodelistDirTest, FailuresSayWhatHappened) {
  NodelistIndex none;
  NodelistResult missing = OpenNodelist(dir.File("nothing"), indexPath, {}, &none);
  EXPECT_EQ(missing.Error(), NodelistError::NoDirectory);
  EXPECT_EQ(missing.Message(), "Verzeichnis der Nodeliste nicht gefunden: " + dir.File("nothing"));
  // An empty directory name counts as a missing directory.
  EXPECT_EQ(OpenNodelist("", indexPath, {}, &none).Error(), NodelistError::NoDirectory);

  std::filesystem::create_directory(dir.File("empty"));
  // A diff file alone does not count, since ScanListDirectory leaves it out.
  WriteWholeFile(dir.File("empty/NODEDIFF.352"), std::string("A1\r\n"));
  NodelistResult empty = OpenNodelist(dir.File("empty"), indexPath, {}, &none);
  EXPECT_EQ(empty.Error(), NodelistError::NoListFiles);
  EXPECT_EQ(empty.Message(), "Keine Nodeliste in " + dir.File("empty"));

  // A read error of a list: no index, the error with its code.
  FaultInjectingFileSystem faults;
  {
    ScopedFileSystem installed(&faults);
    // The injected code 30 must come back through Code().
    faults.FailAt(1, 30, FsOp::Read, true);
    NodelistResult unreadable = Open();
    EXPECT_EQ(unreadable.Error(), NodelistError::ReadFailed);
    EXPECT_EQ(unreadable.Code(), 30);
    EXPECT_EQ(unreadable.Message(), "Nodeliste nicht lesbar: " + lists + "/NODELIST.352");
  }
  // None of the failed calls above, which share this path, may have written an index.
  EXPECT_FALSE(PathExists(indexPath));
  EXPECT_EQ(index.Size(), 0u);
}

// Failing to store the index is not a failure of the opening: the result stays Ok, the code goes
// to IndexWriteCode and the index in memory is complete.
TEST_F(NodelistDirTest, AnUnwritableCacheStillGivesTheLookups) {
  FaultInjectingFileSystem faults;
  ScopedFileSystem installed(&faults);
  faults.FailAt(1, 5, FsOp::Replace, true);
  NodelistResult result = Open();
  ASSERT_TRUE(result.Ok());
  EXPECT_EQ(result.IndexWriteCode(), 5);
  EXPECT_EQ(result.IndexWriteMessage(), "Nodelisten-Index nicht geschrieben: " + indexPath);
  EXPECT_TRUE(index.FindAddress(A("2:240/5")));
  EXPECT_FALSE(PathExists(indexPath));
  // No temporary file is left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.File("cache/varnel")),
                          std::filesystem::directory_iterator()),
            0);
}

TEST_F(NodelistDirTest, TheBuildReportsProgressAndCanBeCancelled) {
  // Big enough for several pieces.
  WriteWholeFile(lists + "/NODELIST.352", GenerateNodelist(6000, ";A x"));
  // The directory holds a single list, so its size is the total that progress has to report.
  const int64_t size = std::filesystem::file_size(lists + "/NODELIST.352");
  std::vector<int64_t> seen;
  std::atomic<bool> cancel{false};
  NodelistBuildControl control;
  control.Progress = [&](int64_t done, int64_t total) {
    EXPECT_EQ(total, size);
    seen.push_back(done);
    // Cancels from within the second report; the count checked below shows that no third report
    // follows.
    if (seen.size() == 2) cancel = true;
  };
  control.Cancel = &cancel;
  NodelistResult cancelled = Open(control);
  EXPECT_EQ(cancelled.Error(), NodelistError::Cancelled);
  EXPECT_EQ(cancelled.Message(), "Aufbau des Nodelisten-Index abgebrochen.");
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_FALSE(PathExists(indexPath));

  seen.clear();
  // The control still points to this flag, so it must be cleared before the next build.
  cancel = false;
  // The earlier callback would cancel again at its second report, hence a new one that just
  // records.
  control.Progress = [&](int64_t done, int64_t) { seen.push_back(done); };
  ASSERT_TRUE(Open(control).Ok());
  ASSERT_GE(seen.size(), 2u);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  // The last report must reach the full size, not stop at the last whole piece before it.
  EXPECT_EQ(seen.back(), size);
}

// Works at the size of a real list, where sorting and both searches have many steps to get wrong.
TEST_F(NodelistDirTest, AFullNodelistWithItsPointsIsFoundEntryByEntry) {
  constexpr int kNodes = 10000, kPoints = 50000;
  WriteWholeFile(lists + "/NODELIST.352", GenerateNodelist(kNodes, ";A x"));
  WriteWholeFile(lists + "/POINTS24.352", GeneratePointList(kPoints, kNodes));
  NodelistResult result = Open();
  ASSERT_TRUE(result.Ok()) << result.Message();
  EXPECT_EQ(index.DamagedLines(), 0u);
  // A lower bound, so the generated lists may hold further entries besides the numbered nodes and
  // points.
  EXPECT_GE(index.Size(), static_cast<size_t>(kNodes + kPoints));
  // Samples 104 of the nodes, from 0 to 9991, to keep the test short.
  for (int i = 0; i < kNodes; i += 97) {
    std::optional<NodeEntry> e = index.FindAddress(GeneratedNodeAddress(i));
    ASSERT_TRUE(e) << i;
    EXPECT_EQ(e->Sysop, "Sysop " + std::to_string(i));
  }
  for (int j = 0; j < kPoints; j += 331) {
    std::optional<NodeEntry> e = index.FindAddress(GeneratedPointAddress(j, kNodes));
    ASSERT_TRUE(e) << j;
    EXPECT_EQ(e->Sysop, "Pointuser " + std::to_string(j));
    // Each generated point user has a name of its own, so exactly one address may come back, here
    // for a lower-case name with an underscore.
    EXPECT_EQ(Addresses(index.FindSysop("pointuser_" + std::to_string(j))),
              std::vector<std::string>{AddressToText(GeneratedPointAddress(j, kNodes))});
  }
}

TEST(NodelistCache, LivesInTheUsersCacheDirectory) {
  EXPECT_EQ(NodelistCacheDir("/x/cache", "/home/u"), "/x/cache/varnel");
  // A trailing slash must not lead to a doubled one.
  EXPECT_EQ(NodelistCacheDir("/x/cache/", "/home/u"), "/x/cache/varnel");
  EXPECT_EQ(NodelistCacheDir("", "/home/u"), "/home/u/.cache/varnel");
  // A relative cache directory is ignored and the one below the home directory is used, as if none
  // were given.
  EXPECT_EQ(NodelistCacheDir("relative", "/home/u/"), "/home/u/.cache/varnel");
  // One index per list directory, the same for the same directory.
  const std::string a = NodelistIndexPath("/c", "/fido/nodelist");
  // A search from the end limited to position 0 tests whether the path starts with this text.
  EXPECT_EQ(a.rfind("/c/nodelist-", 0), 0u);
  // Trailing slashes on either argument must not give the same directory a second index.
  EXPECT_EQ(a, NodelistIndexPath("/c/", "/fido/nodelist/"));
  EXPECT_NE(a, NodelistIndexPath("/c", "/fido/other"));
}

}  // namespace

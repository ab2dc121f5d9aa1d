// Composing, saving, deleting, purging and rewriting, checked on the bytes
// of the base header, the frame headers, the index and the free chain.
#include <gtest/gtest.h>

#include <memory>

#include "msgbase/core/msgbuilder.h"
#include "msgbase/core/testdir.h"
#include "msgbase/squish/squishfixture.h"
#include "msgbase/squish/squishmsgbase.h"

using namespace squishtest;

namespace {

// Checks compare the files on disk, read anew, as well as what an object reports. The constructor
// gives each test its own directory and base path, so no test finds files of another.
class SquishWrite : public ::testing::Test {
 protected:
  TestDir dir;
  // Initialized from dir, so it must stay declared after it. It holds the path without extension;
  // the helpers append .sqd or .sqi, and PurgingToMaxMsg points it at another directory for each
  // case.
  std::string base = dir.File("area");

  std::unique_ptr<TSquishMsgBase> Open() {
    auto b = std::make_unique<TSquishMsgBase>();
    b->AssignPath(base);
    EXPECT_EQ(b->OpenBase(), 0);
    return b;
  }

  // One object creates the files and another opens them, so a test starts from what was written to
  // disk and not from the creator's memory. A maxMsgs of 0 sets no limit, as the last purging case
  // shows.
  std::unique_ptr<TSquishMsgBase> Create(uint16_t maxMsgs = 0) {
    TSquishMsgBase maker;
    maker.AssignPath(base);
    EXPECT_EQ(maker.CreateBase(maxMsgs, 0), 0);
    return Open();
  }

  static uint16_t Post(TSquishMsgBase& b, const std::string& text,
                       const std::string& to = "Sysop") {
    // The leading colons are needed: inside the class the name Post finds this member first and
    // hides the free function.
    return ::Post(b, TestMessage{.To = to, .Subject = "Betreff", .Time = "14:30:15", .Text = text});
  }

  // Both helpers read the file again at each call. A vector kept from an earlier call is a
  // snapshot, which is why the tests fetch the bytes again after a change.
  std::vector<uint8_t> Sqd() const { return ReadWholeFile(base + ".sqd"); }
  std::vector<IndexRecord> Index() const { return ReadIndex(ReadWholeFile(base + ".sqi")); }

  std::vector<uint32_t> Ids() const {
    std::vector<uint32_t> ids;
    for (const IndexRecord& r : Index()) ids.push_back(r.Umsgid);
    return ids;
  }

  // A base of one message and free frames of the given lengths.
  std::vector<uint32_t> BaseWithFreeFrames(const std::vector<uint32_t>& lengths) {
    // The offsets come back in the order of the lengths, so offsets[i] belongs to lengths[i];
    // BestFitAmongFreeFrames relies on that. Writing to the same base replaces the files of the
    // case before.
    Builder f;
    f.AddMessage(Message{});
    std::vector<uint32_t> offsets;
    for (uint32_t length : lengths) offsets.push_back(f.AddFreeFrame(length));
    f.Write(base);
    return offsets;
  }
};

TEST_F(SquishWrite, CreateBaseWritesAnEmptyHeader) {
  std::string nested = dir.File("neu/tief/echo");
  TSquishMsgBase b;
  b.AssignPath(nested);
  ASSERT_EQ(b.CreateBase(200, 30), 0);
  std::vector<uint8_t> sqd = ReadWholeFile(nested + ".sqd");
  ASSERT_EQ(sqd.size(), 256u);
  EXPECT_EQ(GetU16At(sqd, HeaderLengthAt), 256);
  EXPECT_EQ(GetU32At(sqd, NumMsgAt), 0u);
  // Ids start at 1, while the counters and the frame offsets of an empty base are 0.
  EXPECT_EQ(GetU32At(sqd, NextUidAt), 1u);
  EXPECT_EQ(GetFixedAt(sqd, BaseNameAt, 80), nested);
  for (size_t at : {BeginFrameAt, LastFrameAt, FreeFrameAt, LastFreeFrameAt})
    EXPECT_EQ(GetU32At(sqd, at), 0u);
  // With no frame yet, the end stands right behind the 256 bytes of the header, which is where the
  // first message goes.
  EXPECT_EQ(GetU32At(sqd, EndFrameAt), 256u);
  EXPECT_EQ(GetU32At(sqd, MaxMsgAt), 200u);
  EXPECT_EQ(GetU16At(sqd, KeepDaysAt), 30);
  EXPECT_EQ(GetU16At(sqd, FrameHeaderSizeAt), 28);
  EXPECT_EQ(ReadWholeFile(nested + ".sqi").size(), 0u);
  EXPECT_TRUE(PathExists(nested + ".sql"));
  EXPECT_TRUE(b.BaseExists());
}

TEST_F(SquishWrite, CreateBaseRefusesAnOpenBaseAndKeepsAnExistingOne) {
  auto open = Create();
  EXPECT_EQ(open->CreateBase(0, 0), SquishErrBaseOpen);
  ASSERT_EQ(Post(*open, "Hallo\r"), 0);
  // The snapshot holds a message, so a create that wrote a fresh empty header over the base would
  // show as a difference.
  std::vector<uint8_t> before = Sqd();
  TSquishMsgBase other;
  other.AssignPath(base + ".SQD");
  EXPECT_EQ(other.CreateBase(0, 0), 0);  // kept as it is
  EXPECT_EQ(Sqd(), before);
  // The base path is cut to 77 characters in the header, never the files.
  std::string longBase = dir.File(std::string(90, 'x'));
  TSquishMsgBase longOne;
  longOne.AssignPath(longBase);
  ASSERT_EQ(longOne.CreateBase(0, 0), 0);
  EXPECT_EQ(GetFixedAt(ReadWholeFile(longBase + ".sqd"), BaseNameAt, 80), longBase.substr(0, 77));
}

TEST_F(SquishWrite, SavingIntoAnEmptyBase) {
  auto b = Create();
  b->StartNewMessage();
  b->PutFromName("Hans Meier");
  b->PutToName("Sysop");
  b->PutSubject("Betreff");
  b->PutOrigAddr(FidoAddress{2, 240, 5, 0});
  b->PutDestAddr(FidoAddress{2, 240, 1, 7});
  b->PutDateText("03-07-96");
  b->PutTimeText("14:30:15");
  b->PutReplyTo(4);
  b->PutReplyNext(6);
  b->PutEcho(true);
  b->AppendLine("Hallo");
  b->PutPrivateFlag(true);
  b->PutLocalFlag(true);
  ASSERT_EQ(b->SaveMessage(), 0);

  std::vector<uint8_t> sqd = Sqd();
  // 238 bytes are the message header, 7 the text. With the 28 bytes of the frame header the file
  // ends at 256 + 28 + 245 = 529.
  const uint32_t needed = 238 + 7;  // "Hallo", CR and the zero byte
  EXPECT_EQ(GetU32At(sqd, BeginFrameAt), 256u);
  EXPECT_EQ(GetU32At(sqd, LastFrameAt), 256u);
  EXPECT_EQ(GetU32At(sqd, EndFrameAt), 256 + 28 + needed);
  EXPECT_EQ(sqd.size(), 256 + 28 + needed);
  EXPECT_EQ(GetU32At(sqd, NumMsgAt), 1u);
  EXPECT_EQ(GetU32At(sqd, HighMsgAt), 1u);
  EXPECT_EQ(GetU32At(sqd, NextUidAt), 2u);
  Frame f = ReadFrame(sqd, 256);
  EXPECT_EQ(f.Id, 0xAFAE4453u);
  // The raw bytes pin the byte order without the help of GetU32At: 0xAFAE4453 is stored lowest
  // byte first.
  EXPECT_EQ(std::vector<uint8_t>(sqd.begin() + 256, sqd.begin() + 260),
            (std::vector<uint8_t>{0x53, 0x44, 0xAE, 0xAF}));
  EXPECT_EQ(f.Next, 0u);
  EXPECT_EQ(f.Prev, 0u);
  EXPECT_EQ(f.FrameLength, needed);
  EXPECT_EQ(f.MsgLength, needed);
  EXPECT_EQ(f.ControlLength, 0u);
  EXPECT_EQ(f.Type, 0);

  // The message header starts behind the frame header, at 284; the offsets below count from there.
  const size_t h = 256 + 28;
  EXPECT_EQ(GetU32At(sqd, h + 0), 0x101u);  // Private, Local, not Scanned
  EXPECT_EQ(GetFixedAt(sqd, h + 4, 36), "Hans Meier");
  EXPECT_EQ(GetFixedAt(sqd, h + 40, 36), "Sysop");
  EXPECT_EQ(GetFixedAt(sqd, h + 76, 72), "Betreff");
  // Each address is four 16-bit numbers, the sender's from h + 148 and the receiver's from h +
  // 156. So h + 152 is node 5 of 2:240/5 and h + 162 is point 7 of 2:240/1.7.
  EXPECT_EQ(GetU16At(sqd, h + 148), 2);
  EXPECT_EQ(GetU16At(sqd, h + 152), 5);
  EXPECT_EQ(GetU16At(sqd, h + 162), 7);
  // 1996-03-07: (16 << 9) | (3 << 5) | 7; 14:30:00: (14 << 11) | (30 << 5).
  EXPECT_EQ(GetU16At(sqd, h + 164), 8295);
  // The 15 seconds handed in are dropped, so the low five bits are zero; the date text below and
  // the time read back show 00 as well.
  EXPECT_EQ(GetU16At(sqd, h + 166), 29632);
  EXPECT_NE(GetU32At(sqd, h + 168), 0u);  // arrived now
  EXPECT_EQ(GetU16At(sqd, h + 172), 0);
  EXPECT_EQ(GetU32At(sqd, h + 174), 4u);
  EXPECT_EQ(GetU32At(sqd, h + 178), 6u);
  EXPECT_EQ(GetU32At(sqd, h + 214), 0u);
  EXPECT_EQ(GetFixedAt(sqd, h + 218, 20), "07 Mar 96  14:30:00");
  // The length 7 is given because the string would otherwise end before the zero byte, which
  // belongs to the stored text.
  EXPECT_EQ(std::string(sqd.begin() + h + 238, sqd.end()), std::string("Hallo\r\0", 7));
  // An index record is offset, id and hash of the receiver's name. 8063584 is the hash of Sysop,
  // and it returns in later tests because Post writes to Sysop by default.
  EXPECT_EQ(Index(), (std::vector<IndexRecord>{{256, 1, 8063584}}));

  EXPECT_EQ(b->GetMsgNumber(), 1);
  // A second object reads the message back, so the values come from the files and not from what b
  // still holds.
  auto r = Open();
  r->SeekFrom(1);
  r->ReadHeader();
  EXPECT_EQ(r->GetSubject(), "Betreff");
  EXPECT_EQ(r->GetDateText(), "03-07-96");
  EXPECT_EQ(r->GetTimeText(), "14:30:00");
  EXPECT_TRUE(r->GetPrivateFlag());
  EXPECT_TRUE(r->GetEchoedFlag());
  r->RewindText();
  EXPECT_EQ(r->NextTextLine(79), "Hallo");
}

// A name field has 36 bytes but keeps 34 characters, the subject field has 72 and keeps 71. The 36
// t's fill their field exactly and are still cut.
TEST_F(SquishWrite, NamesAndSubjectAreCutToTheirFields) {
  auto b = Create();
  b->StartNewMessage();
  b->PutFromName(std::string(40, 'f'));
  b->PutToName(std::string(36, 't'));
  b->PutSubject(std::string(80, 's'));
  b->PutEcho(false);
  ASSERT_EQ(b->SaveMessage(), 0);
  auto r = Open();
  r->SeekFrom(1);
  r->ReadHeader();
  EXPECT_EQ(r->GetFromName(), std::string(34, 'f'));
  EXPECT_EQ(r->GetToName(), std::string(34, 't'));
  EXPECT_EQ(r->GetSubject(), std::string(71, 's'));
  EXPECT_FALSE(r->GetEchoedFlag());
  // The hash is taken over the cut name. Hashing all 36 characters would leave an index entry that
  // does not match the name a reader gets from the header.
  EXPECT_EQ(Index()[0].Hash, squish::NameHash(std::string(34, 't')));
}

// A save behind an existing message touches three places: the new frame's Prev, the Next of the
// frame before it and the last frame in the base header.
TEST_F(SquishWrite, SavesLinkFramesBothWays) {
  auto b = Create();
  for (const char* text : {"eins", "zwei", "drei"}) ASSERT_EQ(Post(*b, text), 0);
  std::vector<uint8_t> sqd = Sqd();
  std::vector<uint32_t> chain = WalkChain(sqd, GetU32At(sqd, BeginFrameAt));
  ASSERT_EQ(chain.size(), 3u);
  EXPECT_EQ(GetU32At(sqd, LastFrameAt), chain[2]);
  EXPECT_EQ(ReadFrame(sqd, chain[0]).Prev, 0u);
  EXPECT_EQ(ReadFrame(sqd, chain[1]).Prev, chain[0]);
  EXPECT_EQ(ReadFrame(sqd, chain[2]).Prev, chain[1]);
  std::vector<IndexRecord> index = Index();
  ASSERT_EQ(index.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(index[i].Offset, chain[i]);
    EXPECT_EQ(index[i].Umsgid, i + 1);
  }
  // Saves into a base without free frames leave no gap, so the recorded end is also the file size.
  EXPECT_EQ(GetU32At(sqd, EndFrameAt), sqd.size());
}

// A text of 100 characters and its zero byte need 339 bytes after the
// frame header.
TEST_F(SquishWrite, BestFitAmongFreeFrames) {
  // A free frame must be longer than the need, and the shortest such frame wins. With 450, 400 and
  // 500 the 400 is taken, and its two neighbours must then be linked to each other.
  const struct {
    std::vector<uint32_t> lengths;
    int taken;  // index into lengths, -1: appended
    std::vector<int> chainAfter;
  } cases[] = {
      {{339}, -1, {0}},  // exactly the need: not taken
      {{340}, 0, {}},
      {{500, 400}, 1, {0}},
      {{400, 500, 400}, 0, {1, 2}},  // first of equal lengths
      {{450, 400, 500}, 1, {0, 2}},  // from the middle of the chain
      {{338, 100}, -1, {0, 1}},
  };
  for (const auto& c : cases) {
    std::vector<uint32_t> offsets = BaseWithFreeFrames(c.lengths);
    // Read before the save, since an appended frame has to start exactly at the old end.
    uint32_t end = GetU32At(Sqd(), EndFrameAt);
    uint32_t firstMessage = GetU32At(Sqd(), BeginFrameAt);
    auto b = Open();
    ASSERT_EQ(Post(*b, std::string(100, 'x')), 0);
    std::vector<uint8_t> sqd = Sqd();
    uint32_t at = Index().back().Offset;
    std::string label = "case with " + std::to_string(c.lengths.size()) + " frames, first " +
                        std::to_string(c.lengths[0]);
    if (c.taken < 0) {
      EXPECT_EQ(at, end) << label;
      EXPECT_EQ(ReadFrame(sqd, at).FrameLength, 339u) << label;
      EXPECT_EQ(GetU32At(sqd, EndFrameAt), end + 28 + 339) << label;
    } else {
      EXPECT_EQ(at, offsets[static_cast<size_t>(c.taken)]) << label;
      // A reused frame keeps its whole length: a text needing 339 bytes in a frame of 400 leaves
      // FrameLength at 400 and sets MsgLength to 339. The rest is not split off as a new free
      // frame.
      EXPECT_EQ(ReadFrame(sqd, at).FrameLength, c.lengths[static_cast<size_t>(c.taken)]) << label;
      EXPECT_EQ(GetU32At(sqd, EndFrameAt), end) << label;
    }
    Frame placed = ReadFrame(sqd, at);
    EXPECT_EQ(placed.MsgLength, 339u) << label;
    EXPECT_EQ(placed.Type, 0) << label;
    EXPECT_EQ(placed.Prev, firstMessage) << label;
    EXPECT_EQ(ReadFrame(sqd, firstMessage).Next, at) << label;

    std::vector<uint32_t> expected;
    for (int i : c.chainAfter) expected.push_back(offsets[static_cast<size_t>(i)]);
    std::vector<uint32_t> chain = WalkChain(sqd, GetU32At(sqd, FreeFrameAt));
    EXPECT_EQ(chain, expected) << label;
    // Taking the sole free frame has to clear both ends of the free chain, not just its start.
    EXPECT_EQ(GetU32At(sqd, LastFreeFrameAt), expected.empty() ? 0 : expected.back()) << label;
    for (size_t i = 0; i < chain.size(); ++i) {
      EXPECT_EQ(ReadFrame(sqd, chain[i]).Prev, i == 0 ? 0 : chain[i - 1]) << label;
    }
    // Closed before the next case writes new files under the same path.
    b->CloseBase();
  }
}

TEST_F(SquishWrite, DeletingTheOnlyMessage) {
  auto b = Create();
  ASSERT_EQ(Post(*b, "weg"), 0);
  b->SeekFrom(1);
  EXPECT_EQ(b->DeleteMessage(), 0);
  std::vector<uint8_t> sqd = Sqd();
  EXPECT_EQ(GetU32At(sqd, BeginFrameAt), 0u);
  EXPECT_EQ(GetU32At(sqd, LastFrameAt), 0u);
  EXPECT_EQ(GetU32At(sqd, NumMsgAt), 0u);
  EXPECT_EQ(GetU32At(sqd, FreeFrameAt), 256u);
  EXPECT_EQ(GetU32At(sqd, LastFreeFrameAt), 256u);
  // The frame stays where it was and changes its type from 0 to 1; its links now belong to the
  // free chain, where it stands alone.
  Frame f = ReadFrame(sqd, 256);
  EXPECT_EQ(f.Type, 1);
  EXPECT_EQ(f.Next, 0u);
  EXPECT_EQ(f.Prev, 0u);
  EXPECT_TRUE(Index().empty());
  EXPECT_EQ(ReadWholeFile(base + ".sqi").size(), 0u);
  // Still 1 with no message left: the highest number does not fall back when its message is
  // deleted.
  EXPECT_EQ(b->GetHighMsgNumber(), 1);
}

TEST_F(SquishWrite, DeletingTheMiddleOfThreeAndThenTheFirst) {
  auto b = Create();
  for (const char* text : {"eins", "zwei", "drei"}) ASSERT_EQ(Post(*b, text), 0);
  std::vector<uint32_t> frames = WalkChain(Sqd(), 256);
  auto d = Open();  // a fresh object, as the reader deletes
  d->SeekFrom(2);
  EXPECT_EQ(d->DeleteMessage(), 0);
  std::vector<uint8_t> sqd = Sqd();
  EXPECT_EQ(ReadFrame(sqd, frames[0]).Next, frames[2]);
  EXPECT_EQ(ReadFrame(sqd, frames[2]).Prev, frames[0]);
  // The index closes the gap, but the ids stay: message 3 keeps its number and does not become 2.
  EXPECT_EQ(Index(), (std::vector<IndexRecord>{{frames[0], 1, 8063584}, {frames[2], 3, 8063584}}));
  EXPECT_EQ(GetU32At(sqd, NumMsgAt), 2u);
  // This header field holds the number of messages, 2, whereas GetHighMsgNumber reports the number
  // 3.
  EXPECT_EQ(GetU32At(sqd, HighMsgAt), 2u);
  EXPECT_EQ(d->GetHighMsgNumber(), 3);
  EXPECT_EQ(WalkChain(sqd, GetU32At(sqd, FreeFrameAt)), (std::vector<uint32_t>{frames[1]}));

  d->SeekFrom(1);
  EXPECT_EQ(d->DeleteMessage(), 0);
  sqd = Sqd();
  EXPECT_EQ(GetU32At(sqd, BeginFrameAt), frames[2]);
  EXPECT_EQ(ReadFrame(sqd, frames[2]).Prev, 0u);
  // A freed frame goes to the end of the free chain, so the chain shows the order of the deletes
  // and not the order in the file.
  EXPECT_EQ(WalkChain(sqd, GetU32At(sqd, FreeFrameAt)),
            (std::vector<uint32_t>{frames[1], frames[0]}));
  EXPECT_EQ(ReadFrame(sqd, frames[0]).Prev, frames[1]);
  EXPECT_EQ(GetU32At(sqd, LastFreeFrameAt), frames[0]);

  // A shorter text fits into a freed frame; its id still continues.
  ASSERT_EQ(Post(*d, "kur"), 0);
  // Both freed frames hold 238 + 4 + 1 = 243 bytes and "kur" needs 242, so the first in the chain
  // is taken. Another four-letter text would need 243 and be appended. The index stays in the
  // order of ids, although this offset is lower than that of message 3.
  EXPECT_EQ(Index().back(), (IndexRecord{frames[1], 4, 8063584}));
  EXPECT_EQ(WalkChain(Sqd(), GetU32At(Sqd(), FreeFrameAt)), (std::vector<uint32_t>{frames[0]}));
  EXPECT_EQ(ReadFrame(Sqd(), frames[0]).Prev, 0u);
  auto r = Open();
  r->SeekFrom(4);
  r->ReadHeader();
  r->RewindText();
  EXPECT_EQ(r->NextTextLine(79), "kur");
}

// Deleting with no message under the cursor returns 0 like a success, so the test has to compare
// the bytes to see that nothing happened.
TEST_F(SquishWrite, DeleteNeedsAFoundMessage) {
  auto b = Create();
  ASSERT_EQ(Post(*b, "bleibt"), 0);
  std::vector<uint8_t> before = Sqd();
  auto d = Open();
  d->SeekFrom(2);
  EXPECT_EQ(d->DeleteMessage(), 0);
  EXPECT_EQ(Sqd(), before);
  EXPECT_EQ(Ids(), (std::vector<uint32_t>{1}));
}

TEST_F(SquishWrite, PurgingToMaxMsg) {
  // A save that brings the base above maxMsg removes the oldest messages behind the first skipMsg.
  // With 10, 2 and 12 posts, messages 1 and 2 are spared and 3 and 4 go, which leaves ten.
  const struct {
    uint16_t maxMsg;
    uint32_t skipMsg;
    int posts;
    std::vector<uint32_t> ids;
  } cases[] = {
      {10, 2, 11, {1, 2, 4, 5, 6, 7, 8, 9, 10, 11}},
      {10, 2, 12, {1, 2, 5, 6, 7, 8, 9, 10, 11, 12}},
      {2, 2, 5, {1, 2, 3, 4, 5}},  // SkipMsg not below MaxMsg: never purged
      {3, 0, 5, {3, 4, 5}},
      {0, 0, 4, {1, 2, 3, 4}},
  };
  for (const auto& c : cases) {
    // Each case needs a directory of its own, because CreateBase keeps a base that already exists.
    TestDir own;
    base = own.File("area");
    auto b = Create(c.maxMsg);
    b->LockBase();
    b->UnlockBase();
    std::vector<uint8_t> sqd = Sqd();
    // CreateBase takes no skip count, so it is patched into the file while b is open. The saves
    // below must take it from disk for the expected ids to come out.
    PutU32At(sqd, SkipMsgAt, c.skipMsg);
    WriteWholeFile(base + ".sqd", sqd);
    for (int i = 0; i < c.posts; ++i) ASSERT_EQ(Post(*b, "Nachricht " + std::to_string(i)), 0);
    EXPECT_EQ(Ids(), c.ids) << c.maxMsg << "/" << c.skipMsg;
    EXPECT_EQ(GetU32At(Sqd(), NumMsgAt), c.ids.size());
    // The message number is the id and not the position: with a limit of 3 and five posts it is 5,
    // although three messages remain.
    EXPECT_EQ(b->GetMsgNumber(), c.posts) << "stands on the new message";
    std::vector<uint8_t> after = Sqd();
    EXPECT_EQ(WalkChain(after, GetU32At(after, BeginFrameAt)).size(), c.ids.size());
    b->CloseBase();
  }
}

TEST_F(SquishWrite, RewriteHeaderStoresAttributesAndTheIndexHash) {
  Builder f;
  f.AddMessage(Message{});
  Message second;
  second.Attributes = 0x00200000;  // a bit of another program
  uint32_t at = f.AddMessage(second);
  f.Write(base);
  auto b = Open();
  b->SeekFrom(2);
  b->ReadHeader();
  b->PutReceivedFlag(true);
  b->PutCrashFlag(true);
  // Meanwhile a tosser appends behind this frame.
  std::vector<uint8_t> sqd = Sqd();
  // b has already read this frame. Writing its older copy back would undo the new Next; 9999 is
  // just a mark to recognize and leads to no frame.
  Frame moved = ReadFrame(sqd, at);
  moved.Next = 9999;
  WriteFrame(sqd, at, moved);
  WriteWholeFile(base + ".sqd", sqd);
  b->RewriteHeader();
  sqd = Sqd();
  // Received is 4 and Crash is 2, added to the foreign bit, which must survive.
  EXPECT_EQ(GetU32At(sqd, at + 28), 0x00200006u);
  EXPECT_EQ(ReadFrame(sqd, at).Next, 9999u) << "the frame header on disk is left alone";
  // A received message has hash 0 in the index, so a search for personal mail passes it by.
  // Clearing the flag further down brings the hash of the name back.
  EXPECT_EQ(Index()[1].Hash, 0u);
  EXPECT_EQ(Index()[0].Hash, 8063584u);

  b->SeekFrom(2);
  b->ReadHeader();
  b->PutReceivedFlag(false);
  b->RewriteHeader();
  EXPECT_EQ(GetU32At(Sqd(), at + 28), 0x00200002u);
  EXPECT_EQ(Index()[1].Hash, 8063584u);
}

TEST_F(SquishWrite, ChangesUnderOneLockReachTheFilesAtUnlock) {
  auto b = Create();
  ASSERT_EQ(Post(*b, "vorher"), 0);
  ASSERT_TRUE(b->LockBase());
  ASSERT_EQ(Post(*b, "zwei"), 0);
  ASSERT_EQ(Post(*b, "drei"), 0);
  EXPECT_EQ(Ids(), (std::vector<uint32_t>{1})) << "index on disk not yet written";
  // Seeking under the lock keeps the messages saved in this lock period.
  std::vector<int32_t> seen;
  for (b->SeekFrom(0); b->Found(); b->SeekNext()) seen.push_back(b->GetMsgNumber());
  EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 3}));
  // Message 2 was saved under this same lock and is not yet in the index on disk, so the delete
  // has to work on the entries in memory.
  b->SeekFrom(2);
  EXPECT_EQ(b->DeleteMessage(), 0);
  b->UnlockBase();
  EXPECT_EQ(Ids(), (std::vector<uint32_t>{1, 3}));
  EXPECT_EQ(GetU32At(Sqd(), NumMsgAt), 2u);
  // The next id is 4 though two messages remain; a deleted message does not give its id back.
  EXPECT_EQ(GetU32At(Sqd(), NextUidAt), 4u);
}

TEST_F(SquishWrite, NewIdsNeverRepeatOneInUse) {
  // The base holds id 7. A stored next id above it is used as it stands, so 50 gives 50; 0, 5 and
  // 7 would fall on or below an id in use and give 7 + 1 = 8.
  const struct {
    uint32_t nextUid;
    uint32_t expected;
  } cases[] = {{50, 50}, {0, 8}, {5, 8}, {7, 8}};
  for (const auto& c : cases) {
    Builder f;
    Message m;
    m.Umsgid = 7;
    f.AddMessage(m);
    PutU32At(f.Sqd, NextUidAt, c.nextUid);
    f.Write(base);
    auto b = Open();
    ASSERT_EQ(Post(*b, "neu"), 0);
    EXPECT_EQ(Ids(), (std::vector<uint32_t>{7, c.expected})) << c.nextUid;
    EXPECT_EQ(GetU32At(Sqd(), NextUidAt), c.expected + 1);
  }
}

TEST_F(SquishWrite, LongTextIsStoredWhole) {
  auto b = Create();
  std::string text;
  for (int i = 0; text.size() < 200 * 1024; ++i)
    text += "Zeile " + std::to_string(i) + " mit etwas Text\r";
  ASSERT_EQ(Post(*b, text), 0);
  // The text ends in a CR and gets no second one, so just the zero byte is added.
  EXPECT_EQ(ReadFrame(Sqd(), 256).MsgLength, 238 + text.size() + 1);
  auto r = Open();
  r->SeekFrom(1);
  r->ReadHeader();
  r->RewindText();
  std::string back;
  while (!r->TextEnded()) back += r->NextTextLine(200) + "\r";
  // The extra CR comes from the loop: behind the last CR the reader still returns one empty line.
  // The width of 200 is above the length of these lines, so none is wrapped.
  EXPECT_EQ(back, text + "\r");
}

// A message composed as the editor does it, with its PID line first and
// kludges handed over apart: the frame holds them in its control area as
// hpt writes them, and reading gives them back first.
TEST_F(SquishWrite, KludgesLieInTheControlArea) {
  auto b = Create();
  b->StartNewMessage();
  b->PutToName("Sysop");
  b->PutDateText("03-07-96");
  b->PutTimeText("14:30");
  b->AppendLine("\x01PID: Varnel 0.35");
  b->AppendKludge("\x01MSGID: 2:240/5 1a2b3c4d");
  // The literal is split because C is a hex digit and would otherwise be read as part of the
  // escape before it.
  b->AppendKludge(
      "\x01"
      "CHRS: CP850 2");
  b->AppendLine("Hallo");
  b->AppendLine("--- Varnel");
  ASSERT_EQ(b->SaveMessage(), 0);
  b->CloseBase();

  // In the control area the kludges follow each other without CR or zero byte; the 0x01 at the
  // start of each one is what separates them.
  const std::string control =
      "\x01PID: Varnel 0.35\x01MSGID: 2:240/5 1a2b3c4d\x01"
      "CHRS: CP850 2";
  const std::string text("Hallo\r--- Varnel\r\0", 18);
  const std::vector<uint8_t> sqd = Sqd();
  const Frame f = ReadFrame(sqd, 256);
  EXPECT_EQ(f.ControlLength, control.size());
  // MsgLength covers the message header, the control area and the text, but not the frame header.
  EXPECT_EQ(f.MsgLength, 238 + control.size() + text.size());
  EXPECT_EQ(sqd.size(), 256 + 28 + f.MsgLength);
  const size_t at = 256 + 28 + 238;
  EXPECT_EQ(std::string(sqd.begin() + at, sqd.begin() + at + control.size()), control);
  EXPECT_EQ(std::string(sqd.begin() + at + control.size(), sqd.end()), text);

  auto r = Open();
  r->SeekFrom(1);
  r->ReadHeader();
  EXPECT_EQ(TextLines(*r, 79),
            (std::vector<std::string>{"\x01PID: Varnel 0.35", "\x01MSGID: 2:240/5 1a2b3c4d",
                                      "\x01"
                                      "CHRS: CP850 2",
                                      "Hallo", "--- Varnel", ""}));
}

}  // namespace

namespace {

std::vector<int32_t> Numbers(TSquishMsgBase& b) {
  std::vector<int32_t> numbers;
  // The bound ends a walk that would go round in circles, so the comparison fails instead of the
  // test hanging.
  for (b.SeekFrom(1); b.Found() && numbers.size() < 100; b.SeekNext()) {
    numbers.push_back(b.GetMsgNumber());
  }
  return numbers;
}

}  // namespace

// A reader that keeps the base open sees at every walk what another
// program changed in the index meanwhile, also when the index keeps its
// length, and after its own changes under its lock.
TEST_F(SquishWrite, EveryWalkSeesTheIndexAsTheFilesHoldItNow) {
  auto tosser = Create();
  for (int i = 0; i < 3; ++i) ASSERT_EQ(Post(*tosser, "Text"), 0);
  auto reader = Open();
  EXPECT_EQ(Numbers(*reader), (std::vector<int32_t>{1, 2, 3}));

  tosser->SeekFrom(2);
  ASSERT_EQ(tosser->DeleteMessage(), 0);
  // One entry gone and one added leave three records, so the file size alone cannot tell the
  // reader that the index changed.
  ASSERT_EQ(Post(*tosser, "Text"), 0);
  EXPECT_EQ(Numbers(*reader), (std::vector<int32_t>{1, 3, 4})) << "the same length, other entries";

  tosser->SeekFrom(1);
  tosser->ReadHeader();
  tosser->PutReceivedFlag(true);
  tosser->RewriteHeader();
  // Message 1 now has hash 0. A reader working from its old index would still stop there instead
  // of at 3.
  reader->FindPersonalFirst("Sysop", "Sysop");
  ASSERT_TRUE(reader->PersonalFound());
  EXPECT_EQ(reader->GetMsgNumber(), 3) << "a hash changed in place";

  reader->SeekFrom(3);
  ASSERT_EQ(reader->DeleteMessage(), 0);
  EXPECT_EQ(Numbers(*reader), (std::vector<int32_t>{1, 4}));
  EXPECT_EQ(Numbers(*tosser), (std::vector<int32_t>{1, 4}));
}

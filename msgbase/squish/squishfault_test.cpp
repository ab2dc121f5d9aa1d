// The base under trouble: a lock held by another process, I/O errors in the
// middle of saving and deleting, damaged chains, and random byte damage.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "msgbase/core/byteflip.h"
#include "msgbase/core/faultloop.h"
#include "msgbase/core/locktesting.h"
#include "msgbase/core/msgbuilder.h"
#include "msgbase/core/testdir.h"
#include "msgbase/squish/squishexercise.h"
#include "msgbase/squish/squishfixture.h"
#include "msgbase/squish/squishmsgbase.h"

using namespace squishtest;

namespace {

// Gives each test its own directory and the helpers that build, open and read back a small base.
// The members are public because FaultScene and SaveUnderFaults, which stand outside the class,
// use them. The field dir must stay before base, whose initializer calls it.
class SquishFault : public ::testing::Test {
 public:
  TestDir dir;
  std::string base = dir.File("area");

  std::unique_ptr<TSquishMsgBase> Open(const std::string& path) {
    auto b = std::make_unique<TSquishMsgBase>();
    b->AssignPath(path);
    EXPECT_EQ(b->OpenBase(), 0);
    return b;
  }

  // Closes the text with a line end and posts it through the global function. The leading :: is
  // needed, since a plain Post would find this member, which hides the global one.
  static uint16_t Post(TSquishMsgBase& b, const std::string& text) {
    return ::Post(b, TestMessage{.To = "Sysop", .Subject = "Betreff", .Text = text + "\r"});
  }

  // The first line of every message, in index order.
  std::vector<std::string> Texts(const std::string& path) {
    std::vector<std::string> texts;
    auto b = Open(path);
    // The cap of 1000 ends the walk even if the index never runs out, so such a base fails the
    // comparison of texts instead of hanging the test.
    for (b->SeekFrom(0); b->Found() && texts.size() < 1000; b->SeekNext()) {
      b->ReadHeader();
      b->RewindText();
      texts.push_back(b->NextTextLine(200));
    }
    return texts;
  }

  // Three messages, the middle one deleted so that a free frame of
  // `freeLength` bytes lies between them.
  static Builder GoodBase(uint32_t freeLength) {
    Builder f;
    for (const char* text : {"eins\r", "zwei\r", "drei\r"}) {
      Message m;
      m.Text = text;
      f.AddMessage(m);
    }
    // The frame is appended behind the third message. Each message takes 28 bytes of frame header
    // and 244 of data (238 + 5 + 1), so the messages lie at 256, 528 and 800 and the free frame at
    // 1072.
    f.AddFreeFrame(freeLength);
    return f;
  }
};

TEST_F(SquishFault, LockHeldElsewhereMeansNothingIsWritten) {
  GoodBase(400).Write(base);
  const std::vector<uint8_t> sqd = ReadWholeFile(base + ".sqd");
  const std::vector<uint8_t> sqi = ReadWholeFile(base + ".sqi");
  {
    // A tosser holds byte 0 of the data file with a classic POSIX lock.
    CountingPump pump;
    ForeignLock holder(base + ".sqd", 0);
    ASSERT_TRUE(holder.Held());
    auto b = Open(base);
    EXPECT_EQ(Post(*b, "neu"), SquishErrLocked);
    // The counts are read straight after the first refused save, before the delete and the header
    // rewrite below can wait for the lock again.
    EXPECT_EQ(pump.calls, 150) << "every try waited";
    EXPECT_EQ(pump.total_ms, 150 * 100);
    b->SeekFrom(1);
    EXPECT_EQ(b->DeleteMessage(), SquishErrLocked);
    b->SeekFrom(1);
    // The result of RewriteHeader is not looked at; that the flag stayed off the disk shows in the
    // byte comparison further down.
    b->ReadHeader();
    b->PutReceivedFlag(true);
    b->RewriteHeader();
    EXPECT_FALSE(b->LockBase());
    EXPECT_TRUE(b->UnlockBase());
    EXPECT_EQ(ReadWholeFile(base + ".sqd"), sqd);
    EXPECT_EQ(ReadWholeFile(base + ".sqi"), sqi);
  }
  auto b = Open(base);
  EXPECT_EQ(Post(*b, "jetzt"), 0);
  EXPECT_EQ(Texts(base), (std::vector<std::string>{"eins", "zwei", "drei", "jetzt"}));
}

// A good base with a free frame of FreeLength bytes, opened.
template <uint32_t FreeLength>
struct FaultScene {
  // The files must be written before OpenBase. Members are destroyed in reverse order, so base
  // goes while its directory in own still exists.
  FaultScene() {
    SquishFault::GoodBase(FreeLength).Write(path);
    base.AssignPath(path);
    EXPECT_EQ(base.OpenBase(), 0);
  }
  TestDir own;
  std::string path = own.File("area");
  TSquishMsgBase base;
  uint16_t result = 0;
};

// Every operation of a save made to fail in turn, once or from then on:
// the result is an error code or success, never a lie, and the base always
// opens and reads with its old messages intact.
template <uint32_t FreeLength>
void SaveUnderFaults(SquishFault& t, bool persistent) {
  using Scene = FaultScene<FreeLength>;
  ForEachFault<Scene>(
      FaultPlan{.Error = 29, .Persistent = persistent},
      [](Scene& s) { s.result = SquishFault::Post(s.base, "neu"); },
      [&](Scene& s, const FaultStep& step) {
        // Close first, so that Texts opens the base anew and judges what reached the files, not
        // what this object holds in memory.
        s.base.CloseBase();
        std::string label = "operation " + std::to_string(step.N) + (persistent ? " on" : " once") +
                            ", free frame " + std::to_string(FreeLength);
        if (step.Clean()) {
          EXPECT_EQ(s.result, 0) << label;
        }
        std::vector<std::string> texts = t.Texts(s.path);
        // Must be an ASSERT: the next check forms begin() + 3, which is past the end of a shorter
        // list.
        ASSERT_GE(texts.size(), 3u) << label;
        EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 3),
                  (std::vector<std::string>{"eins", "zwei", "drei"}))
            << label;
        if (s.result == 0) {
          EXPECT_EQ(texts, (std::vector<std::string>{"eins", "zwei", "drei", "neu"})) << label;
        } else {
          // An error code does not mean that nothing was stored. The fault may strike when the
          // message is already in place, so three and four messages both pass, but a fourth has to
          // read as the new one.
          EXPECT_LE(texts.size(), 4u) << label;
          if (texts.size() == 4) {
            EXPECT_EQ(texts[3], "neu") << label;
          }
        }
        // The base takes further changes.
        auto b = t.Open(s.path);
        ASSERT_EQ(SquishFault::Post(*b, "danach"), 0) << label;
        b->SeekFrom(1);
        ASSERT_EQ(b->DeleteMessage(), 0) << label;
        b->CloseBase();
        texts = t.Texts(s.path);
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.front(), "zwei") << label;
        EXPECT_EQ(texts.back(), "danach") << label;
      });
}

TEST_F(SquishFault, IoErrorDuringSaveLeavesAUsableBase) {
  for (bool persistent : {false, true}) {
    // The text "neu" with line end and zero byte needs 238 + 5 = 243 bytes, so a free frame of 400
    // can take it and one of 10 cannot. The two sizes thus drive both ways a save can find its
    // place.
    SaveUnderFaults<400>(*this, persistent);  // reusing a free frame
    SaveUnderFaults<10>(*this, persistent);   // appending
  }
}

TEST_F(SquishFault, IoErrorDuringDeleteLeavesAUsableBase) {
  struct Scene : FaultScene<400> {
    // Seeking belongs to the setup, so that the operation under fault is DeleteMessage alone.
    Scene() { base.SeekFrom(2); }
  };
  ForEachFault<Scene>(
      FaultPlan{.Error = 29}, [](Scene& s) { s.result = s.base.DeleteMessage(); },
      [&](Scene& s, const FaultStep& step) {
        s.base.CloseBase();
        std::string label = "operation " + std::to_string(step.N);
        std::vector<std::string> texts = Texts(s.path);
        const std::vector<std::string> after{"eins", "drei"}, before{"eins", "zwei", "drei"};
        // Success must mean that the message is gone. On an error the old and the new state both
        // pass, but no mixture, such as a lost neighbour.
        if (s.result == 0) {
          EXPECT_EQ(texts, after) << label;
        } else {
          EXPECT_TRUE(texts == after || texts == before) << label;
        }
        if (step.Clean()) {
          EXPECT_EQ(s.result, 0);
        }
        auto b = Open(s.path);
        ASSERT_EQ(Post(*b, "danach"), 0) << label;
        b->CloseBase();
        EXPECT_EQ(Texts(s.path).back(), "danach") << label;
      });
}

// Chains that point where they must not: the change is refused with an
// error code and nothing is written.
TEST_F(SquishFault, DamagedChainsRefuseChanges) {
  enum class Op { Save, DeleteFirst, DeleteSecond };
  const struct {
    const char* what;
    Op op;
    void (*damage)(Builder&);
  } cases[] = {
      {"last frame inside the base header", Op::Save,
       [](Builder& f) { f.SetBase32(LastFrameAt, 100); }},
      {"last frame beyond the file", Op::Save,
       [](Builder& f) { f.SetBase32(LastFrameAt, 0x7FFFFF00); }},
      {"last frame is a free frame", Op::Save,
       [](Builder& f) { f.SetBase32(LastFrameAt, f.Base32(FreeFrameAt)); }},
      {"end of frames inside the base header, no message frame", Op::Save,
       [](Builder& f) {
         // The chain fields are cleared as well, so neither a free frame nor a last message frame
         // offers a place. What remains is the claimed end at 10, inside the 256-byte base header.
         f.SetBase32(EndFrameAt, 10);
         f.SetBase32(FreeFrameAt, 0);
         f.SetBase32(BeginFrameAt, 0);
         f.SetBase32(LastFrameAt, 0);
       }},
      {"index entry at offset 0", Op::DeleteFirst, [](Builder& f) { PutU32At(f.Sqi, 0, 0); }},
      {"index entry beyond the file", Op::DeleteFirst,
       [](Builder& f) { PutU32At(f.Sqi, 0, 0x10000000); }},
      {"index entry on a free frame", Op::DeleteFirst,
       [](Builder& f) { PutU32At(f.Sqi, 0, f.Base32(FreeFrameAt)); }},
      {"next message frame beyond the file", Op::DeleteFirst,
       [](Builder& f) {
         // Taking a frame out of a doubly linked chain changes its neighbours too. Here the frame
         // itself is sound and only its forward link leads out of the file.
         uint32_t first = GetU32At(f.Sqi, 0);
         Frame fr = ReadFrame(f.Sqd, first);
         fr.Next = 0x10000000;
         WriteFrame(f.Sqd, first, fr);
       }},
      {"previous message frame is free", Op::DeleteSecond,
       [](Builder& f) {
         // Index records are 12 bytes long, so offset 12 holds the frame offset of the second
         // message.
         uint32_t second = GetU32At(f.Sqi, 12);
         Frame fr = ReadFrame(f.Sqd, second);
         fr.Prev = f.Base32(FreeFrameAt);
         WriteFrame(f.Sqd, second, fr);
       }},
  };
  for (const auto& c : cases) {
    Builder f = GoodBase(100);
    c.damage(f);
    f.Write(base);
    const std::vector<uint8_t> sqd = ReadWholeFile(base + ".sqd");
    const std::vector<uint8_t> sqi = ReadWholeFile(base + ".sqi");
    auto b = Open(base);
    uint16_t result = 0;
    if (c.op == Op::Save) {
      // 300 characters plus the 238-byte message header cannot fit the free frame of 100 bytes, so
      // the save has to append and meets the damaged end or tail.
      result = Post(*b, std::string(300, 'x'));
    } else {
      b->SeekFrom(c.op == Op::DeleteFirst ? 1 : 2);
      result = b->DeleteMessage();
    }
    EXPECT_EQ(result, SquishErrDamagedFrame) << c.what;
    EXPECT_EQ(ReadWholeFile(base + ".sqd"), sqd) << c.what;
    EXPECT_EQ(ReadWholeFile(base + ".sqi"), sqi) << c.what;
  }
}

TEST_F(SquishFault, DeletingAfterABrokenFreeChainStartsANewOne) {
  Builder f = GoodBase(100);
  f.SetBase32(LastFreeFrameAt, GetU32At(f.Sqi, 12));  // the tail names a message frame
  f.Write(base);
  uint32_t first = GetU32At(f.Sqi, 0);
  auto b = Open(base);
  b->SeekFrom(1);
  EXPECT_EQ(b->DeleteMessage(), 0);
  std::vector<uint8_t> sqd = ReadWholeFile(base + ".sqd");
  // The broken chain is dropped, not repaired: the head moves from the old free frame at 1072 to
  // the deleted one at 256, which is head and tail at once and so has no predecessor.
  EXPECT_EQ(GetU32At(sqd, FreeFrameAt), first);
  EXPECT_EQ(GetU32At(sqd, LastFreeFrameAt), first);
  EXPECT_EQ(ReadFrame(sqd, first).Prev, 0u);
  EXPECT_EQ(ReadFrame(sqd, GetU32At(f.Sqi, 12)).Type, 0) << "the message frame is left alone";
  EXPECT_EQ(Texts(base), (std::vector<std::string>{"zwei", "drei"}));
}

// Appends go behind the last message frame and the real end of the file,
// whatever the header claims.
TEST_F(SquishFault, DamagedEndOfFramesNeitherOverwritesNorGrowsTheFile) {
  const struct {
    const char* what;
    uint32_t endFrame;  // 0: inside the last message frame
  } cases[] = {{"far beyond the file", 0x70000000}, {"inside the last message", 0}};
  for (const auto& c : cases) {
    Builder f;
    f.AddMessage(Message{});
    uint32_t second = f.AddMessage(Message{});
    size_t size = f.Sqd.size();
    // The value second + 40 lies 12 bytes behind the 28-byte frame header of the last message, so
    // an append that believed it would overwrite that message.
    f.SetBase32(EndFrameAt, c.endFrame != 0 ? c.endFrame : second + 40);
    f.Write(base);
    auto b = Open(base);
    ASSERT_EQ(Post(*b, "neu"), 0) << c.what;
    // Two default messages of 272 bytes behind the 256-byte header make size 800. The new frame
    // has to start there and takes 28 + 238 + 5 = 271 bytes, so the file ends at 1071.
    EXPECT_EQ(b->IndexInMemory().back().FrameOffset, size) << c.what;
    EXPECT_EQ(ReadWholeFile(base + ".sqd").size(), size + 28 + 238 + 5) << c.what;
    EXPECT_EQ(Texts(base), (std::vector<std::string>{"Text", "Text", "neu"})) << c.what;
  }
}

// Free chains that loop, lead into message frames or claim more than the
// base holds: such frames are never handed out, and saving still works.
TEST_F(SquishFault, DamagedFreeChainsAreNotReused) {
  const struct {
    const char* what;
    void (*damage)(Builder&, uint32_t, uint32_t);
  } cases[] = {
      {"loop",
       [](Builder& f, uint32_t a, uint32_t b) {
         Frame fb = ReadFrame(f.Sqd, b);
         fb.Next = a;
         WriteFrame(f.Sqd, b, fb);
       }},
      {"into a message frame",
       [](Builder& f, uint32_t a, uint32_t) {
         Frame fa = ReadFrame(f.Sqd, a);
         fa.Next = GetU32At(f.Sqi, 0);
         WriteFrame(f.Sqd, a, fa);
       }},
      {"head is a message frame",
       [](Builder& f, uint32_t, uint32_t) { f.SetBase32(FreeFrameAt, GetU32At(f.Sqi, 0)); }},
      {"frame longer than the base",
       [](Builder& f, uint32_t a, uint32_t) {
         Frame fa = ReadFrame(f.Sqd, a);
         // 0x00F00000 is 15728640 bytes, while the whole file here has 2584.
         fa.FrameLength = 0x00F00000;
         WriteFrame(f.Sqd, a, fa);
       }},
  };
  for (const auto& c : cases) {
    Builder f;
    f.AddMessage(Message{});
    uint32_t a = f.AddFreeFrame(1000);
    uint32_t b = f.AddFreeFrame(1000);
    c.damage(f, a, b);
    f.Write(base);
    auto m = Open(base);
    std::vector<uint32_t> placed;
    // Four saves against two free frames: a loop that was followed would hand out some frame a
    // second time.
    for (int i = 0; i < 4; ++i) {
      ASSERT_EQ(Post(*m, "Nachricht " + std::to_string(i)), 0) << c.what;
      placed.push_back(m->IndexInMemory().back().FrameOffset);
    }
    // Sorted, so that adjacent_find sees two messages placed at the same offset. The count after
    // it rules out the frame of the first message.
    std::sort(placed.begin(), placed.end());
    EXPECT_EQ(std::adjacent_find(placed.begin(), placed.end()), placed.end()) << c.what;
    EXPECT_EQ(std::count(placed.begin(), placed.end(), GetU32At(f.Sqi, 0)), 0) << c.what;
    std::vector<std::string> texts = Texts(base);
    EXPECT_EQ(texts, (std::vector<std::string>{"Text", "Nachricht 0", "Nachricht 1", "Nachricht 2",
                                               "Nachricht 3"}))
        << c.what;
  }
}

TEST_F(SquishFault, PurgeStopsAtAMessageThatCannotBeDeleted) {
  Builder f;
  for (int i = 0; i < 3; ++i) f.AddMessage(Message{});
  f.SetBase32(MaxMsgAt, 2);
  PutU32At(f.Sqi, 0, 0x10000000);  // the oldest message is not where the index says
  f.Write(base);
  auto b = Open(base);
  EXPECT_EQ(Post(*b, "neu"), 0) << "the new message is stored all the same";
  // The save makes four messages where the base allows two. The oldest cannot be deleted, so the
  // purge ends there and leaves the second one too, although that one is sound.
  EXPECT_EQ(b->IndexInMemory().size(), 4u);
  EXPECT_EQ(Texts(base).back(), "neu");
}

// Random damage to about 1% of the bytes of a good base, many times: only
// crashes, sanitizer reports and endless walks count as failures.
TEST_F(SquishFault, ByteFlipsNeverCrashOrHang) {
  Builder good;
  for (int i = 0; i < 12; ++i) {
    Message m;
    m.Text = "Nachricht " + std::to_string(i) + "\rmit zwei Zeilen\r";
    if (i % 3 == 0) m.Control = "\x01MSGID: 2:240/5 " + std::to_string(i);
    m.Slack = i % 4 == 0 ? 40 : 0;
    good.AddMessage(m);
  }
  for (uint32_t length : {300u, 500u, 260u}) good.AddFreeFrame(length);
  ForEachByteFlip({{"area.sqd", good.Sqd}, {"area.sqi", good.Sqi}},
                  FlipPlan{.Rounds = 300, .Seed = 20240501, .How = FlipPlan::Change::OneBit},
                  [](int round, const std::string& dir) {
                    // The round number is also the seed, so the choice of the read-back message
                    // can vary, while the fixed seed of the plan keeps a failing round repeatable.
                    ExerciseResult r = ExerciseBase(dir + "/area", static_cast<uint32_t>(round));
                    ASSERT_TRUE(r.Fine()) << "round " << round << ": " << r.Failure();
                  });
}

TEST_F(SquishFault, FuzzFindingsStayFixed) {
  int replayed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(SQUISH_FUZZ_DATA)) {
    if (entry.path().extension() != ".fuzz") continue;
    std::vector<uint8_t> input = ReadWholeFile(entry.path().string());
    TestDir own;
    ExerciseResult r = ExerciseInput(input.data(), input.size(), own.Path());
    EXPECT_TRUE(r.Fine()) << entry.path() << ": " << r.Failure();
    // Damaged lengths must not blow the file up to 1 MiB or more. An input under two bytes writes
    // no files and file_size would throw, so each finding needs at least two.
    EXPECT_LT(std::filesystem::file_size(own.File("area.sqd")), 1u << 20) << entry.path();
    ++replayed;
  }
  // Without this a directory with no .fuzz files would pass having tested nothing.
  EXPECT_GE(replayed, 1);
}

}  // namespace

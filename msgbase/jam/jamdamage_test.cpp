// Damaged bases and failing file operations: neutral results and error
// codes, never a crash, a hang or a base that no longer opens.
#include <gtest/gtest.h>

#include <set>

#include "msgbase/core/byteflip.h"
#include "msgbase/core/byteimage.h"
#include "msgbase/core/bytes.h"
#include "msgbase/core/faultloop.h"
#include "msgbase/core/msgbuilder.h"
#include "msgbase/core/testdir.h"
#include "msgbase/jam/jamexercise.h"
#include "msgbase/jam/jamfixture.h"
#include "msgbase/jam/jamlayout.h"
#include "msgbase/jam/jammsgbase.h"

namespace {

using namespace jam;

// Messages are numbered from 1 but their texts from 0, so message 3 carries "Subject 2". Messages
// 1, 4, 7 and so on go to Sysop, the others to All.
JamFixture GoodBase(int count) {
  JamFixture f;
  for (int i = 0; i < count; ++i) {
    JamFixtureMessage m = PlainMessage("Sender " + std::to_string(i), i % 3 ? "All" : "Sysop",
                                       "Subject " + std::to_string(i),
                                       "Text of " + std::to_string(i) + "\rsecond line\r");
    m.Subfields.push_back({kSfOrigAddress, "2:240/" + std::to_string(i)});
    m.Subfields.push_back({kSfMsgId, "2:240/5 " + std::to_string(1000 + i)});
    m.Subfields.push_back({kSfSeenBy, "240/5 2411/8"});
    // Marks messages 5, 10, 15 and so on: a base of 3 has no deleted message, one of 600 has 120.
    m.DeletedInIndex = i % 5 == 4;
    f.Messages.push_back(m);
  }
  f.LastRead.push_back({0, {3, 3}});
  return f;
}

}  // namespace

TEST(JamDamageTest, UntrustedHeadersGiveNeutralResults) {
  struct Case {
    const char* name;
    // Applied to the fixture message before the files are written; from, to and lines are what the
    // reader must then show.
    void (*damage)(JamFixtureMessage&);
    const char* from;
    const char* to;
    std::vector<std::string> lines;
  } cases[] = {
      {"header offset beyond the header file",
       [](JamFixtureMessage& m) { m.HeaderOffset = 0x7FFFFFF0; }, "", "", {}},
      {"header offset inside the last bytes of the file",
       [](JamFixtureMessage& m) { m.HeaderOffset = 1024 + 76 + 24 - 10; }, "", "", {}},
      {"subfield length past the end of the file",
       [](JamFixtureMessage& m) { m.SubfieldLength = 0xFFFFFFF0; }, "Hans", "Otto", {"body"}},
      {"subfield running past the subfield length",
       [](JamFixtureMessage& m) { m.SubfieldLength = 8 + 4 + 8 + 2; }, "Hans", "Ot", {"body"}},
      {"data length that overflows",
       [](JamFixtureMessage& m) { m.Subfields.insert(m.Subfields.begin() + 1, {kSfKludge, ""}); },
       "Hans", "", {"\x01\x03\x04Otto", "body"}},
      {"text offset beyond the text file",
       [](JamFixtureMessage& m) { m.TextOffset = 100000; }, "Hans", "Otto", {}},
      {"text length running past the text file",
       [](JamFixtureMessage& m) { m.TextLength = 1000; }, "Hans", "Otto", {"body"}},
      {"text range overflowing 32 bits",
       [](JamFixtureMessage& m) {
         // The sum is 0x100000010, which would wrap to 16 in 32 bits and look like a small end
         // offset.
         m.TextOffset = 0xFFFFFFF0;
         m.TextLength = 0x20;
       },
       "Hans", "Otto", {}},
      {"text offset with the top bit set",
       [](JamFixtureMessage& m) { m.TextOffset = 0x80000000; }, "Hans", "Otto", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestDir dir;
    JamFixture f;
    JamFixtureMessage m;
    // The message header stands at 1024 and takes 76 bytes; each name takes 8 bytes of subfield
    // header and 4 of data. The file thus ends at 1124, and a subfield length of 22 cuts "Otto" to
    // "Ot".
    m.Subfields = {{kSfSenderName, "Hans"}, {kSfReceiverName, "Otto"}};
    m.Text = "body";
    c.damage(m);
    f.Messages.push_back(m);
    f.Write(dir.File("b"));
    if (std::string(c.name) == "data length that overflows") {
      // The empty control line's length becomes 0xFFFFFFFF, and the area
      // claims more than the file holds.
      std::vector<uint8_t> jhr = ReadWholeFile(dir.File("b.jhr"));
      // Skips the base header, the message header and the 12 bytes of the sender's subfield, then
      // 4 bytes into the control line's own header. With its length overrun, that subfield
      // swallows the receiver's: the id, the length 4 and "Otto" turn up in the control line, and
      // the receiver name stays empty.
      PutU32(jhr.data() + 1024 + 76 + 12 + 4, 0xFFFFFFFF);
      // The real subfields take 12 + 8 + 12 = 32 bytes, so 40 reaches 8 bytes past the end of the
      // file.
      PutU32(jhr.data() + 1024 + kMhSubfieldLength, 40);
      WriteWholeFile(dir.File("b.jhr"), jhr);
    }
    auto base = OpenJam(dir.File("b"));
    ASSERT_NE(base, nullptr);
    base->SeekFrom(1);
    // A header that cannot be read does not count as deleted, so the walk stops on the message
    // even where its offset is useless.
    ASSERT_TRUE(base->Found());
    base->ReadHeader();
    EXPECT_EQ(base->GetFromName(), c.from);
    EXPECT_EQ(base->GetToName(), c.to);
    EXPECT_EQ(TextLines(*base, 79), c.lines);
    // The walk still ends.
    EXPECT_EQ(WalkNumbers(*base), std::vector<int32_t>{1});
  }
}

TEST(JamDamageTest, AFailedHeaderReadShowsNoOtherMessage) {
  TestDir dir;
  JamFixture f;
  f.Messages.push_back(PlainMessage("Hans", "Otto", "first", "first text"));
  f.Messages.push_back(PlainMessage("Fritz", "Karl", "second", "second text"));
  // The top bit is clear, so the index does not mark the message as deleted and SeekNext still
  // lands on it.
  f.Messages[1].HeaderOffset = 0x7FFFFFFF;
  f.Write(dir.File("b"));
  auto base = OpenJam(dir.File("b"));
  ASSERT_NE(base, nullptr);
  base->SeekFrom(1);
  base->ReadHeader();
  EXPECT_EQ(base->GetSubject(), "first");
  base->SeekNext();
  base->ReadHeader();
  EXPECT_EQ(base->GetSubject(), "");
  EXPECT_TRUE(TextLines(*base, 79).empty());
  // Nor is the header of message 1 written over message 2.
  const std::vector<uint8_t> before = ReadWholeFile(dir.File("b.jhr"));
  // Message 1 was the last header read successfully; if its bytes were still held as loaded, this
  // change would be written out under message 2.
  base->PutReceivedFlag(true);
  base->RewriteHeader();
  EXPECT_EQ(ReadWholeFile(dir.File("b.jhr")), before);
  EXPECT_NE(base->DeleteMessage(), 0);
  EXPECT_EQ(ReadWholeFile(dir.File("b.jhr")), before);
}

// The good base of three messages, opened.
struct FaultScene {
  FaultScene() {
    GoodBase(3).Write(path);
    base = OpenJam(path);
  }
  // The order of the members matters: path is made from dir, and base, declared after both, is
  // destroyed before the directory object.
  TestDir dir;
  const std::string path = dir.File("b");
  std::unique_ptr<TJamMsgBase> base;
  uint16_t result = 0;
};

// Whatever a failed change left, the base opens, the old messages read as
// before and the next save gets a message of its own.
void ExpectReadableAndWritable(const std::string& path) {
  auto base = OpenJam(path);
  ASSERT_NE(base, nullptr);
  std::vector<int32_t> numbers = WalkNumbers(*base);
  ASSERT_GE(numbers.size(), 2u);
  EXPECT_EQ(numbers[0], 1);
  base->SeekFrom(3);
  base->ReadHeader();
  EXPECT_EQ(base->GetSubject(), "Subject 2");
  base->StartNewMessage();
  base->PutSubject("after");
  base->AppendLine("after text");
  ASSERT_EQ(base->SaveMessage(), 0);
  const int32_t after = base->GetMsgNumber();
  std::set<std::string> subjects;
  // SeekFrom clamps 0 to the base number, so the walk starts at the first message. Subjects differ
  // from message to message, so a repeated one means that two index records lead to the same
  // header.
  for (base->SeekFrom(0); base->Found(); base->SeekNext()) {
    base->ReadHeader();
    EXPECT_TRUE(subjects.insert(base->GetSubject()).second) << "shared header";
  }
  base->SeekFrom(after);
  base->ReadHeader();
  EXPECT_EQ(base->GetSubject(), "after");
  EXPECT_EQ(TextLines(*base, 79), std::vector<std::string>{"after text"});
}

TEST(JamDamageTest, AnErrorAtAnyStepOfSavingLeavesAReadableBase) {
  struct Scene : FaultScene {
    Scene() {
      // May come before StartNewMessage, which does not reset the mail type.
      base->PutMailType(MailTypeEcho);
      base->StartNewMessage();
      base->PutToName("Otto");
      base->PutSubject("new");
      base->AppendKludge("\x01MSGID: 2:240/5 cafe");
      base->AppendLine("new text");
    }
  };
  int total = ForEachFault<Scene>(
      FaultPlan{.Error = 29}, [](Scene& s) { s.result = s.base->SaveMessage(); },
      [](Scene& s, const FaultStep& step) {
        SCOPED_TRACE("failing operation " + std::to_string(step.N));
        // Checked both ways: a struck operation must be reported, and a save that was not struck
        // must succeed.
        EXPECT_EQ(s.result != 0, step.Struck);
        // The result is ignored; closing makes the checks below depend on what reached the files,
        // not on this object's state.
        s.base->CloseBase();
        std::vector<int32_t> numbers = WalkNumbers(*OpenJam(s.path));
        ASSERT_GE(numbers.size(), 2u);
        EXPECT_EQ(numbers[1], 2);
        auto base = OpenJam(s.path);
        base->SeekFrom(2);
        base->ReadHeader();
        EXPECT_EQ(base->GetSubject(), "Subject 1");
        ExpectReadableAndWritable(s.path);
      });
  EXPECT_GT(total, 5);
}

TEST(JamDamageTest, AnErrorAtAnyStepOfDeletingLeavesAReadableBase) {
  struct Scene : FaultScene {
    Scene() { base->SeekFrom(2); }
  };
  ForEachFault<Scene>(
      FaultPlan{.Error = 29}, [](Scene& s) { s.result = s.base->DeleteMessage(); },
      [](Scene& s, const FaultStep& step) {
        SCOPED_TRACE("failing operation " + std::to_string(step.N));
        EXPECT_EQ(s.result != 0, step.Struck);
        s.base->CloseBase();
        auto base = OpenJam(s.path);
        ASSERT_NE(base, nullptr);
        base->SeekFrom(2);
        // If the failed call already deleted message 2, SeekFrom moves on to 3 and there is
        // nothing to repeat. Otherwise a second attempt must succeed, and both ways end with
        // messages 1 and 3.
        if (base->GetMsgNumber() == 2) {
          EXPECT_EQ(base->DeleteMessage(), 0);  // finishes the job
        }
        EXPECT_EQ(WalkNumbers(*base), (std::vector<int32_t>{1, 3}));
        base->SeekFrom(3);
        base->ReadHeader();
        EXPECT_EQ(base->GetSubject(), "Subject 2");
      });
}

TEST(JamDamageTest, ReadErrorsEndWalksAndTexts) {
  TestDir dir;
  // More messages than the 500 records of the index window, so that the later seek to 590 has to
  // read the index again.
  GoodBase(600).Write(dir.File("b"));
  FaultInjectingFileSystem fs;
  ScopedFileSystem use(&fs);
  auto base = OpenJam(dir.File("b"));
  ASSERT_NE(base, nullptr);
  base->SeekFrom(2);
  // Read before the fault is set, so the control lines are already in memory when the text can no
  // longer be fetched.
  base->ReadHeader();
  fs.FailAt(1, 30, FsOp::Read, true);
  // The control lines, then the text ends where it cannot be read; the
  // SEEN-BY line follows it.
  EXPECT_EQ(TextLines(*base, 79),
            (std::vector<std::string>{"\x01MSGID: 2:240/5 1001", "SEEN-BY: 240/5 2411/8"}));
  base->SeekFrom(590);  // outside the index window read before
  // SeekNext puts the cursor one past the highest number on an index error; SeekPrevious below
  // puts it one before the base number. Both lie outside the range that Found accepts.
  EXPECT_FALSE(base->Found());
  // Only sets the cursor and reads nothing, so the error is met in SeekPrevious.
  base->PutMsgPosition(599);
  base->SeekPrevious();
  EXPECT_FALSE(base->Found());
  base->FindPersonalFirst("Sysop", "");
  EXPECT_FALSE(base->PersonalFound());
  // GoodBase stores 3 in its last-read record, so the 0 is the neutral answer to a failed read.
  EXPECT_EQ(base->GetLastRead(0), 0);
  base->PutMsgPosition(3);
  base->ReadHeader();
  // Message 2 was loaded earlier; its "Sender 1" must not remain when reading message 3 fails.
  EXPECT_EQ(base->GetFromName(), "");
  EXPECT_NE(base->SaveMessage(), 0);
  fs.ClearFault();
  // 600 messages less the 120 deleted ones; the failed save has added none.
  EXPECT_EQ(WalkNumbers(*base).size(), 480u);
}

TEST(JamDamageTest, FlippedBytesNeverCrashOrHang) {
  // Thirty messages include six marked deleted in the index, so the flips also meet records of
  // that kind.
  const JamFixtureFiles good = GoodBase(30).Build();
  ForEachByteFlip({{"b.jhr", good.Header},
                   {"b.jdt", good.Text},
                   {"b.jdx", good.Index},
                   {"b.jlr", good.LastRead}},
                  FlipPlan{.Rounds = 300, .Seed = 20240607}, [](int round, const std::string& dir) {
                    // The round number also goes into the exercise and into the failure text, so
                    // that a failing round can be told from the others.
                    ExerciseResult r = ExerciseJamBase(dir + "/b", static_cast<uint32_t>(round));
                    EXPECT_TRUE(r.Fine()) << "round " << round << ": " << r.Failure();
                  });
}

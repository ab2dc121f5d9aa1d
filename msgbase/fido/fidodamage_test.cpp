// Damaged message files: flipped bytes, cut files, odd names. Only that
// nothing crashes, hangs or reads out of bounds is asserted (the sanitizer
// build checks the last).
#include <gtest/gtest.h>

#include "msgbase/core/byteflip.h"
#include "msgbase/core/faultloop.h"
#include "msgbase/fido/fidoexercise.h"
#include "msgbase/fido/fidofixture.h"

namespace {

// The text mixes control lines, thirty CR LF lines and a closing line, so that flips and cuts can
// hit each kind. It comes to well over 1200 bytes, which the cut test relies on: it takes up to
// 294 bytes from the front without checking the size.
std::vector<uint8_t> GoodMessage() {
  StoredMessage m;
  m.Attributes = 0x0101;
  // The literal is split before FMPT because a hex escape takes every hex digit that follows:
  // joined, the F would become part of the character code. INTL, TOPT and MSGID begin with no hex
  // digit and need no split.
  m.Text = "\x01INTL 1:105/42 2:240/5\r\x01" "FMPT 1\r\x01TOPT 3\r\x01MSGID: 2:240/5.1 1\r";
  for (int i = 0; i < 30; ++i) m.Text += "Eine Zeile mit einigen Woertern, Zeile " + std::to_string(i) + "\r\n";
  m.Text += "--- Varnel 0.35\r";
  return m.Bytes();
}

TEST(FidoDamageTest, FlippedBytesNeverCrashOrHang) {
  const std::vector<uint8_t> good = GoodMessage();
  // The three bytes of LastRead are one whole entry, 65535, which is above any number a message
  // can have, and half of a second entry, which GetLastRead must answer with 0.
  ForEachByteFlip({{"1.msg", good}, {"2.msg", good}, {"LastRead", {0xFF, 0xFF, 7}, false}},
                  FlipPlan{.Rounds = 300, .Seed = 1995}, [](int round, const std::string& dir) {
                    // The round doubles as the seed, so the round printed on a failure also names
                    // the seed to repeat.
                    ExerciseResult r = ExerciseFidoArea(dir, static_cast<uint32_t>(round));
                    EXPECT_TRUE(r.Fine()) << "round " << round << ": " << r.Failure();
                  });
}

TEST(FidoDamageTest, CutFilesNeverCrashOrHang) {
  const std::vector<uint8_t> good = GoodMessage();
  // The sizes run from 0 to 294 in steps of 7: up to 189 the cut falls inside the 190-byte header,
  // from 196 on inside the text.
  for (size_t size = 0; size < 300; size += 7) {
    TestDir dir;
    WriteWholeFile(dir.File("1.msg"), std::vector<uint8_t>(good.begin(), good.begin() + size));
    // Without a single zero byte no string field and no text has a terminator, so reading must
    // stop at the field length or the end of the file.
    std::vector<uint8_t> noZeros(size, 0xFF);
    WriteWholeFile(dir.File("2.msg"), noZeros);
    ExerciseResult r = ExerciseFidoArea(dir.Path(), static_cast<uint32_t>(size));
    EXPECT_TRUE(r.Fine()) << "size " << size << ": " << r.Failure();
  }
}

// What a reader sees of an area: every message's number, header and text.
std::string Walk(const std::string& dir) {
  OpenedBase base(dir);
  std::string seen = std::to_string(base.OpenResult);
  for (base->SeekFrom(1); base->Found(); base->SeekNext()) {
    // Must come before the getters, which read from the file or the fields it leaves behind.
    base->ReadHeader();
    FidoAddress orig;
    base->GetOrigAddr(orig);
    seen += "#" + std::to_string(base->GetMsgNumber()) + base->GetFromName() + base->GetSubject() +
            base->GetDateText() + std::to_string(orig.Zone) + std::to_string(orig.Point) +
            (base->GetLocalFlag() ? "L" : "-") + AllLines(*base.Base, 90);
  }
  return seen + "/" + std::to_string(base->GetLastRead(0));
}

TEST(FidoDamageTest, IoErrorsWhileReadingChangeNothingOnDisk) {
  TestDir dir;
  WriteWholeFile(dir.File("1.msg"), GoodMessage());
  StoredMessage big;
  // The control line lies behind 9000 characters and a CR, at offset 9191, so the walk has to read
  // far beyond the header to learn the point.
  big.Text = std::string(9000, 'x') + "\r\x01" "FMPT 4\r";
  WriteMessageFile(dir, "2.msg", big);
  WriteWholeFile(dir.File("LastRead"), std::vector<uint8_t>{2, 0});
  const std::string clean = Walk(dir.Path());
  const std::vector<uint8_t> first = ReadWholeFile(dir.File("1.msg"));
  const std::vector<uint8_t> second = ReadWholeFile(dir.File("2.msg"));

  // The scene is empty because the files in dir serve every step; damage done by one fault would
  // also show in the steps after it.
  struct Scene {};
  for (bool persistent : {false, true}) {
    ForEachFault<Scene>(
        FaultPlan{.Error = 30, .Persistent = persistent, .DenseUpTo = 60, .Stride = 7},
        [&](Scene&) { Walk(dir.Path()); },  // may see less, must not crash or hang
        [&](Scene&, const FaultStep& step) {
          ASSERT_EQ(ReadWholeFile(dir.File("1.msg")), first) << step.N;
          ASSERT_EQ(ReadWholeFile(dir.File("2.msg")), second) << step.N;
          ASSERT_EQ(Walk(dir.Path()), clean) << step.N;
        });
  }
}

}  // namespace

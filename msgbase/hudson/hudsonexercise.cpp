/*
 * Turns arbitrary bytes into a Hudson base and drives the message base code over it.
 * WriteBaseFromBytes cuts the input into the files of a base, and InputOfBase lays existing files
 * out in the same order, so the two must change together. HudsonFuzzOne chains the steps for one
 * input: write the base, derive a seed, run ExerciseBase and return its failure.
 */
#include "msgbase/hudson/hudsonexercise.h"

#include <algorithm>
#include <array>
#include <vector>

#include "msgbase/core/bytes.h"
#include "msgbase/formattraits.h"
#include "msgbase/hudson/hudsonmsgbase.h"

using namespace hudson;

namespace {

std::string BoardLocation(int board, const std::string& dir) {
  return std::string(board < 100 ? (board < 10 ? "00" : "0") : "") + std::to_string(board) + dir;
}

// The counters and the index records PlausibleContents looks at, made to
// fit n records.
void MakeOpenable(std::vector<uint8_t>& info, std::vector<uint8_t>& idx, size_t n) {
  // A value above n wraps into 0..n and others stay: with n = 4, a count of 9 becomes 9 % 5 = 4.
  auto fit = [n](uint8_t* word) {
    if (GetU16(word) > n) PutU16(word, static_cast<uint16_t>(GetU16(word) % (n + 1)));
  };
  fit(info.data() + info::kTotal);
  for (int board = 1; board <= kBoards; ++board) fit(info.data() + info::BoardCount(board));
  // With n = 1 both passes meet record 0, and the second finds its board already valid. Board byte
  // 0 becomes 1, 201 becomes 2.
  for (size_t record : {size_t{0}, n - 1}) {
    uint8_t* r = idx.data() + record * kIdxSize;
    if (GetU16(r) != kDeletedNumber && !ValidBoard(r[2]))
      r[2] = static_cast<uint8_t>(1 + r[2] % kBoards);
  }
}

}  // namespace

void WriteBaseFromBytes(const std::string& dir, const uint8_t* data, size_t size) {
  InputCursor in(data, size);
  // At least one record, so MakeOpenable's n - 1 cannot wrap and idx is not empty.
  const size_t n = 1 + static_cast<size_t>(in.U8());
  const size_t blocks = in.U8();
  std::vector<uint8_t> info = in.Padded(kInfoSize);
  std::vector<uint8_t> idx = in.Padded(n * kIdxSize);
  std::vector<uint8_t> toIdx = in.Padded(n * kToIdxSize);
  std::vector<uint8_t> hdr = in.Padded(n * kHdrSize);
  std::vector<uint8_t> txt = in.Padded(blocks * kTxtSize);
  MakeOpenable(info, idx, n);
  PutFileBytes(dir + "/MSGINFO.BBS", info);
  PutFileBytes(dir + "/MSGIDX.BBS", idx);
  PutFileBytes(dir + "/MSGTOIDX.BBS", toIdx);
  PutFileBytes(dir + "/MSGHDR.BBS", hdr);
  PutFileBytes(dir + "/MSGTXT.BBS", txt);
  // Rest has to be taken last, after every sized part has been cut from the cursor.
  PutFileBytes(dir + "/LastRead.Bbs", in.Rest());
}

std::vector<uint8_t> InputOfBase(const std::map<std::string, std::vector<uint8_t>>& files) {
  auto file = [&files](const char* name) {
    auto it = files.find(name);
    return it == files.end() ? std::vector<uint8_t>() : it->second;
  };
  const std::vector<uint8_t> hdr = file(kHdrName), txt = file(kTxtName);
  // The header file alone decides n. The lower limit of 1 keeps n - 1 within the byte that stores
  // it, and an incomplete last record is not counted.
  const size_t n = std::clamp<size_t>(hdr.size() / kHdrSize, 1, 256);
  const size_t blocks = std::min<size_t>(txt.size() / kTxtSize, 255);
  std::vector<uint8_t> input = {static_cast<uint8_t>(n - 1), static_cast<uint8_t>(blocks)};
  // Takes a copy because resize cuts or zero-pads it to the size the form demands; a file not in
  // the map thus becomes all zeros.
  auto add = [&input](std::vector<uint8_t> bytes, size_t size) {
    bytes.resize(size, 0);
    input.insert(input.end(), bytes.begin(), bytes.end());
  };
  add(file(kInfoName), kInfoSize);
  add(file(kIdxName), n * kIdxSize);
  add(file(kToIdxName), n * kToIdxSize);
  add(hdr, n * kHdrSize);
  add(txt, blocks * kTxtSize);
  std::vector<uint8_t> lastRead = file(kLastReadName);
  input.insert(input.end(), lastRead.begin(), lastRead.end());
  return input;
}

ExerciseResult ExerciseBase(const std::string& dir, uint32_t seed, uint32_t parts) {
  ExerciseResult total;
  std::vector<uint8_t> idx = GetFileBytes(dir + "/MSGIDX.BBS");
  // 0 means there is no second board to drive: the first record is on board 1, has board 0, or is
  // incomplete.
  const int other = idx.size() >= 3 && idx[2] != 1 ? idx[2] : 0;
  for (int board : {1, other}) {
    if (board == 0) continue;
    const std::string location = BoardLocation(board, dir);
    ExerciseCreationAt<THudsonMsgBase>(location, parts);
    THudsonMsgBase base;
    base.AssignPath(location);
    // A refused open is an accepted outcome for damaged files, so the board adds nothing to the
    // total.
    if (base.OpenBase() != 0) continue;
    ExercisePlan plan;
    plan.Name2 = "Anna";
    plan.MailType = static_cast<uint8_t>(board % 3);
    plan.Seed = seed;
    plan.Parts = parts;
    plan.Form = &FormatByLetter('H')->Stored;
    // Captures the location by value, so the callback does not depend on the loop's local string.
    plan.Reopen = [location]() -> std::unique_ptr<TMsgBase> {
      auto b = std::make_unique<THudsonMsgBase>();
      b->AssignPath(location);
      if (b->OpenBase() != 0) return nullptr;
      return b;
    };
    base.LockBase();
    ExerciseResult result = ExerciseBase(base, plan);
    base.UnlockBase();
    std::array<uint16_t, 200> highest;
    base.GetHighestPerBoard(highest);
    base.CloseBase();
    // One unbounded board spoils the total, visits add up, and the first read-back message
    // reported is the one kept.
    total.Bounded = total.Bounded && result.Bounded;
    total.Visited += result.Visited;
    if (total.ReadBack.empty()) total.ReadBack = result.ReadBack;
  }
  return total;
}

FuzzVerdict HudsonFuzzOne(const uint8_t* data, size_t size, uint32_t parts) {
  return RunInMemory([&] {
    WriteBaseFromBytes("/fuzz", data, size);
    const uint32_t seed = InputSeed(data, size);
    return ExerciseBase("/fuzz", seed, parts != 0 ? parts : PartsOfSeed(seed)).Failure();
  });
}

/*
 * Puts an Ezycom area through the shared exercise, and turns fuzz input into the files of such an
 * area and back. A run opens the area, takes its bounds from the file sizes, lets ExerciseBase
 * work on it, then opens it again and walks what the changes left. A fuzz run first writes the
 * input as area 7 inside RunInMemory, then takes the same path with a seed drawn from the input.
 */
#include "msgbase/ezycom/ezycomexercise.h"

#include <algorithm>

#include "msgbase/core/fileio.h"
#include "msgbase/ezycom/ezycommsgbase.h"
#include "msgbase/formattraits.h"

namespace {

// Every bound follows from the sizes of the area's files.
ExercisePlan PlanFor(TEzycomMsgBase& base, const std::string& location, uint32_t seed) {
  int64_t headerSize = FileSizeByName(base.HeaderPath());
  int64_t textSize = FileSizeByName(base.TextPath());
  ExercisePlan plan;
  // A missing file counts as empty, and the spare 4 keeps the bound above zero: 1860 header bytes
  // give 10 + 4 = 14 messages.
  plan.MaxMessages = (headerSize < 0 ? 0 : headerSize / 186) + 4;
  plan.MaxLines = (textSize < 0 ? 0 : textSize) + 4;
  plan.Name1 = "Joe User";
  plan.Name2 = "SYSOP";
  plan.MailType = MailTypeEcho;
  plan.Seed = seed;
  plan.Form = &FormatByLetter('E')->Stored;
  plan.Reopen = [location]() -> std::unique_ptr<TMsgBase> {
    auto b = std::make_unique<TEzycomMsgBase>();
    b->AssignPath(location);
    if (b->OpenBase() != 0) return nullptr;
    return b;
  };
  return plan;
}

}  // namespace

ExerciseResult ExerciseEzycomArea(const std::string& location, uint32_t seed, uint32_t parts) {
  TEzycomMsgBase base;
  base.AssignPath(location);
  {
    TEzycomMsgBase creator;
    creator.AssignPath(location);
    // A new area is made by opening it; only an existing one is tried here.
    if ((parts & kPartCreation) && creator.BaseExists()) ExerciseCreation(creator);
  }
  if (base.OpenBase() != 0) return ExerciseResult{};
  ExercisePlan plan = PlanFor(base, location, seed);
  plan.Parts = parts;
  ExerciseResult result = ExerciseBase(base, plan);
  base.CloseBase();

  // What a fresh open sees after the changes.
  if (!(parts & kPartAfter) || base.OpenBase() != 0) return result;
  // The plan is made anew because the exercise may have grown the files past the first bounds. The
  // walk stands before the && so that it runs even when the first pass was not bounded.
  result.Bounded = WalkAndReadAll(base, PlanFor(base, location, seed)) && result.Bounded;
  base.CloseBase();
  return result;
}

void WriteEzycomInput(const uint8_t* data, size_t size, const std::string& baseDir) {
  size_t headerSize = 0;
  if (size >= 2) {
    // The divisor is one more than the bytes left, so all of them can be headers and an input of
    // two bytes divides by 1. Twelve bytes starting 0D 00 give 13 % 11 = 2 header bytes and 8 text
    // bytes.
    headerSize = (data[0] | (data[1] << 8)) % (size - 1);
    data += 2;
    size -= 2;
  }
  if (headerSize > size) headerSize = size;
  PutFileBytes(baseDir + "/AREA1/MsgH007.BBS", std::vector<uint8_t>(data, data + headerSize));
  PutFileBytes(baseDir + "/AREA1/MsgT007.BBS",
               std::vector<uint8_t>(data + headerSize, data + size));
  PutFileBytes(baseDir + "/MsgFast.Bbs", std::vector<uint8_t>());
  PutFileBytes(baseDir + "/MsgExprt.Bbs", std::vector<uint8_t>(1024, 0));
  PutFileBytes(baseDir + "/MsgCount.Bbs", std::vector<uint8_t>(2048, 0));
  PutFileBytes(baseDir + "/LastComb.Bbs", std::vector<uint8_t>(64, 0));
}

std::vector<uint8_t> EzycomInputOf(const std::vector<uint8_t>& headers,
                                   const std::vector<uint8_t>& texts) {
  // The length taken modulo the bytes after the two of the length.
  const size_t length = std::min<size_t>(headers.size(), 0xFFFF);
  // Low byte first, as WriteEzycomInput reads it; the length never exceeds the bytes that follow,
  // so the modulo there leaves it unchanged.
  std::vector<uint8_t> input = {static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8)};
  input.insert(input.end(), headers.begin(), headers.begin() + static_cast<std::ptrdiff_t>(length));
  input.insert(input.end(), texts.begin(), texts.end());
  return input;
}

FuzzVerdict EzycomFuzzOne(const uint8_t* data, size_t size, uint32_t parts) {
  return RunInMemory([&] {
    WriteEzycomInput(data, size, "/fuzz");
    const uint32_t seed = InputSeed(data, size);
    return ExerciseEzycomArea("0007/fuzz", seed, parts != 0 ? parts : PartsOfSeed(seed)).Failure();
  });
}

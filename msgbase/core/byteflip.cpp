/*
 * Draws seeded random damage for copies of a set of files, writes them below a directory and hands
 * that to the caller's function, round after round. One generator runs through the rounds, so the
 * damage of each depends on the draws before it.
 */
#include "msgbase/core/byteflip.h"

#include <filesystem>
#include <random>

#include "msgbase/core/testdir.h"

void ForEachByteFlip(const std::vector<FlipFile>& good, const FlipPlan& plan,
                     const std::function<void(int round, const std::string& dir)>& body) {
  std::mt19937 random(plan.Seed);
  for (int round = 0; round < plan.Rounds; ++round) {
    TestDir dir;
    for (size_t f = 0; f < good.size(); ++f) {
      std::vector<uint8_t> bytes = good[f].Bytes;
      if (good[f].Damaged && !bytes.empty()) {
        // At least one change even in a small file: 99 bytes give 1, 250 give 3.
        const size_t changes = bytes.size() / 100 + 1;
        for (size_t i = 0; i < changes; ++i) {
          uint8_t& b = bytes[random() % bytes.size()];
          b = plan.How == FlipPlan::Change::OneBit ? b ^ static_cast<uint8_t>(1u << (random() % 8))
                                                   : static_cast<uint8_t>(random());
        }
        // The remainder is below the present size, so the file always gets shorter and may end up
        // empty.
        if (plan.Cut && plan.Cut(round, f)) bytes.resize(random() % bytes.size());
      }
      const std::string path = dir.File(good[f].Name);
      std::error_code ec;
      std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
      WriteWholeFile(path, bytes);
    }
    body(round, dir.Path());
  }
}

// Test support: a good base damaged many times over, about 1% of its bytes
// changed each round with a fixed seed, and a body run on every damaged
// copy. Only crashes, sanitizer reports and hangs are faults; the body
// bounds its loops to tell a hang.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One file of the base: its name below the round's directory (it may
// name a subdirectory) and its good bytes.
struct FlipFile {
  std::string Name;
  std::vector<uint8_t> Bytes;
  bool Damaged = true;  // false: written as it is every round
};

struct FlipPlan {
  int Rounds = 300;
  uint32_t Seed = 1995;
  enum class Change { AnyByte, OneBit } How = Change::AnyByte;
  // Rounds and files where the file is also cut to a random length.
  std::function<bool(int round, size_t file)> Cut = nullptr;
};

// Every round writes the damaged files into a fresh directory and calls
// body(round, directory) with it.
void ForEachByteFlip(const std::vector<FlipFile>& good, const FlipPlan& plan,
                     const std::function<void(int round, const std::string& dir)>& body);

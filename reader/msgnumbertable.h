// The message numbers of the message list by position: position p (1 = the
// first line) holds the number of the p-th message of the active area.
// Position 0 stands for message 1; a position beyond the list holds 0 (no
// message). The list fills it once per opening of the area from the base's
// index, so it holds every message of the area, however many.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class TMsgNumberTable {
 public:
  int32_t operator[](size_t p) const;
  // The number of positions after position 0.
  size_t Count() const { return numbers_.size(); }
  // The position of message n, or of the first message above n when n is
  // not listed; 0 when no listed message has a number of n or above.
  size_t PositionFrom(int32_t n) const;
  // The position of message n itself; 0 when it is not listed.
  size_t PositionOf(int32_t n) const;
  // The numbers by position 1, 2, ...
  void Assign(std::vector<int32_t> numbers);
  const std::vector<int32_t>& Numbers() const { return numbers_; }

 private:
  std::vector<int32_t> numbers_;
  // The formats give ascending numbers; a damaged base may not.
  bool ascending_ = true;
};

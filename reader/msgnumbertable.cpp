/*
 * Translates between list positions, counted from 1, and message numbers. Assign notes whether the
 * numbers ascend, and the lookups then use a binary search or else walk the list.
 */
#include "reader/msgnumbertable.h"

#include <algorithm>

int32_t TMsgNumberTable::operator[](size_t p) const {
  if (p == 0) return 1;
  return p <= numbers_.size() ? numbers_[p - 1] : 0;
}

size_t TMsgNumberTable::PositionFrom(int32_t n) const {
  if (ascending_) {
    const auto it = std::lower_bound(numbers_.begin(), numbers_.end(), n);
    return it == numbers_.end() ? 0 : static_cast<size_t>(it - numbers_.begin()) + 1;
  }
  // The two lookups call each other, but never in a circle: PositionOf comes back here only when
  // the numbers ascend.
  if (const size_t exact = PositionOf(n)) return exact;
  // The smallest number above n.
  size_t best = 0;
  for (size_t i = 0; i < numbers_.size(); ++i) {
    // For 7, 2, 5 and n = 3, best is first 1 (the 7), then 3 (the 5).
    if (numbers_[i] > n && (best == 0 || numbers_[i] < numbers_[best - 1])) best = i + 1;
  }
  return best;
}

size_t TMsgNumberTable::PositionOf(int32_t n) const {
  if (ascending_) {
    const size_t p = PositionFrom(n);
    return p != 0 && numbers_[p - 1] == n ? p : 0;
  }
  const auto it = std::find(numbers_.begin(), numbers_.end(), n);
  return it == numbers_.end() ? 0 : static_cast<size_t>(it - numbers_.begin()) + 1;
}

void TMsgNumberTable::Assign(std::vector<int32_t> numbers) {
  numbers_ = std::move(numbers);
  ascending_ = std::is_sorted(numbers_.begin(), numbers_.end());
}

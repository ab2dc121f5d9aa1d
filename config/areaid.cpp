#include "config/areaid.h"

namespace {

// v after as many zeros as it has digits fewer than the width: one zero
// for each of the limits 10, 100, 1000 (up to the width) that v is below.
std::string ZeroPadded(int32_t v, int width) {
  std::string zeros;
  int32_t limit = 10;
  for (int digits = 1; digits < width; ++digits, limit *= 10) {
    if (v < limit) zeros += '0';
  }
  return zeros + std::to_string(v);
}

}  // namespace

std::string BuildAreaId(const std::string& baseType, int32_t number, const std::string& path) {
  std::string id;
  if (!baseType.empty()) {
    switch (baseType.front()) {
      case 'H': id = "H" + ZeroPadded(number, 3); break;
      case 'E': id = "E" + ZeroPadded(number, 4); break;
      case '*': id = "F"; break;
      default: id = baseType.substr(0, 1); break;  // "J", "S", or a hand-typed letter
    }
  }
  return id + path;
}

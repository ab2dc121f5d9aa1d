/*
 * Strict conversions for INI values and numbered names, without state. Text that is not entirely a
 * number in range gives nullopt, with no trimming and no partial result; NumberAfterPrefix passes
 * its digits to ParseIniInteger and so shares its upper limit.
 */
#include "config/inivalue.h"

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// The sign comes before the hex prefix: "-$10" gives -16, while "$-10" fails.
std::optional<int32_t> ParseIniInteger(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  bool hex = false;
  if (!text.empty() && text.front() == '$') {
    hex = true;
    text.remove_prefix(1);
  } else if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    hex = true;
    text.remove_prefix(2);
  }
  // Catches an empty text as well as a lone sign or prefix such as "-" or "0x".
  if (text.empty()) return std::nullopt;

  if (hex) {
    uint64_t value = 0;
    for (char c : text) {
      int d = HexDigit(c);
      if (d < 0) return std::nullopt;
      value = value * 16 + static_cast<uint64_t>(d);
      // Checked after each digit, so value cannot overflow however long the text is.
      if (value > 0xFFFFFFFFu) return std::nullopt;
    }
    // All 32 bits are used, as colour values and masks are written that way.
    uint32_t bits = static_cast<uint32_t>(value);
    // Unsigned negation wraps without undefined behaviour: "$FFFFFFFF" and "-$1" both give -1.
    if (negative) bits = 0u - bits;
    return static_cast<int32_t>(bits);
  }

  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // One more than INT32_MAX passes here because "-2147483648" is valid; without the minus the
    // range check below rejects it.
    if (value > 2147483648LL) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
  return static_cast<int32_t>(value);
}

std::string FormatIniInteger(int32_t value) { return std::to_string(value); }

// Counts code points, not bytes: "Grüße" cut to 3 returns the four bytes of "Grü".
std::string CutCharacters(const std::string& utf8, size_t count) {
  size_t chars = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    // A character starts at every byte that is not a continuation byte.
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) {
      if (chars == count) return utf8.substr(0, i);
      ++chars;
    }
  }
  return utf8;
}

std::optional<int32_t> NumberAfterPrefix(std::string_view name, std::string_view prefix) {
  // Something must follow the prefix; this also makes digits.front() below valid.
  if (name.size() <= prefix.size()) return std::nullopt;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char a = name[i];
    char b = prefix[i];
    // Folds ASCII letters only; other bytes must match exactly.
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
    if (a != b) return std::nullopt;
  }
  std::string_view digits = name.substr(prefix.size());
  // No sign or leading zero: "Area12" gives 12 for the prefix "area", but "Area0" and "Area012"
  // give nullopt.
  if (digits.front() < '1' || digits.front() > '9') return std::nullopt;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  return ParseIniInteger(digits);
}

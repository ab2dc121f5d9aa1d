#include "tools/mbjson.h"

#include <array>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "msgbase/core/cp1252.h"

std::string JsonString(const std::string& cp1252) { return JsonUtf8String(Cp1252ToUtf8(cp1252)); }

std::string JsonUtf8String(const std::string& utf8) {
  std::string out;
  AppendJsonString(utf8, &out);
  return out;
}

namespace {

// Per byte: the length of its form in a JSON string (1: itself).
constexpr std::array<uint8_t, 256> kJsonLength = [] {
  std::array<uint8_t, 256> length{};
  for (size_t b = 0; b < 256; ++b) length[b] = b < 0x20 ? 6 : 1;
  for (char c : {'"', '\\', '\r', '\n', '\t', '\b', '\f'}) length[static_cast<uint8_t>(c)] = 2;
  return length;
}();

// Whether none of eight bytes needs an escape (no byte below 0x20, no '"',
// no backslash), tested at once.
bool PlainWord(const uint8_t* p) {
  constexpr uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
  uint64_t x;
  std::memcpy(&x, p, 8);
  auto hasZero = [&](uint64_t v) { return (v - kOnes) & ~v & kHighs; };
  const uint64_t below20 = (x - kOnes * 0x20) & ~x & kHighs;
  return (below20 | hasZero(x ^ (kOnes * '"')) | hasZero(x ^ (kOnes * '\\'))) == 0;
}

// The end of the run of plain bytes from i.
size_t PlainRun(const uint8_t* in, size_t i, size_t n) {
#ifdef __SSE2__
  // Sixteen bytes at a time, the first that needs an escape found by its bit.
  const __m128i below = _mm_set1_epi8(0x1F), quote = _mm_set1_epi8('"'),
                backslash = _mm_set1_epi8('\\');
  while (i + 16 <= n) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    const __m128i special =
        _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(x, below), x),
                     _mm_or_si128(_mm_cmpeq_epi8(x, quote), _mm_cmpeq_epi8(x, backslash)));
    const int mask = _mm_movemask_epi8(special);
    if (mask != 0) return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    i += 16;
  }
#endif
  while (i + 8 <= n && PlainWord(in + i)) i += 8;
  while (i < n && kJsonLength[in[i]] == 1) ++i;
  return i;
}

// Writes the escape of a byte whose form is longer than itself; the end.
char* WriteEscape(uint8_t b, char* p) {
  *p++ = '\\';
  switch (b) {
    case '"':
      *p++ = '"';
      return p;
    case '\\':
      *p++ = '\\';
      return p;
    case '\r':
      *p++ = 'r';
      return p;
    case '\n':
      *p++ = 'n';
      return p;
    case '\t':
      *p++ = 't';
      return p;
    case '\b':
      *p++ = 'b';
      return p;
    case '\f':
      *p++ = 'f';
      return p;
    default:
      break;
  }
  static const char kHex[] = "0123456789abcdef";
  *p++ = 'u';
  *p++ = '0';
  *p++ = '0';
  *p++ = kHex[b >> 4];
  *p++ = kHex[b & 0xF];
  return p;
}

}  // namespace

// Two passes: the length of the result first, so that it is written in
// place with runs of plain bytes copied whole.
void AppendJsonString(std::string_view utf8, std::string* out) {
  const auto* in = reinterpret_cast<const uint8_t*>(utf8.data());
  const size_t n = utf8.size();
  size_t length = 2 + n;
  for (size_t i = PlainRun(in, 0, n); i < n; i = PlainRun(in, i + 1, n)) {
    length += kJsonLength[in[i]] - 1;
  }
  const size_t at = out->size();
  out->resize(at + length);
  char* p = out->data() + at;
  *p++ = '"';
  size_t i = 0;
  while (i < n) {
    const size_t plain = PlainRun(in, i, n);
    std::memcpy(p, in + i, plain - i);
    p += plain - i;
    i = plain;
    if (i < n) p = WriteEscape(in[i++], p);
  }
  *p = '"';
}

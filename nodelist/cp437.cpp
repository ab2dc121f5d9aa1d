#include "nodelist/cp437.h"

#include <iconv.h>

#include <cerrno>

namespace {

// Length of the well-formed UTF-8 sequence at p, 1 for a stray byte.
size_t SequenceLength(const char* p, size_t left) {
  const auto lead = static_cast<unsigned char>(p[0]);
  size_t length = 1;
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  if (lead >= 0xE0 && lead <= 0xEF) length = 3;
  if (lead >= 0xF0 && lead <= 0xF4) length = 4;
  if (length > left) return 1;
  for (size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(p[i]) & 0xC0) != 0x80) return 1;
  }
  return length;
}

// Converts between two charsets; an input sequence without a form in the
// target becomes "?" (false). `step` gives the length of one input character.
bool Convert(const char* to, const char* from, std::string_view in, std::string* out,
             size_t (*step)(const char*, size_t)) {
  out->clear();
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    // No converter at all: keep the ASCII part, mark the rest.
    bool ok = true;
    for (char c : in) {
      const bool ascii = static_cast<unsigned char>(c) < 0x80;
      *out += ascii ? c : '?';
      ok = ok && ascii;
    }
    return ok;
  }
  bool ok = true;
  char buffer[1024];
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  while (srcLeft > 0) {
    char* dst = buffer;
    size_t dstLeft = sizeof buffer;
    size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out->append(buffer, static_cast<size_t>(dst - buffer));
    if (r != static_cast<size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    // EILSEQ or EINVAL: one character that cannot be converted.
    size_t skip = step(src, srcLeft);
    src += skip;
    srcLeft -= skip;
    *out += '?';
    ok = false;
  }
  iconv_close(cd);
  return ok;
}

size_t OneByte(const char*, size_t) { return 1; }

}  // namespace

std::string Cp437ToUtf8(std::string_view cp437) {
  std::string utf8;
  Convert("UTF-8", "CP437", cp437, &utf8, OneByte);
  return utf8;
}

bool Utf8ToCp437(std::string_view utf8, std::string* cp437) {
  return Convert("CP437", "UTF-8", utf8, cp437, SequenceLength);
}

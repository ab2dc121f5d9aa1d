#include "msgbase/core/charset.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "msgbase/core/cp1252.h"

namespace {

struct CharsetInfo {
  Charset Id;
  const char* Name;       // FidoNet
  const char* IconvName;  // glibc
  int Level;
};

// In the order of the enum and of the settings.
constexpr CharsetInfo kCharsets[] = {
    {Charset::Cp437, "CP437", "IBM437", 2},         {Charset::Cp850, "CP850", "IBM850", 2},
    {Charset::Cp852, "CP852", "IBM852", 2},         {Charset::Cp865, "CP865", "IBM865", 2},
    {Charset::Cp866, "CP866", "IBM866", 2},         {Charset::Cp1250, "CP1250", "CP1250", 2},
    {Charset::Cp1251, "CP1251", "CP1251", 2},       {Charset::Cp1252, "CP1252", "CP1252", 2},
    {Charset::Latin1, "LATIN-1", "ISO-8859-1", 2},  {Charset::Latin2, "LATIN-2", "ISO-8859-2", 2},
    {Charset::Latin5, "LATIN-5", "ISO-8859-9", 2},  {Charset::Latin9, "LATIN-9", "ISO-8859-15", 2},
    {Charset::Koi8R, "KOI8-R", "KOI8-R", 2},        {Charset::Koi8U, "KOI8-U", "KOI8-U", 2},
    {Charset::Ascii, "ASCII", "ANSI_X3.4-1968", 1}, {Charset::Utf8, "UTF-8", "UTF-8", 4},
};
constexpr size_t kCount = std::size(kCharsets);

constexpr std::array<Charset, kCount> kAll = [] {
  std::array<Charset, kCount> all{};
  for (size_t i = 0; i < kCount; ++i) all[i] = kCharsets[i].Id;
  return all;
}();

const CharsetInfo& Info(Charset charset) { return kCharsets[static_cast<size_t>(charset)]; }

constexpr char32_t kReplacement = 0xFFFD;
// What NextUtf8 gives for a sequence that is no character.
constexpr char32_t kInvalid = 0xFFFFFFFF;

size_t AppendUtf8(char32_t cp, char* out) {
  if (cp < 0x80) {
    out[0] = static_cast<char>(cp);
    return 1;
  }
  if (cp < 0x800) {
    out[0] = static_cast<char>(0xC0 | (cp >> 6));
    out[1] = static_cast<char>(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (cp >> 12));
    out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (cp & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (cp >> 18));
  out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (cp & 0x3F));
  return 4;
}

// One 8-bit charset: each byte's character (or none) and its UTF-8, and
// the way back. Made once, then only read.
struct ByteTable {
  std::array<char32_t, 256> Char{};
  std::array<bool, 256> Valid{};
  std::array<std::array<char, 4>, 256> Utf8{};
  std::array<uint8_t, 256> Utf8Length{};
  // Bytes 0..127 are the ASCII characters of the same value.
  bool AsciiSame = true;
  // (character, byte) of every valid byte, sorted; the lowest byte of a
  // character given by several.
  std::vector<std::pair<char32_t, uint8_t>> Back;
};

// The character of one byte through iconv; none where it has none.
std::optional<char32_t> IconvByte(iconv_t cd, uint8_t byte) {
  char in = static_cast<char>(byte);
  char out[16];
  char* inPtr = &in;
  char* outPtr = out;
  size_t inLeft = 1;
  size_t outLeft = sizeof out;
  const size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (r == static_cast<size_t>(-1) || inLeft != 0 || sizeof out - outLeft != 4) return std::nullopt;
  const auto u = [&](int k) { return static_cast<char32_t>(static_cast<uint8_t>(out[k])); };
  return u(0) | (u(1) << 8) | (u(2) << 16) | (u(3) << 24);
}

void FillTable(Charset charset, ByteTable& table) {
  std::array<std::optional<char32_t>, 256> chars{};
  if (charset == Charset::Cp1252) {
    // The program's own table: every byte has its character.
    for (int b = 0; b < 256; ++b) chars[b] = Cp1252ToCodePoint(static_cast<uint8_t>(b));
  } else {
    // A descriptor of this thread alone, closed again once the table is made.
    iconv_t cd = iconv_open("UTF-32LE", Info(charset).IconvName);
    if (cd != reinterpret_cast<iconv_t>(-1)) {
      for (int b = 0; b < 256; ++b) chars[b] = IconvByte(cd, static_cast<uint8_t>(b));
      iconv_close(cd);
    } else {
      // Without the converter only ASCII is known for sure.
      for (int b = 0; b < 128; ++b) chars[b] = static_cast<char32_t>(b);
    }
  }
  for (int b = 0; b < 256; ++b) {
    table.Valid[b] = chars[b].has_value();
    table.Char[b] = chars[b].value_or(kReplacement);
    table.Utf8Length[b] = static_cast<uint8_t>(AppendUtf8(table.Char[b], table.Utf8[b].data()));
    if (b < 128 && table.Char[b] != static_cast<char32_t>(b)) table.AsciiSame = false;
    if (table.Valid[b]) table.Back.emplace_back(table.Char[b], static_cast<uint8_t>(b));
  }
  std::stable_sort(table.Back.begin(), table.Back.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
}

const ByteTable& TableOf(Charset charset) {
  static std::array<ByteTable, kCount> tables;
  static std::array<std::once_flag, kCount> made;
  const size_t i = static_cast<size_t>(charset);
  std::call_once(made[i], [&] { FillTable(charset, tables[i]); });
  return tables[i];
}

// The byte of a character; -1 when the charset has none.
int ByteOf(const ByteTable& table, char32_t cp) {
  if (cp < 0x80 && table.AsciiSame) return static_cast<int>(cp);
  auto it = std::lower_bound(table.Back.begin(), table.Back.end(), cp,
                             [](const auto& entry, char32_t value) { return entry.first < value; });
  if (it == table.Back.end() || it->first != cp) return -1;
  return it->second;
}

// The length of the UTF-8 sequence at text[i] and its code point; a
// sequence that is not valid gives kInvalid and the length of its longest
// valid start (at least 1), so one replacement stands for it.
size_t NextUtf8(std::string_view text, size_t i, char32_t* cp) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  const uint8_t b = byte(i);
  if (b < 0x80) {
    *cp = b;
    return 1;
  }
  size_t extra = 0;
  char32_t value = 0;
  uint8_t low = 0x80, high = 0xBF;  // the range of the second byte
  if (b >= 0xC2 && b <= 0xDF) {
    extra = 1;
    value = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    extra = 2;
    value = b & 0x0F;
    if (b == 0xE0) low = 0xA0;   // no overlong forms
    if (b == 0xED) high = 0x9F;  // no surrogates
  } else if (b >= 0xF0 && b <= 0xF4) {
    extra = 3;
    value = b & 0x07;
    if (b == 0xF0) low = 0x90;
    if (b == 0xF4) high = 0x8F;  // nothing beyond U+10FFFF
  } else {
    *cp = kInvalid;
    return 1;
  }
  for (size_t k = 1; k <= extra; ++k) {
    const bool fits = i + k < text.size() && (k == 1 ? (byte(i + k) >= low && byte(i + k) <= high)
                                                     : (byte(i + k) & 0xC0) == 0x80);
    if (!fits) {
      *cp = kInvalid;
      return k;
    }
    const uint8_t c = byte(i + k);
    value = (value << 6) | (c & 0x3F);
  }
  *cp = value;
  return extra + 1;
}

// The length of the run of ASCII bytes at text[i..n), eight at a time.
size_t AsciiRun(const char* text, size_t i, size_t n) {
  const size_t from = i;
  while (i + 8 <= n) {
    uint64_t word;
    std::memcpy(&word, text + i, 8);
    if ((word & 0x8080808080808080ull) != 0) break;
    i += 8;
  }
  while (i < n && static_cast<uint8_t>(text[i]) < 0x80) ++i;
  return i - from;
}

void AppendValidUtf8(std::string_view bytes, std::string* out) {
  size_t i = 0;
  const size_t n = bytes.size();
  while (i < n) {
    const size_t j = i + AsciiRun(bytes.data(), i, n);
    out->append(bytes.data() + i, j - i);
    if (j == n) break;
    char32_t cp;
    const size_t length = NextUtf8(bytes, j, &cp);
    if (cp == kInvalid) {
      out->append("\xEF\xBF\xBD");
    } else {
      out->append(bytes.data() + j, length);
    }
    i = j + length;
  }
}

void AddUnfit(char32_t cp, std::u32string* unfit) {
  if (unfit->find(cp) == std::u32string::npos) unfit->push_back(cp);
}

}  // namespace

std::span<const Charset> AllCharsets() { return kAll; }

std::string_view CharsetName(Charset charset) { return Info(charset).Name; }

std::optional<Charset> CharsetByName(std::string_view name) {
  while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
  while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
  auto same = [&](std::string_view known) {
    return known.size() == name.size() &&
           std::equal(known.begin(), known.end(), name.begin(), [](char a, char b) {
             const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; };
             return upper(a) == upper(b);
           });
  };
  if (same("IBMPC")) return Charset::Cp437;
  for (const CharsetInfo& info : kCharsets) {
    if (same(info.Name)) return info.Id;
  }
  return std::nullopt;
}

int CharsetLevel(Charset charset) { return Info(charset).Level; }

std::string ChrsKludge(Charset charset) {
  return std::string("\001CHRS: ") + Info(charset).Name + " " + std::to_string(Info(charset).Level);
}

bool SoftCrBreaksLine(Charset charset) {
  return charset == Charset::Cp1252 || charset == Charset::Latin1 || charset == Charset::Ascii;
}

void AppendDecoded(Charset charset, std::string_view bytes, std::string* out) {
  if (charset == Charset::Utf8) {
    out->reserve(out->size() + bytes.size());
    AppendValidUtf8(bytes, out);
    return;
  }
  const ByteTable& table = TableOf(charset);
  // Room for the longest result (three bytes a byte, and the four a
  // character's table entry is copied as), cut to what was written.
  const size_t start = out->size();
  const size_t n = bytes.size();
  out->resize(start + 3 * n + 1);
  char* const begin = out->data();
  char* to = begin + start;
  size_t i = 0;
  while (i < n) {
    if (table.AsciiSame) {
      const size_t run = AsciiRun(bytes.data(), i, n);
      std::memcpy(to, bytes.data() + i, run);
      to += run;
      i += run;
      if (i == n) break;
    }
    const uint8_t b = static_cast<uint8_t>(bytes[i++]);
    std::memcpy(to, table.Utf8[b].data(), 4);
    to += table.Utf8Length[b];
  }
  out->resize(static_cast<size_t>(to - begin));
}

std::string DecodeText(Charset charset, std::string_view bytes) {
  std::string out;
  AppendDecoded(charset, bytes, &out);
  return out;
}

EncodedText EncodeText(Charset charset, std::string_view utf8) {
  EncodedText result;
  if (charset == Charset::Utf8) {
    AppendValidUtf8(utf8, &result.Bytes);
    return result;
  }
  const ByteTable& table = TableOf(charset);
  result.Bytes.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    char32_t cp;
    i += NextUtf8(utf8, i, &cp);
    if (cp == kInvalid) cp = kReplacement;
    const int byte = ByteOf(table, cp);
    if (byte < 0) {
      AddUnfit(cp, &result.Unfit);
      result.Bytes += '?';
    } else {
      result.Bytes += static_cast<char>(byte);
    }
  }
  return result;
}

void CollectUnfit(Charset charset, std::string_view utf8, std::u32string* unfit) {
  if (charset == Charset::Utf8) return;
  for (char32_t cp : EncodeText(charset, utf8).Unfit) AddUnfit(cp, unfit);
}

std::string CodePointToUtf8(char32_t codePoint) {
  char buffer[4];
  return std::string(buffer, AppendUtf8(codePoint, buffer));
}

std::string CutUtf8(std::string_view utf8, size_t maxBytes) {
  if (utf8.size() <= maxBytes) return std::string(utf8);
  size_t cut = maxBytes;
  while (cut > 0 && (static_cast<uint8_t>(utf8[cut]) & 0xC0) == 0x80) --cut;
  return std::string(utf8.substr(0, cut));
}

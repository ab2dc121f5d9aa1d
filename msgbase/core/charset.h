// The charsets of FidoNet messages and the one converter between their
// bytes and UTF-8, for every part of the program: the windows, varnel-mb and
// the bulk reading of texts. The 8-bit sets come from the C library's iconv
// (one table per charset, made once, then only read, so any thread may
// convert); Windows-1252 keeps the program's own table, so every byte of it
// has a character (the five bytes glibc rejects become their C1 controls).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

enum class Charset : uint8_t {
  Cp437,
  Cp850,
  Cp852,
  Cp865,
  Cp866,
  Cp1250,
  Cp1251,
  Cp1252,
  Latin1,
  Latin2,
  Latin5,
  Latin9,
  Koi8R,
  Koi8U,
  Ascii,
  Utf8,
};

// What a message without charset settings is in, read and written.
inline constexpr Charset kDefaultCharset = Charset::Cp1252;

// Every charset, in the order the settings offer them.
std::span<const Charset> AllCharsets();

// The FidoNet name: "CP437", "LATIN-1", "KOI8-R", "UTF-8", ...
std::string_view CharsetName(Charset charset);
// The charset of a FidoNet name, in any letter case, blanks around it
// ignored; "IBMPC" is CP437. None for a name it does not know.
std::optional<Charset> CharsetByName(std::string_view name);
// The level a CHRS line gives with the name: 1 for ASCII, 4 for UTF-8, 2
// for the 8-bit sets.
int CharsetLevel(Charset charset);
// The control line naming the charset: ^A "CHRS: CP1252 2".
std::string ChrsKludge(Charset charset);
// 0x8D is a soft line break (never shown) only in these; elsewhere it is a
// character ("ì" in CP437, "Н" in CP866, part of "э" in UTF-8).
bool SoftCrBreaksLine(Charset charset);

// The bytes as UTF-8. A byte (or a UTF-8 sequence) that is no character of
// the charset becomes U+FFFD and the decoding goes on.
std::string DecodeText(Charset charset, std::string_view bytes);
// The same, appended to out.
void AppendDecoded(Charset charset, std::string_view bytes, std::string* out);

// A UTF-8 text in a charset. Characters the charset cannot hold are
// listed in unfit (each once, in the order they first appear) and become
// "?" in the bytes. Invalid UTF-8 counts as U+FFFD.
struct EncodedText {
  std::string Bytes;
  std::u32string Unfit;
};
EncodedText EncodeText(Charset charset, std::string_view utf8);
// Appends the characters of utf8 that the charset cannot hold to unfit
// (those not listed there yet).
void CollectUnfit(Charset charset, std::string_view utf8, std::u32string* unfit);

// The UTF-8 text of one code point.
std::string CodePointToUtf8(char32_t codePoint);
// At most maxBytes bytes of a UTF-8 text, never ending inside a character.
std::string CutUtf8(std::string_view utf8, size_t maxBytes);

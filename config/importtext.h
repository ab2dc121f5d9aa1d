// Text helpers the readers of tosser and reader configurations share:
// reading a configuration file line by line through the file-system seam,
// splitting a line into words, the German error texts that name file and
// line, own addresses, include files and their loops.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The lines of a file (found in any letter case of its name), without their
// line ends (LF or CR LF); a DOS end-of-file mark (^Z) ends the text. False
// with a German error naming the path when the file is missing or cannot
// be read.
bool ReadConfigLines(const std::string& path, std::vector<std::string>* lines, std::string* error);

// "<file name>, Zeile <line>", the file named by the last component of its
// path in the spelling it has ("GOLDED.CFG, Zeile 17").
std::string LinePlace(const std::string& path, int line);
// LinePlace + ": " + text ("GOLDED.CFG, Zeile 17: AREADEF ohne Pfad").
std::string LineError(const std::string& path, int line, const std::string& text);

struct ConfigWord {
  std::string Text;
  bool Quoted = false;  // was written in double quotes (removed in Text)
};

// The words of a line, separated by blanks and TABs. A word that starts
// with a double quote runs to the next double quote, blanks included. A
// word that starts with commentChar (0: none) ends the line. False with a
// German error text (without file and line) when a quote is not closed.
bool SplitConfigWords(std::string_view line, char commentChar, std::vector<ConfigWord>* words,
                      std::string* error);

// The index-th word (from 0) of a line split at blanks and TABs only, or
// "": for a line's keyword before the line is split in earnest.
std::string PlainWord(std::string_view line, size_t index);

// The index of the word that closes the parenthesis opened in words[first]
// ("(Loc Pvt)", "-sbadd(2:5020/1, 2:5020/2)"), or npos when none does.
size_t ClosingParenthesis(const std::vector<ConfigWord>& words, size_t first);

// The words from first on, joined by single blanks.
std::string JoinWords(const std::vector<ConfigWord>& words, size_t first);

// The text without leading and trailing blanks and TABs.
std::string TrimBlanks(std::string_view text);

// ASCII letters in lower case, for keywords.
std::string LowerAscii(std::string_view text);

// The word is one of the list's.
template <size_t N>
bool KeywordIn(const std::array<std::string_view, N>& list, std::string_view word) {
  return std::find(list.begin(), list.end(), word) != list.end();
}

// An own address as the area file keeps it ("2:240/5.1", the point left
// out when 0) from a configuration's text, which may carry a domain
// ("2:240/5.1@fidonet"). False when the text is no full address.
bool OwnAddressText(const std::string& text, std::string* address);

// Text of a description or origin as UTF-8: UTF-8 stays, anything else is
// taken as Windows-1252.
std::string ConfigTextToUtf8(const std::string& text);

// The file an include line names: an absolute name as it is, a relative one
// beside the including file.
std::string IncludedPath(const std::string& includingFile, const std::string& name);

// The files being read, innermost last, to refuse include loops and
// runaway nesting.
class IncludeChain {
 public:
  static constexpr size_t kMaxDepth = 16;
  // Enters the file and reads its lines (ReadConfigLines). False with a
  // German error when the file is already being read, the nesting is too
  // deep or the file cannot be read; the error starts with includedAt (the
  // LinePlace of the include line; "" for the first file).
  bool Enter(const std::string& path, const std::string& includedAt,
             std::vector<std::string>* lines, std::string* error);
  // After the last line of the file entered last.
  void Leave() { open_.pop_back(); }

 private:
  std::vector<std::string> open_;
};

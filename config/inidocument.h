// One INI text in memory, line by line, so that a rewrite keeps everything
// a person or an older tool put into the file.
//
// Layout rules:
// - "[name]" opens a section; "key=value" holds a value; lines starting
//   with ";" are comments. Blank, comment and unknown lines, and the order
//   of sections and keys, are kept as they are.
// - Section and key names are compared without regard to letter case
//   (ASCII letters); surrounding blanks of names and values are not part of
//   them; a value in matching double quotes reads without the quotes.
// - A section that appears twice counts as one: reads look through every
//   block of it in file order, the first occurrence of a key wins.
// - A new key goes to the end of its section (before the blank and comment
//   lines that end it), a new section to the end of the text, after one
//   blank line.
// - Lines that are not valid UTF-8 are taken as Windows-1252; the text is
//   always written back as UTF-8, with the line ending the text used
//   ("\r\n" or "\n"; "\n" for a new text) and a UTF-8 byte-order mark when
//   the text had one.
//
// All names and values in and out are UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class IniDocument {
 public:
  IniDocument() = default;

  // Any bytes; never fails.
  static IniDocument Parse(std::string_view bytes);
  std::string Serialize() const;

  // --- reading, with the semantics of the configuration files -----------
  // The value as stored (blanks trimmed, quotes removed, not cut), or
  // nothing when the key is missing.
  std::optional<std::string> Value(std::string_view section, std::string_view key) const;
  // At most kIniValueMaxChars characters; the default when missing.
  std::string ReadString(std::string_view section, std::string_view key,
                         const std::string& defaultValue) const;
  // The default when missing or not a number (see ParseIniInteger).
  int32_t ReadInteger(std::string_view section, std::string_view key, int32_t defaultValue) const;
  // Read as an integer: not 0 is true; the default when missing or not a number.
  bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;
  // The key names of a section in file order, each once, in the spelling
  // of its first occurrence; empty when the section is missing.
  std::vector<std::string> ReadSection(std::string_view section) const;
  // The section names in file order, each once.
  std::vector<std::string> Sections() const;
  bool SectionExists(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view key) const;

  // --- changing ---------------------------------------------------------
  // Replaces the value of the key's first occurrence (keeping that line's
  // layout, and its quotes when it had them) or adds the key, creating the
  // section as needed. Line breaks in a value become blanks; a value with
  // surrounding blanks, or one that begins and ends with a double quote, is
  // written in double quotes so that it reads back unchanged.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, int32_t value);
  // "1" for true, "0" for false.
  void WriteBool(std::string_view section, std::string_view key, bool value);
  // Removes every occurrence of the key; nothing when it is missing.
  void DeleteKey(std::string_view section, std::string_view key);
  // Removes every block of the section with all its lines, except a run of
  // comment lines at the block's end (it introduces what follows).
  void EraseSection(std::string_view section);
  // Gives every block of the section the new name, in place, with all its
  // lines. Nothing when the section is missing; the caller makes sure no
  // section of the new name exists.
  void RenameSection(std::string_view from, std::string_view to);

  bool Empty() const { return lines_.empty(); }

 private:
  enum class LineKind : uint8_t { Blank, Comment, Section, Key, Other };
  struct Line {
    LineKind Kind = LineKind::Other;
    std::string Text;    // the whole line, UTF-8, without its line ending
    std::string Name;    // section name or key name, trimmed
    size_t NameBegin = 0;   // Section: position of the name inside Text
    size_t NameEnd = 0;
    size_t ValueBegin = 0;  // Key: where the value starts inside Text
    int Section = -1;       // index of the section line this line belongs to
  };

  static Line ClassifyLine(std::string text);
  const Line* FindKey(std::string_view section, std::string_view key) const;
  void Renumber();

  std::vector<Line> lines_;
  bool crlf_ = false;
  bool bom_ = false;
};

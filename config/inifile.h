// Our INI-file object: the operations the windows need on the two
// configuration files, with the semantics of the Windows INI files they
// were made with (see inidocument.h for the layout rules).
//
// Every operation opens the file, reads or writes it and closes it again;
// nothing is kept between calls, so a hand edit takes effect at the next
// read. The file is found in any letter case of its name (a missing file is
// created with the spelling given). A missing file reads as a file without
// keys; so does a file that cannot be read.
//
// Every write reads the file, changes it in memory, writes the whole text
// to a new temporary file in the same directory, forces it to disk and
// renames it over the file: after a crash there is the old file or the new
// one, never half a file. The file keeps its permissions, and a file that is
// a symbolic link stays one: its target is rewritten in the target's
// directory. A file that exists but cannot be read is not
// written (that would lose its contents): the write fails. All access goes
// through the file-system seam.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "config/inidocument.h"

// The result of a write. A failed write left the file as it was and carries
// the text for the error dialog the windows show ("Kann nicht nach %s
// schreiben" with the file's path); the command that wrote stops there:
//
//   if (IniResult r = ini.SetUserName(name); !r.Ok()) {
//     ui.ShowError(r.Message());
//     return;
//   }
class [[nodiscard]] IniResult {
 public:
  IniResult() = default;  // success
  static IniResult WriteFailed(std::string path, uint16_t code);

  bool Ok() const { return code_ == 0; }
  // The DOS error code of the step that failed (0 on success).
  uint16_t Code() const { return code_; }
  // The path of the file that could not be written ("" on success).
  const std::string& Path() const { return path_; }
  // "Kann nicht nach <path> schreiben", or "" on success.
  std::string Message() const;

 private:
  std::string path_;
  uint16_t code_ = 0;
};

// The error text of a failed write.
inline constexpr const char* kIniWriteErrorFormat = "Kann nicht nach %s schreiben";

class IniFile {
 public:
  explicit IniFile(std::string path);

  // The path as given.
  const std::string& Path() const { return path_; }
  // The path under which the file exists now (any letter case), or the
  // path as given when it does not exist.
  std::string ResolvedPath() const;
  bool Exists() const;

  // Reading (see IniDocument for the encodings).
  std::string ReadString(std::string_view section, std::string_view key,
                         const std::string& defaultValue) const;
  int32_t ReadInteger(std::string_view section, std::string_view key, int32_t defaultValue) const;
  bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;
  // The key names of a section.
  std::vector<std::string> ReadSection(std::string_view section) const;
  bool SectionExists(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view key) const;
  // The whole file in one read, for a reader that needs many keys at once
  // (an empty document when missing or unreadable).
  IniDocument Load() const;

  // Writing: the file, the section and the key are created as needed.
  IniResult WriteString(std::string_view section, std::string_view key, std::string_view value);
  IniResult WriteInteger(std::string_view section, std::string_view key, int32_t value);
  IniResult WriteBool(std::string_view section, std::string_view key, bool value);
  IniResult DeleteKey(std::string_view section, std::string_view key);
  IniResult EraseSection(std::string_view section);
  // Several changes in one rewrite: the file is read, edit changes the
  // document, and the result is written once (all changes or none).
  IniResult Update(const std::function<void(IniDocument&)>& edit);

 private:
  std::string path_;
};

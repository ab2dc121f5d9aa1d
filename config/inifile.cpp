#include "config/inifile.h"

#include <memory>

#include "msgbase/core/fileio.h"
#include "msgbase/core/wholefile.h"

IniResult IniResult::WriteFailed(std::string path, uint16_t code) {
  IniResult result;
  result.path_ = std::move(path);
  result.code_ = code == 0 ? 31 : code;  // a failure never reads as success
  return result;
}

std::string IniResult::Message() const {
  if (Ok()) return std::string();
  std::string text = kIniWriteErrorFormat;
  size_t at = text.find("%s");
  return text.replace(at, 2, path_);
}

IniFile::IniFile(std::string path) : path_(std::move(path)) {}

std::string IniFile::ResolvedPath() const { return ResolvePathCase(path_); }

bool IniFile::Exists() const { return FileExists(path_); }

IniDocument IniFile::Load() const {
  std::string text;
  bool exists = false;
  if (ReadFileWhole(ResolvedPath(), &text, &exists) != 0) return IniDocument();
  return IniDocument::Parse(text);
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                const std::string& defaultValue) const {
  return Load().ReadString(section, key, defaultValue);
}

int32_t IniFile::ReadInteger(std::string_view section, std::string_view key,
                             int32_t defaultValue) const {
  return Load().ReadInteger(section, key, defaultValue);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
  return Load().ReadBool(section, key, defaultValue);
}

std::vector<std::string> IniFile::ReadSection(std::string_view section) const {
  return Load().ReadSection(section);
}

bool IniFile::SectionExists(std::string_view section) const {
  return Load().SectionExists(section);
}

bool IniFile::ValueExists(std::string_view section, std::string_view key) const {
  return Load().ValueExists(section, key);
}

IniResult IniFile::Update(const std::function<void(IniDocument&)>& edit) {
  std::string path = ResolvedPath();
  std::string old;
  bool exists = false;
  // A file that is there but cannot be read must not be replaced by a
  // text made without its contents.
  if (uint16_t code = ReadFileWhole(path, &old, &exists); code != 0) {
    return IniResult::WriteFailed(path, code);
  }
  IniDocument doc = IniDocument::Parse(old);
  edit(doc);
  std::string bytes = doc.Serialize();
  if (bytes == old && (exists || bytes.empty())) return IniResult();  // nothing changed
  if (uint16_t code = WriteFileReplacing(path, bytes); code != 0) {
    return IniResult::WriteFailed(path, code);
  }
  return IniResult();
}

IniResult IniFile::WriteString(std::string_view section, std::string_view key,
                               std::string_view value) {
  return Update([&](IniDocument& doc) { doc.WriteString(section, key, value); });
}

IniResult IniFile::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
  return Update([&](IniDocument& doc) { doc.WriteInteger(section, key, value); });
}

IniResult IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  return Update([&](IniDocument& doc) { doc.WriteBool(section, key, value); });
}

IniResult IniFile::DeleteKey(std::string_view section, std::string_view key) {
  return Update([&](IniDocument& doc) { doc.DeleteKey(section, key); });
}

IniResult IniFile::EraseSection(std::string_view section) {
  return Update([&](IniDocument& doc) { doc.EraseSection(section); });
}

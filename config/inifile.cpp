#include "config/inifile.h"

#include <memory>

#include "msgbase/core/fileio.h"
#include "msgbase/core/filesystem.h"

namespace {

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The whole file. A file that does not exist is an empty text (exists
// false); any other failure is its error code.
uint16_t ReadWholeText(const std::string& path, std::string* text, bool* exists) {
  text->clear();
  *exists = false;
  std::unique_ptr<FsFile> file;
  uint16_t code = Fs().Open(path, OpenAccess::ReadOnly, OpenDisposition::Existing, &file);
  if (code == DosErrFileNotFound || code == DosErrPathNotFound) return 0;
  if (code != 0) return code;
  *exists = true;
  // Read to the end rather than trusting the size: the file may change.
  constexpr size_t kChunk = 64 * 1024;
  for (;;) {
    size_t old = text->size();
    text->resize(old + kChunk);
    size_t done = 0;
    code = file->ReadAt(static_cast<int64_t>(old), text->data() + old, kChunk, &done);
    text->resize(old + done);
    if (code != 0 || done == 0) break;
  }
  file->Close();  // nothing was written; a failing close changes nothing
  if (code != 0) text->clear();
  return code;
}

// Writes the text to a new file beside the path and renames it over the
// path, so that the path holds either the old or the whole new text.
uint16_t WriteReplacing(const std::string& path, const std::string& bytes) {
  std::string temp;
  uint16_t code = Fs().CreateUnique(DirectoryOf(path), &temp);
  if (code != 0) return code;
  std::unique_ptr<FsFile> file;
  code = Fs().Open(temp, OpenAccess::ReadWrite, OpenDisposition::Existing, &file);
  if (code == 0) code = file->WriteAt(0, bytes.data(), bytes.size());
  if (code == 0) code = file->Sync();
  if (file) {
    uint16_t closed = file->Close();
    if (code == 0) code = closed;
  }
  if (code == 0) code = Fs().Replace(temp, path);
  if (code != 0) Fs().Remove(temp);
  return code;
}

}  // namespace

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
  if (ReadWholeText(ResolvedPath(), &text, &exists) != 0) return IniDocument();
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
  if (uint16_t code = ReadWholeText(path, &old, &exists); code != 0) {
    return IniResult::WriteFailed(path, code);
  }
  IniDocument doc = IniDocument::Parse(old);
  edit(doc);
  std::string bytes = doc.Serialize();
  if (bytes == old && (exists || bytes.empty())) return IniResult();  // nothing changed
  if (uint16_t code = WriteReplacing(path, bytes); code != 0) {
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

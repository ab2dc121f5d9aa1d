// The consistency check of a base (varnel-mb check): what the files of one
// base say about each other, in German for a user after a crash or before a
// repair. A check changes nothing: it opens the files for reading only and
// never through OpenBase, which makes missing files in some formats.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CheckFinding {
  // An error: the files do not fit together. A warning: worth knowing, but
  // usual (a last-read pointer above the highest message after a tosser
  // renumbered) or harmless (bytes no message owns).
  bool Error = true;
  std::string Text;
  friend bool operator==(const CheckFinding&, const CheckFinding&) = default;
};

class CheckReport {
 public:
  void Error(std::string text) { findings_.push_back({true, std::move(text)}); }
  void Warning(std::string text) { findings_.push_back({false, std::move(text)}); }
  // Nothing of the base exists at the location.
  void SetMissing() { missing_ = true; }

  bool Missing() const { return missing_; }
  const std::vector<CheckFinding>& Findings() const { return findings_; }
  int Errors() const;
  int Warnings() const;
  // The texts of the errors, or of every finding.
  std::vector<std::string> ErrorTexts() const;
  std::vector<std::string> Texts() const;

 private:
  bool missing_ = false;
  std::vector<CheckFinding> findings_;
};

// The usual findings: a file that is missing, one that cannot be read, and
// one whose size is no whole number of records.
std::string MissingFileText(const std::string& path);
std::string UnreadableText(const std::string& name, uint16_t error);
std::string PartialRecordText(const std::string& name, int64_t size, uint32_t recordSize);
// The file name at the end of a path.
std::string BaseName(const std::string& path);

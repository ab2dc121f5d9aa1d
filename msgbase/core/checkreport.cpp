/*
 * Counts and lists the findings of a check in the order they were added, and words the usual ones
 * in German.
 */
#include "msgbase/core/checkreport.h"

#include <algorithm>

#include "msgbase/core/fileio.h"

int CheckReport::Errors() const {
  return static_cast<int>(std::count_if(findings_.begin(), findings_.end(),
                                        [](const CheckFinding& f) { return f.Error; }));
}

// Every finding is either an error or a warning, so the rest after the errors are the warnings.
int CheckReport::Warnings() const { return static_cast<int>(findings_.size()) - Errors(); }

std::vector<std::string> CheckReport::ErrorTexts() const {
  std::vector<std::string> texts;
  for (const CheckFinding& f : findings_) {
    if (f.Error) texts.push_back(f.Text);
  }
  return texts;
}

std::vector<std::string> CheckReport::Texts() const {
  std::vector<std::string> texts;
  for (const CheckFinding& f : findings_) texts.push_back(f.Text);
  return texts;
}

std::string BaseName(const std::string& path) {
  // A path without a slash is already a bare name; one that ends in a slash gives an empty name.
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string MissingFileText(const std::string& path) {
  return "Die Datei " + BaseName(path) + " fehlt.";
}

std::string UnreadableText(const std::string& name, uint16_t error) {
  return "Die Datei " + name + " kann nicht gelesen werden (Code " + std::to_string(error) + ").";
}

// Only words the finding: the caller has already compared the sizes, for example 130 bytes against
// records of 128.
std::string PartialRecordText(const std::string& name, int64_t size, uint32_t recordSize) {
  return name + " endet mit einem angebrochenen Eintrag: " + std::to_string(size) +
         " Bytes sind kein Vielfaches von " + std::to_string(recordSize) + ".";
}

// The consistency check of a *.MSG area: every message file has at least
// its header, no number is there twice, no temporary file of a cut save is
// left, and the last-read pointers. Nothing is written.
#include <algorithm>
#include <map>

#include "msgbase/core/bytes.h"
#include "msgbase/core/checkedfile.h"
#include "msgbase/fido/fidomsgbase.h"
#include "msgbase/fido/fidonumbermap.h"

namespace {

std::string Num(int64_t n) { return std::to_string(n); }

// The files UniqueTempName makes while a message is composed.
bool TemporaryName(const std::string& name) { return name.rfind("vnl~", 0) == 0; }

}  // namespace

CheckReport TFidoMsgBase::CheckBase() {
  CheckReport report;
  std::vector<DirEntry> entries;
  if (!DirectoryExists(S.BasePath) || ListDirectory(S.BasePath, &entries) != 0) {
    report.SetMissing();
    return report;
  }
  std::sort(entries.begin(), entries.end(),
            [](const DirEntry& a, const DirEntry& b) { return a.Name < b.Name; });
  std::map<int32_t, std::string> numbers;
  int32_t highest = 0;
  for (const DirEntry& e : entries) {
    if (e.IsDirectory) continue;
    if (TemporaryName(e.Name)) {
      report.Warning("Die Datei " + e.Name +
                     " ist von einem abgebrochenen Speichern übrig; sie gehört zu keiner "
                     "Nachricht.");
      continue;
    }
    const int32_t n = FidoNumberMap::NumberOfFileName(e.Name);
    if (n == 0 || e.Name[0] == '.') continue;
    auto [it, fresh] = numbers.emplace(n, e.Name);
    if (!fresh) {
      report.Warning("Die Dateien " + it->second + " und " + e.Name + " tragen dieselbe Nummer " +
                     Num(n) + "; gelesen wird nur eine.");
      continue;
    }
    highest = std::max(highest, n);
    CheckedFile file;
    if (uint16_t r = file.Open(S.BasePath + e.Name)) {
      report.Error(UnreadableText(e.Name, r));
    } else if (file.Size() < fido::kTextStart) {
      report.Error("Die Nachricht " + Num(n) + " (" + e.Name + ") ist kürzer als ihr Kopf (" +
                   Num(file.Size()) + " von " + Num(fido::kTextStart) + " Bytes).");
    }
  }

  // The last-read pointers.
  CheckedFile lastRead;
  std::vector<uint8_t> words;
  uint16_t error = 0;
  if (lastRead.Open(LastReadPath()) == 0 && lastRead.ReadAll(&words, &error)) {
    for (size_t user = 0; (user + 1) * 2 <= words.size(); ++user) {
      const uint16_t read = GetU16(words.data() + user * 2);
      if (read > highest) {
        report.Warning("Zuletzt gelesen (Benutzer " + Num(static_cast<int64_t>(user)) +
                       ") ist Nachricht " + Num(read) + ", die höchste ist " + Num(highest) + ".");
      }
    }
  }
  return report;
}

// The consistency check of an Ezycom area: every header record against the
// text file, the area's count in MSGCOUNT.BBS against its header file, the
// recipient index entries of the area against its headers, the sizes of the
// shared index files, and the area's last-read word. Nothing is written.
#include "msgbase/core/bytes.h"
#include "msgbase/core/checkedfile.h"
#include "msgbase/ezycom/ezycommsgbase.h"

using namespace ezycom;

namespace {

std::string Num(int64_t n) { return std::to_string(n); }

}  // namespace

CheckReport TEzycomMsgBase::CheckBase() {
  CheckReport report;
  if (!AreaValid(S.Area)) {
    report.Error("Area " + Num(S.Area) + " gibt es nicht; Ezycom kennt die Areas " +
                 Num(kFirstArea) + " bis " + Num(kLastArea) + ".");
    return report;
  }
  CheckedFile headers, texts;
  const uint16_t headerOpen = headers.Open(HeaderPath());
  const uint16_t textOpen = texts.Open(TextPath());
  if (headerOpen == DosErrFileNotFound && textOpen == DosErrFileNotFound) {
    report.SetMissing();
    return report;
  }
  for (const auto& [open, path] :
       {std::pair{headerOpen, HeaderPath()}, std::pair{textOpen, TextPath()}}) {
    if (open == DosErrFileNotFound) report.Error(MissingFileText(path));
    if (open != 0 && open != DosErrFileNotFound) report.Error(UnreadableText(BaseName(path), open));
  }
  if (headerOpen != 0 || textOpen != 0) return report;

  std::vector<uint8_t> records;
  uint16_t error = 0;
  if (!headers.ReadAll(&records, &error)) {
    report.Error(UnreadableText(headers.Name(), error));
    return report;
  }
  if (records.size() % kHeaderSize != 0) {
    report.Error(PartialRecordText(headers.Name(), headers.Size(), kHeaderSize));
  }
  const int64_t count = static_cast<int64_t>(records.size() / kHeaderSize);
  for (int64_t n = 1; n <= count; ++n) {
    const uint8_t* r = records.data() + (n - 1) * kHeaderSize;
    const std::string what = "Nachricht " + Num(n);
    const int64_t start = GetI32(r + kOffTextStart), length = GetI32(r + kOffTextLength);
    if (start < 0 || length < 0 || start + length > texts.Size()) {
      report.Error(what + ": der Text (ab " + Num(start) + ", " + Num(length) +
                   " Bytes) liegt nicht in " + texts.Name() + " (" + Num(texts.Size()) +
                   " Bytes).");
    }
    if (r[kOffToName] > kNameCapacity || r[kOffFromName] > kNameCapacity ||
        r[kOffSubject] > kSubjectCapacity) {
      report.Error(what + ": ein Name oder der Betreff ist länger als sein Feld.");
    }
  }

  // The area's count of saved messages.
  CheckedFile counts;
  std::vector<uint8_t> word;
  if (counts.Open(BasePath(kCountFileName)) != 0) {
    report.Warning(MissingFileText(kCountFileName) + " Das nächste Speichern legt sie an.");
  } else if (counts.Read(int64_t{S.Area - 1} * 2, 2, &word, &error) && word.size() == 2 &&
             GetU16(word.data()) != static_cast<uint16_t>(count)) {
    report.Error(counts.Name() + " zählt für Area " + Num(S.Area) + " " + Num(GetU16(word.data())) +
                 " Nachrichten, " + headers.Name() + " hat " + Num(count) + ".");
  }
  CheckedFile exports;
  if (exports.Open(BasePath(kExportFileName)) == 0 && exports.Size() < kExportSize) {
    report.Warning(exports.Name() + " hat " + Num(exports.Size()) + " Bytes statt " +
                   Num(kExportSize) + ".");
  }

  // The area's entries of the recipient index name its messages.
  CheckedFile fast;
  std::vector<uint8_t> entries;
  if (fast.Open(BasePath(kFastFileName)) == 0 && fast.ReadAll(&entries, &error)) {
    if (entries.size() % kFastEntrySize != 0) {
      report.Error(PartialRecordText(fast.Name(), fast.Size(), kFastEntrySize));
    }
    for (size_t at = 0; at + kFastEntrySize <= entries.size(); at += kFastEntrySize) {
      if (GetU16(entries.data() + at + 4) != S.Area) continue;
      const int64_t n = GetU16(entries.data() + at + 6);
      // Numbers are kept in 16 bits: beyond them every entry may be right.
      if (count <= 0xFFFF && (n < 1 || n > count)) {
        report.Error(fast.Name() + " nennt Nachricht " + Num(n) + " der Area, sie hat " +
                     Num(count) + ".");
      } else if (n >= 1 && n <= count &&
                 GetU32(entries.data() + at) !=
                     NameCrc(GetString(records.data() + (n - 1) * kHeaderSize + kOffToName,
                                       kNameCapacity))) {
        report.Warning(fast.Name() + " nennt für Nachricht " + Num(n) +
                       " einen anderen Empfänger als ihr Kopf.");
      }
    }
  }

  // The area's last-read word: above the highest message is usual after
  // the area was renumbered.
  CheckedFile lastRead;
  if (lastRead.Open(BasePath(kLastReadFileName)) == 0 &&
      lastRead.Read(LastReadOffset(S.Area), 2, &word, &error) && word.size() == 2 &&
      GetU16(word.data()) > count + 1) {
    report.Warning("Zuletzt gelesen in Area " + Num(S.Area) + " ist Nachricht " +
                   Num(GetU16(word.data()) - 1) + ", die höchste ist " + Num(count) + ".");
  }
  return report;
}

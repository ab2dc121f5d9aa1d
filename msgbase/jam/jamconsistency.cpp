// The consistency check of a JAM base: the base header, every index record
// against the message header it names (number, subfields, text within the
// text file), the count of active messages against what the index and the
// headers hold, and the last-read records. Nothing is written.
#include "msgbase/core/bytes.h"
#include "msgbase/core/checkedfile.h"
#include "msgbase/core/siblingfile.h"
#include "msgbase/jam/jammsgbase.h"

namespace {

std::string Num(int64_t n) { return std::to_string(n); }

}  // namespace

CheckReport TJamMsgBase::CheckBase() {
  CheckReport report;
  CheckedFile header, text, index;
  const struct {
    CheckedFile* File;
    const char* Ext;
  } files[] = {{&header, jam::kHeaderExt}, {&text, jam::kTextExt}, {&index, jam::kIndexExt}};
  uint16_t opened[3];
  for (size_t i = 0; i < 3; ++i) opened[i] = files[i].File->Open(FileName(files[i].Ext));
  if (opened[0] == DosErrFileNotFound && opened[1] == DosErrFileNotFound &&
      opened[2] == DosErrFileNotFound) {
    report.SetMissing();
    return report;
  }
  for (size_t i = 0; i < 3; ++i) {
    if (opened[i] == DosErrFileNotFound) report.Error(MissingFileText(FileName(files[i].Ext)));
    if (opened[i] != 0 && opened[i] != DosErrFileNotFound) {
      report.Error(UnreadableText(BaseName(FileName(files[i].Ext)), opened[i]));
    }
  }
  if (opened[0] != 0 || opened[1] != 0 || opened[2] != 0) return report;

  std::vector<uint8_t> base, records;
  uint16_t error = 0;
  if (!header.Read(0, jam::kBaseHeaderSize, &base, &error) || !index.ReadAll(&records, &error)) {
    report.Error(UnreadableText(error == 0 ? index.Name() : header.Name(), error));
    return report;
  }
  if (base.size() < jam::kBaseHeaderSize) {
    report.Error(header.Name() + " ist kürzer als der Basiskopf (" + Num(header.Size()) + " von " +
                 Num(jam::kBaseHeaderSize) + " Bytes).");
    return report;
  }
  if (GetU32(base.data() + jam::kBhSignature) != jam::kSignature) {
    report.Error(header.Name() + " beginnt nicht mit der Kennung einer JAM-Base.");
    return report;
  }
  if (records.size() % jam::kIndexRecordSize != 0) {
    report.Error(PartialRecordText(index.Name(), index.Size(), jam::kIndexRecordSize));
  }
  const int64_t first = GetU32(base.data() + jam::kBhBaseMsgNum);
  const int64_t count = static_cast<int64_t>(records.size() / jam::kIndexRecordSize);
  const int64_t headerSize = header.Size(), textSize = text.Size();

  int64_t active = 0;
  for (int64_t p = 0; p < count; ++p) {
    const uint8_t* r = records.data() + p * jam::kIndexRecordSize;
    const uint32_t toCrc = GetU32(r + jam::kIxToCrc), offset = GetU32(r + jam::kIxHeaderOffset);
    // Deleted: marked by the header offset, or by the recipient CRC of all
    // ones where no live header stands at the offset (those ones are also
    // the CRC of an empty name).
    if ((offset & 0x80000000u) != 0) continue;
    const std::string what = "Nachricht " + Num(first + p);
    std::vector<uint8_t> fixed;
    if (offset < jam::kBaseHeaderSize ||
        int64_t{offset} + static_cast<int64_t>(jam::kMsgHeaderSize) > headerSize ||
        !header.Read(offset, jam::kMsgHeaderSize, &fixed, &error) ||
        fixed.size() < jam::kMsgHeaderSize) {
      // A record marked by its recipient CRC alone names no header.
      if (toCrc != jam::kDeletedIndexValue) {
        report.Error(what + ": der Index zeigt auf " + Num(offset) + ", außerhalb der Köpfe in " +
                     header.Name() + ".");
      }
      continue;
    }
    const uint8_t* h = fixed.data();
    if (GetU32(h + jam::kMhSignature) != jam::kSignature) {
      if (toCrc != jam::kDeletedIndexValue) {
        report.Error(what + ": der Index zeigt auf " + Num(offset) +
                     ", dort steht kein Nachrichtenkopf.");
      }
      continue;
    }
    // Deleted in its header (as tools that thin a base leave it): its other
    // fields no longer count.
    if ((GetU32(h + jam::kMhAttributes) & jam::kAttrDeleted) != 0) continue;
    ++active;
    if (GetU32(h + jam::kMhMsgNum) != first + p) {
      report.Error(what + ": ihr Kopf bei " + Num(offset) + " trägt die Nummer " +
                   Num(GetU32(h + jam::kMhMsgNum)) + ".");
    }
    const int64_t subfields = GetU32(h + jam::kMhSubfieldLength);
    const int64_t subfieldStart = int64_t{offset} + static_cast<int64_t>(jam::kMsgHeaderSize);
    std::vector<uint8_t> area;
    if (subfieldStart + subfields > headerSize) {
      report.Error(what + ": die Zusatzfelder (" + Num(subfields) +
                   " Bytes) reichen über das Ende von " + header.Name() + " hinaus.");
    } else if (header.Read(subfieldStart, static_cast<uint32_t>(subfields), &area, &error)) {
      bool cut = false;
      for (size_t at = 0; at < area.size();) {
        if (area.size() - at < jam::kSubfieldHeaderSize ||
            GetU32(area.data() + at + jam::kSfDataLength) >
                area.size() - at - jam::kSubfieldHeaderSize) {
          cut = true;
          break;
        }
        at += jam::kSubfieldHeaderSize + GetU32(area.data() + at + jam::kSfDataLength);
      }
      if (cut) {
        report.Error(what + ": ein Zusatzfeld reicht über die Zusatzfelder des Kopfes hinaus.");
      }
      // (The recipient CRC of the index is not compared: tossers compute it
      // in more than one way.)
    }
    const int64_t textOffset = GetU32(h + jam::kMhTextOffset);
    const int64_t textLength = GetU32(h + jam::kMhTextLength);
    if (textOffset + textLength > textSize) {
      report.Error(what + ": der Text (ab " + Num(textOffset) + ", " + Num(textLength) +
                   " Bytes) reicht über das Ende von " + text.Name() + " (" + Num(textSize) +
                   " Bytes) hinaus.");
    }
  }
  const int64_t counted = GetU32(base.data() + jam::kBhActiveMsgs);
  if (counted != active) {
    report.Error("Der Basiskopf zählt " + Num(counted) + " aktive Nachrichten, Index und Köpfe " +
                 Num(active) + ".");
  }

  // The last-read records: a pointer above the highest message is usual
  // after a tosser renumbered the base.
  CheckedFile lastRead;
  std::vector<uint8_t> pointers;
  if (lastRead.Open(SiblingFileName(S.BasePath, jam::kHeaderExt, jam::kLastReadExt)) == 0 &&
      lastRead.ReadAll(&pointers, &error)) {
    if (pointers.size() % jam::kLastReadRecordSize != 0) {
      report.Error(PartialRecordText(lastRead.Name(), lastRead.Size(), jam::kLastReadRecordSize));
    }
    const int64_t highest = first + count - 1;
    for (size_t at = 0; at + jam::kLastReadRecordSize <= pointers.size();
         at += jam::kLastReadRecordSize) {
      const int64_t read = GetU32(pointers.data() + at + jam::kLrHighReadMsg);
      if (read > highest) {
        report.Warning("Zuletzt gelesen (Benutzer " +
                       Num(GetU32(pointers.data() + at + jam::kLrUserId)) + ") ist Nachricht " +
                       Num(read) + ", die höchste ist " + Num(count == 0 ? 0 : highest) + ".");
      }
    }
  }
  return report;
}

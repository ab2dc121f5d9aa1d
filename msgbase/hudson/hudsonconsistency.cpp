// The consistency check of a Hudson base, for the board of the object and
// the files it shares with the other boards: the record counts of the
// three parallel files, every index record against its header and its
// recipient record, the texts within MSGTXT.BBS, the numbers in their
// order, the counters of MSGINFO.BBS against what the records hold, the
// export lists, and the board's last-read pointers. Nothing is written.
#include <algorithm>
#include <array>

#include "msgbase/core/bytes.h"
#include "msgbase/core/checkedfile.h"
#include "msgbase/hudson/hudsonmsgbase.h"

using namespace hudson;

namespace {

std::string Num(int64_t n) { return std::to_string(n); }

// One of the three files in which record k belongs to the same message, held whole in memory.
// Records counts complete records, while Bytes may end with a partial one.
struct Parallel {
  const char* Name;
  uint32_t RecordSize;
  std::vector<uint8_t> Bytes;
  int64_t Records = 0;
};

}  // namespace

// Works in stages. A bad board number or a file that is absent or unreadable ends the check early,
// because later stages index into the contents; wrong sizes and contradicting records are reported
// and the check goes on with what can still be compared.
CheckReport THudsonMsgBase::CheckBase() {
  CheckReport report;
  // The board number later selects an array element and an offset in the last-read records, so it
  // must be in range first.
  if (!ValidBoard(S.Board)) {
    report.Error("Brett " + Num(S.Board) + " gibt es nicht; Hudson kennt die Bretter 1 bis " +
                 Num(kBoards) + ".");
    return report;
  }
  CheckedFile info, idx, toIdx, hdr, txt;
  const struct {
    CheckedFile* File;
    const char* Name;
  } files[] = {{&info, kInfoName},
               {&idx, kIdxName},
               {&toIdx, kToIdxName},
               {&hdr, kHdrName},
               {&txt, kTxtName}};
  uint16_t opened[5];
  int missing = 0;
  for (size_t i = 0; i < 5; ++i) {
    opened[i] = files[i].File->Open(FilePath(files[i].Name));
    if (opened[i] == DosErrFileNotFound) ++missing;
  }
  // All five files absent means there is no base, which is a state of its own; one to four absent
  // are reported one by one as errors.
  if (missing == 5) {
    report.SetMissing();
    return report;
  }
  for (size_t i = 0; i < 5; ++i) {
    if (opened[i] == DosErrFileNotFound) {
      report.Error(MissingFileText(files[i].Name) + " OpenBase verweigert die Base (5000).");
    } else if (opened[i] != 0) {
      report.Error(UnreadableText(files[i].Name, opened[i]));
    }
  }
  // Leaving after the loop, not inside it, lets one run name each file that could not be opened.
  if (report.Errors() > 0) return report;

  std::vector<uint8_t> counters;
  uint16_t error = 0;
  if (!info.ReadAll(&counters, &error)) {
    report.Error(UnreadableText(info.Name(), error));
    return report;
  }
  if (counters.size() != kInfoSize) {
    report.Error(info.Name() + " hat " + Num(info.Size()) + " Bytes statt " + Num(kInfoSize) +
                 "; OpenBase verweigert die Base (5000).");
    // Brings the buffer to exactly the size the counter reads below rely on. Counters cut off in a
    // short file become 0 and can lead to further reports there.
    counters.resize(kInfoSize, 0);
  }

  // The three parallel files: a record for every message in each.
  Parallel parallel[] = {
      {kHdrName, kHdrSize, {}}, {kToIdxName, kToIdxSize, {}}, {kIdxName, kIdxSize, {}}};
  // Same order as the table above: the loops and messages below use 0 for headers, 1 for
  // recipients and 2 for the index in both arrays.
  CheckedFile* parallelFiles[] = {&hdr, &toIdx, &idx};
  for (size_t i = 0; i < 3; ++i) {
    Parallel& p = parallel[i];
    if (!parallelFiles[i]->ReadAll(&p.Bytes, &error)) {
      report.Error(UnreadableText(parallelFiles[i]->Name(), error));
      return report;
    }
    if (p.Bytes.size() % p.RecordSize != 0) {
      report.Error(
          PartialRecordText(parallelFiles[i]->Name(), parallelFiles[i]->Size(), p.RecordSize));
    }
    p.Records = static_cast<int64_t>(p.Bytes.size() / p.RecordSize);
  }
  // Just the records present in all three files are compared. Counts of 12, 12 and 11 give 11
  // common records and a difference of 1, read as a save cut short; 12, 12 and 10 differ by 2,
  // beyond the limit Inspect allows.
  const int64_t records = std::min({parallel[0].Records, parallel[1].Records, parallel[2].Records});
  const int64_t longest = std::max({parallel[0].Records, parallel[1].Records, parallel[2].Records});
  if (longest != records) {
    report.Error(std::string(longest - records == 1
                                 ? "Ein abgebrochenes Speichern: "
                                 : "Die Dateien passen nicht zusammen, OpenBase verweigert die "
                                   "Base (5000): ") +
                 parallelFiles[0]->Name() + " hat " + Num(parallel[0].Records) + ", " +
                 parallelFiles[1]->Name() + " " + Num(parallel[1].Records) + " und " +
                 parallelFiles[2]->Name() + " " + Num(parallel[2].Records) + " Datensätze.");
  }

  // Every record of the three files against the others.
  const int64_t blocks = txt.Size() / kTxtSize;
  // One element more than there are boards, so that board n is found at index n.
  std::array<int64_t, kBoards + 1> live{};
  int64_t total = 0, highest = 0, previous = 0, previousRecord = -1;
  std::array<int64_t, kBoards + 1> highestOnBoard{};
  for (int64_t k = 0; k < records; ++k) {
    const uint8_t* h = parallel[0].Bytes.data() + k * kHdrSize;
    const uint8_t* to = parallel[1].Bytes.data() + k * kToIdxSize;
    const uint8_t* ix = parallel[2].Bytes.data() + k * kIdxSize;
    const uint16_t indexed = GetU16(ix);
    const int board = ix[2];
    const uint16_t number = GetU16(h + hdr::kNumber);
    const bool deleted = (h[hdr::kMsgAttr] & kMsgDeleted) != 0;
    const std::string what = "Datensatz " + Num(k + 1) + " (Nachricht " + Num(number) + ")";
    if ((indexed == kDeletedNumber) != deleted) {
      report.Error(what + ": " +
                   (deleted ? "der Kopf nennt sie gelöscht, der Index nicht."
                            : "der Index nennt sie gelöscht, der Kopf nicht."));
    }
    // The index decides what counts as live: a record deleted there is left out of the counts and
    // the number order, and one that just the header calls deleted is still counted.
    if (indexed == kDeletedNumber) continue;
    if (indexed != number) {
      report.Error(what + ": der Index nennt die Nummer " + Num(indexed) + ".");
    }
    if (!ValidBoard(board)) {
      report.Error(what + ": der Index nennt das Brett " + Num(board) + ", das es nicht gibt.");
      // The board is a raw byte from the file and is used as an array index below, so a bad one
      // must not get that far. The record is then missing from the totals too, which can make the
      // counters disagree as well.
      continue;
    }
    if (h[hdr::kBoard] != board) {
      report.Error(what + ": der Index nennt das Brett " + Num(board) + ", der Kopf das Brett " +
                   Num(h[hdr::kBoard]) + ".");
    }
    // The recipient, or the mark of a message read since (a message saved
    // as received keeps its name).
    const std::string listed = GetPascalString(to, hdr::kNameCap);
    if (listed != GetPascalString(h + hdr::kTo, hdr::kNameCap) && listed != kReceivedName) {
      report.Error(what + ": " + parallelFiles[1]->Name() +
                   " nennt einen anderen Empfänger als der Kopf.");
    }
    const int64_t start = GetU16(h + hdr::kStartBlock), count = GetU16(h + hdr::kNumBlocks);
    // The sum is formed in 64 bits, so two large 16-bit values cannot wrap. Start 10 and count 3
    // cover blocks 10 to 12: a text file of 13 blocks holds them, one of 12 is reported.
    if (start + count > blocks) {
      report.Error(what + ": der Text (Blöcke " + Num(start) + " bis " + Num(start + count - 1) +
                   ") reicht über " + txt.Name() + " (" + Num(blocks) + " Blöcke) hinaus.");
    }
    // Gaps are fine, equal numbers are not. As the comparison moves on with each live record, 5,
    // 9, 6, 7 is reported once, at 6.
    if (previousRecord >= 0 && number <= previous) {
      report.Error(what + " folgt auf Nachricht " + Num(previous) +
                   ": die Nummern steigen nicht an, und die Suche übergeht Nachrichten.");
    }
    previous = number;
    previousRecord = k;
    ++live[board];
    ++total;
    // A maximum and not the last number seen, since the order may be broken.
    highest = std::max<int64_t>(highest, number);
    highestOnBoard[board] = std::max<int64_t>(highestOnBoard[board], number);
  }

  // The counters of MSGINFO.BBS against what the records hold.
  Counters c{};
  std::copy(counters.begin(), counters.begin() + kInfoSize, c.begin());
  // A save cut short may already be counted here while its record is not among the common ones, so
  // it can show up as a difference of one.
  if (GetU16(c.data() + info::kTotal) != total) {
    report.Error(info.Name() + " zählt " + Num(GetU16(c.data() + info::kTotal)) +
                 " Nachrichten, die Dateien halten " + Num(total) + ".");
  }
  for (int board = 1; board <= kBoards; ++board) {
    if (BoardCount(c, board) != live[board]) {
      report.Error(info.Name() + " zählt auf Brett " + Num(board) + " " +
                   Num(BoardCount(c, board)) + " Nachrichten, die Dateien halten " +
                   Num(live[board]) + ".");
    }
  }
  // Just a value that is too low is reported: after message 9 is deleted the highest live one may
  // be 8 while the counter still says 9.
  if (GetU16(c.data() + info::kHighMsg) < highest) {
    report.Error("Die höchste Nummer in " + info.Name() + " (" +
                 Num(GetU16(c.data() + info::kHighMsg)) + ") liegt unter der höchsten Nachricht (" +
                 Num(highest) + ").");
  }

  // The export lists name header records.
  for (const char* list : {kEchoMailName, kNetMailName}) {
    CheckedFile file;
    std::vector<uint8_t> words;
    // A list that is absent or cannot be read is passed over without a report.
    if (file.Open(FilePath(list)) != 0 || !file.ReadAll(&words, &error)) continue;
    if (words.size() % kExportSize != 0) {
      report.Error(PartialRecordText(file.Name(), file.Size(), kExportSize));
    }
    for (size_t at = 0; at + kExportSize <= words.size(); at += kExportSize) {
      // Entries count header records from zero, so with 5 records the valid ones are 0 to 4; an
      // entry of 5 is reported as record 6, numbered like the messages above.
      if (GetU16(words.data() + at) >= records) {
        report.Error(file.Name() + " nennt den Datensatz " + Num(GetU16(words.data() + at) + 1) +
                     ", die Base hat " + Num(records) + ".");
      }
    }
  }

  // The board's last-read pointers.
  CheckedFile lastRead;
  std::vector<uint8_t> users;
  if (lastRead.Open(FilePath(kLastReadName)) == 0 && lastRead.ReadAll(&users, &error)) {
    for (size_t user = 0; (user + 1) * kLastReadSize <= users.size(); ++user) {
      // Each user has one record with a 16-bit word per board, so board 3 is at byte 4. On a board
      // without live messages the highest number is 0, and any pointer other than 0 brings a
      // warning.
      const uint16_t read = GetU16(users.data() + user * kLastReadSize + 2 * (S.Board - 1));
      if (read > highestOnBoard[S.Board]) {
        report.Warning("Zuletzt gelesen auf Brett " + Num(S.Board) + " (Benutzer " + Num(user) +
                       ") ist Nachricht " + Num(read) + ", die höchste ist " +
                       Num(highestOnBoard[S.Board]) + ".");
      }
    }
  }
  return report;
}

#include "msgbase/crashleftovers.h"

#include <map>
#include <vector>

namespace {

// Fragments of the findings, with the reason each cannot be helped.
const std::map<char, std::vector<std::string>> kLeftovers = {
    // *.MSG: the message is composed in a file of its own and renamed to
    // its number at the end; the file of a save killed before stays.
    {'F', {}},
    // Hudson writes the three parallel records one after the other: killed
    // between them, the base holds a torn save (opened with the common
    // records, written over by the next save); killed after them, the
    // counters of MSGINFO.BBS come last and miss the message (its count and
    // its highest number).
    {'H',
     {"Ein abgebrochenes Speichern", "Nachrichten, die Dateien halten",
      "liegt unter der höchsten Nachricht"}},
    // Squish writes the frame and links it into the chain first, the index
    // and the base header when the lock is released: killed in between,
    // the chain holds a frame the index does not know yet (an appended one
    // behind the end of the frames the header gives); a reused free frame
    // has left the free chain; the index may have its entry before the
    // count does.
    {'S',
     {"steht in der Kette der Nachrichtenrahmen, aber im Index nicht",
      "hinter das Ende der Rahmen", "Die Kette der Nachrichtenrahmen endet bei",
      "Die Kette der freien Rahmen", "dort steht ein Nachrichtenrahmen", "verweist zurück auf"}},
    // JAM appends text, header and index record, and counts the message in
    // the base header when the lock is released: killed before, the count
    // misses it.
    {'J', {"aktive Nachrichten, Index und Köpfe"}},
    // Ezycom counts a saved message in MSGCOUNT.BBS after its header: killed
    // in between, the count misses it.
    {'E', {"Nachrichten, MSGH"}},
};

const std::map<char, std::vector<std::string>> kDeleteLeftovers = {
    // *.MSG: the file goes in one step.
    {'F', {}},
    // Hudson marks the header, then the two index files, then lowers the
    // counters: killed in between, header and index differ on the message.
    {'H',
     {"der Kopf nennt sie gelöscht, der Index nicht", "nennt einen anderen Empfänger als der Kopf",
      "Nachrichten, die Dateien halten"}},
    // Squish links the frame's neighbours to each other and moves it onto
    // the free chain at once, the index and the base header (with the
    // chain's ends) when the lock is released: killed in between, the
    // header names the old ends, the index the freed frame; killed while
    // the index is rewritten, its last entry stands twice (readers drop it,
    // the next change writes it away).
    {'S',
     {"fehlt in der Kette der Nachrichtenrahmen", "dort steht ein freier Rahmen",
      "verweist zurück auf", "Die Kette der Nachrichtenrahmen endet bei",
      "Die Nummern im Index steigen nicht an", "teilt den Rahmen bei"}},
    // JAM marks the header and lowers the count of the base header when the
    // lock is released: killed in between, the count is one too high.
    {'J', {"aktive Nachrichten, Index und Köpfe"}},
    // Ezycom marks the header and its index entry in one step each: nothing.
    {'E', {}},
};

bool Matches(const std::map<char, std::vector<std::string>>& table, char letter,
             const std::string& finding) {
  auto it = table.find(letter);
  if (it == table.end()) return false;
  for (const std::string& fragment : it->second) {
    if (finding.find(fragment) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

bool CrashLeftover(char letter, const std::string& finding) {
  return Matches(kLeftovers, letter, finding);
}

bool DeleteLeftover(char letter, const std::string& finding) {
  return Matches(kDeleteLeftovers, letter, finding);
}

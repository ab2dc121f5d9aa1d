// The notebook page "Kurznamen": the address book, one row per entry with
// its short name, name, address and last netmail, edited in place. Rows
// are added and removed with the two buttons; OK of the notebook stores
// them all (after the checks of the address book), Cancel nothing.
#pragma once

#include <QWidget>
#include <vector>

#include "config/addressbook.h"

class QPushButton;
class QTableWidget;

class TKurznamenPage : public QWidget {
  Q_OBJECT
 public:
  // Fills the page's panel.
  explicit TKurznamenPage(QWidget* panel);

  QTableWidget* Kurznamen = nullptr;
  QPushButton* NeuBtn = nullptr;
  QPushButton* LoeschenBtn = nullptr;

  // Column of each value.
  enum Column { ShortName, Name, Address, LastUsed };

  void Load(const std::vector<AddressBookEntry>& entries);
  // The rows as entries, in their order (texts trimmed).
  std::vector<AddressBookEntry> Entries() const;

  // An empty row at the end, its short name to be typed.
  void NeuBtnClick();
  // Removes the selected row.
  void LoeschenBtnClick();
};

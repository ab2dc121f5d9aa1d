/*
 * Shows the address book in a table of four columns and turns the table back into entries. Load
 * replaces the rows, the user edits cells or adds and removes rows, and Entries reads them out in
 * their order; in between, the table is the only store. The last column shows just a day, so the
 * exact time travels as item data and comes back unchanged.
 */
#include "reader/kurznamenpage.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

#include "msgbase/core/datetime.h"
#include "platform/fonts.h"
#include "platform/hints.h"
#include "platform/text1252.h"

namespace {

// The role under which a cell of the last column keeps its full time, which could not be won back
// from the day it shows.
constexpr int kTimeRole = Qt::UserRole;

// The day of the last netmail in the cell, with its time in the tool tip.
QString DateText(UnixTime when) {
  // 0 means no netmail yet and leaves the cell empty instead of showing a day in 1970.
  if (when == 0) return QString();
  const DateTimeFields f = UnixToDateTime(when);
  return QString("%1.%2.%3")
      .arg(f.Day, 2, 10, QChar('0'))
      .arg(f.Month, 2, 10, QChar('0'))
      .arg(f.Year);
}

// Adds hour and minute to DateText, each padded to two digits, as in "05.03.2001 09:07"; for 0 the
// tool tip stays empty.
QString TimeText(UnixTime when) {
  if (when == 0) return QString();
  const DateTimeFields f = UnixToDateTime(when);
  return DateText(when) +
         QString(" %1:%2").arg(f.Hour, 2, 10, QChar('0')).arg(f.Minute, 2, 10, QChar('0'));
}

QString CellText(const QTableWidget* table, int row, int column) {
  // item() gives null for a cell that was never given an item; it reads as empty text.
  const QTableWidgetItem* item = table->item(row, column);
  return item != nullptr ? item->text().trimmed() : QString();
}

}  // namespace

TKurznamenPage::TKurznamenPage(QWidget* panel) : QWidget(panel) {
  setObjectName("KurznamenPage");
  setGeometry(0, 0, panel->width(), panel->height());
  Kurznamen = new QTableWidget(0, 4, this);
  Kurznamen->setObjectName("Kurznamen");
  Kurznamen->setFont(PixelFont("MS Sans Serif", 12));
  Kurznamen->setGeometry(8, 8, 387, 148);
  Kurznamen->setHorizontalHeaderLabels({"Kurzname", "Name", "Adresse", "Zuletzt"});
  Kurznamen->verticalHeader()->hide();
  Kurznamen->verticalHeader()->setDefaultSectionSize(18);
  Kurznamen->setSelectionBehavior(QAbstractItemView::SelectRows);
  Kurznamen->setSelectionMode(QAbstractItemView::SingleSelection);
  Kurznamen->setColumnWidth(ShortName, 70);
  Kurznamen->setColumnWidth(Name, 118);
  Kurznamen->setColumnWidth(Address, 84);
  // The first three columns take 70 + 118 + 84 = 272 pixels and the last one what is left.
  Kurznamen->horizontalHeader()->setStretchLastSection(true);
  SetHint(Kurznamen,
          "|Wem Sie Netmail geschrieben haben; ein Kurzname im Empfängerfeld steht "
          "für Name und Adresse");
  NeuBtn = new QPushButton("&Neu", this);
  NeuBtn->setObjectName("NeuBtn");
  NeuBtn->setGeometry(8, 161, 90, 24);
  SetHint(NeuBtn, "|Einen Eintrag hinzufügen");
  LoeschenBtn = new QPushButton(QString::fromUtf8("&Löschen"), this);
  LoeschenBtn->setObjectName("LoeschenBtn");
  LoeschenBtn->setGeometry(104, 161, 90, 24);
  SetHint(LoeschenBtn, QString::fromUtf8("|Den gewählten Eintrag löschen"));
  connect(NeuBtn, &QPushButton::clicked, this, [this] { NeuBtnClick(); });
  connect(LoeschenBtn, &QPushButton::clicked, this, [this] { LoeschenBtnClick(); });
}

void TKurznamenPage::Load(const std::vector<AddressBookEntry>& entries) {
  // Deletes the old rows with their items, so edits not yet read by Entries are lost. The table
  // owns the items set below.
  Kurznamen->setRowCount(0);
  for (const AddressBookEntry& e : entries) {
    const int row = Kurznamen->rowCount();
    Kurznamen->insertRow(row);
    Kurznamen->setItem(row, ShortName, new QTableWidgetItem(FromUtf8(e.ShortName)));
    Kurznamen->setItem(row, Name, new QTableWidgetItem(FromUtf8(e.Name)));
    Kurznamen->setItem(row, Address, new QTableWidgetItem(FromUtf8(e.Address)));
    auto* last = new QTableWidgetItem(DateText(e.LastUsed));
    last->setToolTip(TimeText(e.LastUsed));
    // Stored as a qlonglong, which Entries reads back with toLongLong.
    last->setData(kTimeRole, QVariant::fromValue<qlonglong>(e.LastUsed));
    // The time cannot be typed over; the other three cells stay editable.
    last->setFlags(last->flags() & ~Qt::ItemIsEditable);
    Kurznamen->setItem(row, LastUsed, last);
  }
}

std::vector<AddressBookEntry> TKurznamenPage::Entries() const {
  std::vector<AddressBookEntry> entries;
  for (int row = 0; row < Kurznamen->rowCount(); ++row) {
    AddressBookEntry e;
    e.ShortName = ToUtf8(CellText(Kurznamen, row, ShortName));
    e.Name = ToUtf8(CellText(Kurznamen, row, Name));
    e.Address = ToUtf8(CellText(Kurznamen, row, Address));
    if (const QTableWidgetItem* last = Kurznamen->item(row, LastUsed)) {
      // A row from NeuBtnClick has no data under this role, and toLongLong makes 0 of that, the
      // value for no netmail yet.
      e.LastUsed = last->data(kTimeRole).toLongLong();
    }
    // A row left empty is not dropped but comes out as an entry with empty texts.
    entries.push_back(e);
  }
  return entries;
}

void TKurznamenPage::NeuBtnClick() {
  const int row = Kurznamen->rowCount();
  Kurznamen->insertRow(row);
  // The cells get their items right away, because editItem below needs one to work on.
  for (int column : {ShortName, Name, Address})
    Kurznamen->setItem(row, column, new QTableWidgetItem);
  auto* last = new QTableWidgetItem;
  last->setFlags(last->flags() & ~Qt::ItemIsEditable);
  Kurznamen->setItem(row, LastUsed, last);
  // The new row becomes the current one before its editor opens, so LoeschenBtnClick would act on
  // it.
  Kurznamen->setCurrentCell(row, ShortName);
  Kurznamen->editItem(Kurznamen->item(row, ShortName));
}

void TKurznamenPage::LoeschenBtnClick() {
  const int row = Kurznamen->currentRow();
  // currentRow is -1 when no cell is current, as in an empty table; then nothing is removed.
  if (row < 0 || row >= Kurznamen->rowCount()) return;
  Kurznamen->removeRow(row);
}

/*
 * Lists search hits while the search is still running and opens the message behind a chosen row.
 * Start resets the window and hands areas and query to the worker, whose signals bring everything
 * back: AreaStarted moves the progress, AddRows appends hits, failed areas are collected by name,
 * and Finished writes the summary. Each row carries its area and message number as hidden data, so
 * OpenResult needs only the row's index. The list and failed_ belong to one search and are emptied
 * when the next begins.
 */
#include "reader/suchergebnisform.h"

#include <algorithm>

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/uiservices.h"
#include "reader/areaform.h"
#include "reader/mainform.h"
#include "reader/messageform.h"
#include "reader/program.h"
#include "reader/searchworker.h"
#include "reader/unreadsteps.h"

namespace {

enum Column { AreaColumn, NumberColumn, FromColumn, ToColumn, SubjectColumn, DateColumn };
// The data of a row's first column: the area's number and the message's.
constexpr int kAreaRole = Qt::UserRole + 1;
constexpr int kNumberRole = Qt::UserRole + 2;

QString FoundText(int count) {
  return count == 1 ? QString::fromUtf8("1 Nachricht gefunden.")
                    : QString::fromUtf8("%1 Nachrichten gefunden.").arg(count);
}

}  // namespace

TSuchErgebnisForm::TSuchErgebnisForm(TProgram& program) : Program(program) {
  setObjectName("SuchErgebnisForm");
  setWindowTitle("Suchergebnisse");
  // Qt leaves this window out when it decides whether the last window has closed, so open results
  // do not keep the program running.
  setAttribute(Qt::WA_QuitOnClose, false);
  resize(720, 360);

  auto* layout = new QVBoxLayout(this);
  ErgebnisListe = new QTreeWidget(this);
  ErgebnisListe->setObjectName("ErgebnisListe");
  ErgebnisListe->setHeaderLabels({"Area", "Nr.", "Von", "An", "Thema", "Datum"});
  ErgebnisListe->setRootIsDecorated(false);
  ErgebnisListe->setUniformRowHeights(true);
  ErgebnisListe->setSelectionMode(QAbstractItemView::SingleSelection);
  // Widths from the font: area names, numbers, names and dates whole, the
  // subject taking what is left.
  const QFontMetrics metrics(ErgebnisListe->font());
  QHeaderView* header = ErgebnisListe->header();
  // The date is the last column and would otherwise be stretched too, taking room meant for the
  // subject.
  header->setStretchLastSection(false);
  header->resizeSection(AreaColumn, metrics.horizontalAdvance(QString(24, 'n')));
  header->resizeSection(NumberColumn, metrics.horizontalAdvance("0000000 "));
  header->resizeSection(FromColumn, metrics.horizontalAdvance(QString(18, 'n')));
  header->resizeSection(ToColumn, metrics.horizontalAdvance(QString(18, 'n')));
  header->resizeSection(DateColumn, metrics.horizontalAdvance("00-00-00 00:00:00   "));
  header->setSectionResizeMode(SubjectColumn, QHeaderView::Stretch);
  // A large font widens the window, but it stays at least 720 wide: a header of 600 gives 840,
  // while one of 400 gives only 640 and so keeps 720.
  resize(std::max(width(), header->length() + 240), height());
  layout->addWidget(ErgebnisListe, 1);

  auto* strip = new QHBoxLayout;
  StatusLabel = new QLabel(this);
  StatusLabel->setObjectName("StatusLabel");
  strip->addWidget(StatusLabel, 1);
  Fortschritt = new QProgressBar(this);
  Fortschritt->setObjectName("Fortschritt");
  Fortschritt->setFixedWidth(160);
  strip->addWidget(Fortschritt);
  AbbrechenBtn = new QPushButton("Abbrechen", this);
  AbbrechenBtn->setObjectName("AbbrechenBtn");
  AbbrechenBtn->setEnabled(false);
  strip->addWidget(AbbrechenBtn);
  layout->addLayout(strip);

  worker_ = new TSearchWorker(this);
  connect(worker_, &TSearchWorker::found, this, &TSuchErgebnisForm::AddRows);
  connect(worker_, &TSearchWorker::areaStarted, this, &TSuchErgebnisForm::AreaStarted);
  connect(worker_, &TSearchWorker::finished, this, &TSuchErgebnisForm::Finished);
  connect(worker_, &TSearchWorker::areaFailed, this,
          [this](const QString& name, int /*code*/) { failed_ << name; });
  connect(AbbrechenBtn, &QPushButton::clicked, this, [this] { AbbrechenBtnClick(); });
  // A double click or Enter. Showing the message may show a box; that
  // happens after the view is done with the click.
  connect(
      ErgebnisListe, &QTreeWidget::itemActivated, this, [this] { ErgebnisListeDblClick(); },
      Qt::QueuedConnection);
}

TSuchErgebnisForm::~TSuchErgebnisForm() = default;

void TSuchErgebnisForm::Start(std::vector<SearchAreaRef> areas, SearchQuery query) {
  ErgebnisListe->clear();
  failed_.clear();
  // Counted before the areas are moved to the worker below. Five areas give the bar the range 0 to
  // 5; one or none gives 0 to 0, which Qt shows as a busy indicator.
  const int count = static_cast<int>(areas.size());
  // One area: the bar only shows that the search runs.
  Fortschritt->setRange(0, count > 1 ? count : 0);
  Fortschritt->setValue(0);
  Fortschritt->setVisible(true);
  AbbrechenBtn->setEnabled(true);
  StatusLabel->setText(QString::fromUtf8("Suche läuft..."));
  ShowInFront();
  // Comes last, so that results and failures of the new search meet an emptied list and failed_.
  worker_->Start(std::move(areas), std::move(query));
}

void TSuchErgebnisForm::AbbrechenBtnClick() { worker_->Cancel(); }

bool TSuchErgebnisForm::Searching() const { return worker_->Running(); }

void TSuchErgebnisForm::WaitForSearch() { worker_->Wait(); }

void TSuchErgebnisForm::AddRows(const std::vector<SearchResultRow>& rows) {
  QList<QTreeWidgetItem*> items;
  for (const SearchResultRow& row : rows) {
    auto* item = new QTreeWidgetItem(QStringList{row.AreaName, QString::number(row.Display),
                                                 row.From, row.To, row.Subject, row.Date});
    // The number column shows row.Display, but OpenResult needs row.Number, so that one travels
    // with the row as data and is not read back from the text.
    item->setData(AreaColumn, kAreaRole, row.AreaNumber);
    item->setData(AreaColumn, kNumberRole, row.Number);
    item->setTextAlignment(NumberColumn, Qt::AlignRight | Qt::AlignVCenter);
    items.push_back(item);
  }
  ErgebnisListe->addTopLevelItems(items);
}

void TSuchErgebnisForm::AreaStarted(int index, int count, const QString& name) {
  if (count > 1) Fortschritt->setValue(index);
  StatusLabel->setText(QString::fromUtf8("Suche in %1 ...").arg(name));
}

void TSuchErgebnisForm::Finished(int count, bool cancelled) {
  Fortschritt->setRange(0, 1);
  Fortschritt->setValue(1);
  Fortschritt->setVisible(false);
  AbbrechenBtn->setEnabled(false);
  // A cancelled search keeps its rows, so the count is shown for it too, as in "Abgebrochen: 3
  // Nachrichten gefunden. Nicht durchsucht: A, B".
  QString text =
      cancelled ? QString::fromUtf8("Abgebrochen: ") + FoundText(count) : FoundText(count);
  // Areas whose base did not open were not searched.
  if (!failed_.isEmpty()) text += QString::fromUtf8(" Nicht durchsucht: ") + failed_.join(", ");
  StatusLabel->setText(text);
}

bool TSuchErgebnisForm::OpenResult(int i) {
  QTreeWidgetItem* item = ErgebnisListe->topLevelItem(i);
  // topLevelItem gives null for an index outside the list, -1 included.
  if (item == nullptr) return false;
  const int32_t area = item->data(AreaColumn, kAreaRole).toInt();
  const int32_t number = item->data(AreaColumn, kNumberRole).toInt();
  // Opened as the area list opens one, so its selection follows.
  if (area != Program.ActiveAreaNumber()) OpenListedArea(Program, area, this);
  // Tested only after the area is open, so false can also mean that one of the two windows does
  // not exist, even though the area may have changed.
  if (Program.MessageForm == nullptr || Program.MainForm == nullptr) return false;
  Program.MessageForm->FollowShownMessage(number);
  Program.MainForm->ShowSelectedMessage();
  Program.MainForm->raise();
  Program.MainForm->activateWindow();
  return true;
}

void TSuchErgebnisForm::ErgebnisListeDblClick() {
  // With no current row the index is -1, and OpenResult returns false without opening anything.
  OpenResult(ErgebnisListe->indexOfTopLevelItem(ErgebnisListe->currentItem()));
}

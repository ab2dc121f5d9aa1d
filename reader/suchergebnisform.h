// The results of a search: area, number, sender, recipient, subject and
// date of every message found, listed as they are found, with the
// progress over the areas and "Abbrechen" while the search runs. A double
// click (or Enter) opens the message in its area.
#pragma once

#include <QStringList>
#include <vector>

#include "msgbase/search.h"
#include "platform/forms.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class TProgram;
class TSearchWorker;
struct SearchResultRow;

class TSuchErgebnisForm : public TWindowForm {
  Q_OBJECT
 public:
  explicit TSuchErgebnisForm(TProgram& program);
  ~TSuchErgebnisForm() override;

  TProgram& Program;

  QTreeWidget* ErgebnisListe = nullptr;
  QLabel* StatusLabel = nullptr;
  QProgressBar* Fortschritt = nullptr;
  QPushButton* AbbrechenBtn = nullptr;

  // Empties the list and starts searching the areas; the window shows.
  void Start(std::vector<SearchAreaRef> areas, SearchQuery query);
  void AbbrechenBtnClick();
  // Makes the area of result row i the open one and shows the message
  // there (as last read); false when the row is not there.
  bool OpenResult(int i);
  void ErgebnisListeDblClick();

  bool Searching() const;
  // Waits until the search has ended and its results are listed (tests).
  void WaitForSearch();

 private:
  void AddRows(const std::vector<SearchResultRow>& rows);
  void AreaStarted(int index, int count, const QString& name);
  void Finished(int count, bool cancelled);

  TSearchWorker* worker_ = nullptr;
  // The areas of this search whose base did not open.
  QStringList failed_;
};

// The choice among the nodelist entries of one sysop name: address, system,
// location and sysop of each, one of them chosen with OK or a double click.
#pragma once

#include <vector>

#include "nodelist/nodeentry.h"
#include "platform/forms.h"

class QLabel;
class QPushButton;
class QTreeWidget;

class TNodeChoiceForm : public TDialogForm {
  Q_OBJECT
 public:
  explicit TNodeChoiceForm(QWidget* parent = nullptr);

  QLabel* Label1 = nullptr;
  QTreeWidget* NodeList = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

  // The entries (texts in UTF-8) for the name, the first one selected.
  void SetEntries(const QString& name, const std::vector<NodeEntry>& entries);
  // The selected row, -1 when none.
  int Chosen() const;
};

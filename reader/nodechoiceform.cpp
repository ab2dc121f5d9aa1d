/*
 * Shows the nodelist entries found for one name as rows and tells the caller which was picked. The
 * constructor builds the widgets and ties the buttons and the double click to the dialog's result;
 * SetEntries then fills one row per entry, in the order given. Chosen returns a row number that is
 * also the index into that vector. The caller must look at the dialog's result first, because a
 * row stays selected after cancelling.
 */
#include "reader/nodechoiceform.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "msgbase/core/address.h"
#include "platform/text1252.h"
#include "platform/uiservices.h"

TNodeChoiceForm::TNodeChoiceForm(QWidget* parent) : TDialogForm(parent) {
  setObjectName("NodeChoiceForm");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowTitle("Nodeliste");
  resize(560, 260);
  auto* layout = new QVBoxLayout(this);
  Label1 = new QLabel(this);
  Label1->setObjectName("Label1");
  // Plain text, so that characters like < in the name are shown and not read as markup.
  Label1->setTextFormat(Qt::PlainText);
  layout->addWidget(Label1);
  NodeList = new QTreeWidget(this);
  NodeList->setObjectName("NodeList");
  NodeList->setRootIsDecorated(false);
  NodeList->setUniformRowHeights(true);
  NodeList->setHeaderLabels({"Adresse", "System", "Ort", "Sysop"});
  NodeList->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  layout->addWidget(NodeList, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  OKBtn = new QPushButton("OK", this);
  OKBtn->setObjectName("OKBtn");
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton("Abbrechen", this);
  CancelBtn->setObjectName("CancelBtn");
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  layout->addLayout(buttons);
  connect(OKBtn, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
  connect(NodeList, &QTreeWidget::itemDoubleClicked, this, [this] { done(mrOk); });
}

void TNodeChoiceForm::SetEntries(const QString& name, const std::vector<NodeEntry>& entries) {
  Label1->setText(QString::fromUtf8("Mehrere Einträge für „%1“ in der Nodeliste:").arg(name));
  // A second call replaces the rows instead of adding to them.
  NodeList->clear();
  for (const NodeEntry& e : entries) {
    auto* item = new QTreeWidgetItem(NodeList);
    item->setText(0, FromUtf8(AddressToText(e.Address)));
    item->setText(1, FromUtf8(e.System));
    item->setText(2, FromUtf8(e.Location));
    item->setText(3, FromUtf8(e.Sysop));
  }
  // With the first row current, OK pressed at once gives 0; with no entries Chosen stays at -1.
  if (NodeList->topLevelItemCount() > 0) NodeList->setCurrentItem(NodeList->topLevelItem(0));
}

int TNodeChoiceForm::Chosen() const {
  QTreeWidgetItem* item = NodeList->currentItem();
  return item != nullptr ? NodeList->indexOfTopLevelItem(item) : -1;
}

#include "reader/erweitertpage.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "platform/hints.h"
#include "platform/text1252.h"
#include "platform/uiservices.h"
#include "reader/nodelistservice.h"
#include "reader/program.h"

TErweitertPage::TErweitertPage(TProgram& program, QWidget* panel)
    : QWidget(panel), program_(program) {
  setObjectName("ErweitertPage");
  setGeometry(0, 0, panel->width(), panel->height());
  auto* label = new QLabel("Nodeliste (Verzeichnis der Nodeliste und der Pointlisten):", this);
  label->setGeometry(16, 16, 370, 16);
  NodelistDir = new QLineEdit(this);
  NodelistDir->setObjectName("NodelistDir");
  NodelistDir->setGeometry(16, 36, 330, 21);
  SetHint(NodelistDir, "|Verzeichnis mit NODELIST.nnn und den Pointlisten; leer: keine Nodeliste");
  NodelistWahl = new QToolButton(this);
  NodelistWahl->setObjectName("NodelistWahl");
  NodelistWahl->setText("...");
  NodelistWahl->setGeometry(352, 36, 30, 21);
  SetHint(NodelistWahl,
          QString::fromUtf8("Verzeichnis wählen|Das Verzeichnis der Nodeliste wählen"));
  NodelistInfo = new QLabel(this);
  NodelistInfo->setObjectName("NodelistInfo");
  NodelistInfo->setTextFormat(Qt::PlainText);
  NodelistInfo->setWordWrap(true);
  NodelistInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  NodelistInfo->setGeometry(16, 68, 366, 110);
  connect(NodelistWahl, &QToolButton::clicked, this, [this] { NodelistWahlClick(); });
}

void TErweitertPage::Load() {
  NodelistDir->setText(FromUtf8(program_.Ini().Nodeliste()));
  const TNodelistService& nodelist = *program_.Nodelist;
  const QString unavailable = nodelist.Unavailable();
  NodelistInfo->setText(unavailable.isEmpty() ? nodelist.Summary() : unavailable);
}

void TErweitertPage::NodelistWahlClick() {
  QString dir = NodelistDir->text().trimmed();
  if (!program_.Ui.ChooseDirectory(this, "Verzeichnis der Nodeliste", &dir)) return;
  NodelistDir->setText(dir);
}

/*
 * Builds a settings page at fixed positions and fills it from the stored options and the nodelist
 * service. The constructor leaves the entries blank, so Load has to run before the page shows
 * anything stored. The page writes nothing back itself: the directory chooser only changes the
 * text of its field.
 */
#include "reader/erweitertpage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "platform/hints.h"
#include "platform/text1252.h"
#include "platform/uiservices.h"
#include "reader/charsets.h"
#include "reader/nodelistservice.h"
#include "reader/program.h"

TErweitertPage::TErweitertPage(TProgram& program, QWidget* panel)
    : QWidget(panel), program_(program) {
  setObjectName("ErweitertPage");
  // Takes the panel's size as it is now; there is no layout, so a later resize of the panel is not
  // followed.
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
  // Without this the label would guess the format, and text that looks like markup would be
  // rendered instead of shown.
  NodelistInfo->setTextFormat(Qt::PlainText);
  NodelistInfo->setWordWrap(true);
  NodelistInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  NodelistInfo->setGeometry(16, 68, 366, 62);
  // Called between the other widgets because Qt's default tab order follows creation: the charset
  // box comes after the directory button and before the check box.
  BuildCharsetSetting();
  PersoenlichePost = new QCheckBox(QString::fromUtf8("Persönliche Post beim Start"), this);
  PersoenlichePost->setObjectName("PersoenlichePost");
  PersoenlichePost->move(16, 168);
  PersoenlichePost->adjustSize();
  SetHint(PersoenlichePost, QString::fromUtf8("|Listet beim Start die ungelesenen Nachrichten an "
                                              "Sie aus allen Areas auf"));
  connect(NodelistWahl, &QToolButton::clicked, this, [this] { NodelistWahlClick(); });
}

void TErweitertPage::BuildCharsetSetting() {
  auto* label = new QLabel("Zeichensatz:", this);
  label->setGeometry(16, 142, 100, 16);
  Zeichensatz = new QComboBox(this);
  Zeichensatz->setObjectName("Zeichensatz");
  // The items must be there before Load selects one of them.
  AddCharsetItems(Zeichensatz);
  Zeichensatz->setGeometry(120, 138, 121, 21);
  SetHint(Zeichensatz, QString::fromUtf8("|Zeichensatz der Nachrichten ohne CHRS-Angabe, wo die "
                                         "Area keinen eigenen hat"));
}

void TErweitertPage::Load() {
  NodelistDir->setText(FromUtf8(program_.Ini().Nodeliste()));
  // Dereferenced without a test, so the service must exist when Load runs.
  const TNodelistService& nodelist = *program_.Nodelist;
  const QString unavailable = nodelist.Unavailable();
  // A reason for being unavailable takes the place of the summary. Both describe the nodelist in
  // use, so choosing another directory leaves this text as it is until the next Load.
  NodelistInfo->setText(unavailable.isEmpty() ? nodelist.Summary() : unavailable);
  SelectCharsetItem(Zeichensatz, program_.Ini().Zeichensatz());
  PersoenlichePost->setChecked(program_.Ini().PersoenlichePost());
}

void TErweitertPage::NodelistWahlClick() {
  QString dir = NodelistDir->text().trimmed();
  // The variable is both the start directory and the result; after a cancel the field keeps what
  // was typed.
  if (!program_.Ui.ChooseDirectory(this, "Verzeichnis der Nodeliste", &dir)) return;
  NodelistDir->setText(dir);
}

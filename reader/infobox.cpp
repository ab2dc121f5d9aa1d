/*
 * Builds the whole about box in its constructor: a raised gray panel with icon, name, version,
 * description and date in a grid, and below it a row with the OK button between two labels. The
 * texts are literals, and the one connection made lets OK end the dialog with mrOk. The size is
 * fixed last, because it is taken from the finished layout.
 */
#include "reader/infobox.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/colors.h"
#include "platform/fonts.h"
#include "platform/hints.h"
#include "platform/uiservices.h"
#include "platform/widgets.h"
#include "reader/icons.h"
#include "reader/program.h"

TInfoBox::TInfoBox(TProgram& program) : program_(program) {
  setObjectName("InfoBox");
  // CustomizeWindowHint turns off the default window hints and WindowTitleHint brings back the
  // title bar alone, so no close button is asked for.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowTitle(QString::fromUtf8("Information über Varnel"));
  auto* layout = new QVBoxLayout(this);

  auto* panel = new QFrame(this);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  SetBackground(panel, QColor(192, 192, 192));
  auto* grid = new QGridLayout(panel);
  ProgramIcon = new QLabel(panel);
  // scaled() ignores the aspect ratio unless told otherwise, so the picture is fitted to exactly
  // 65 by 57.
  ProgramIcon->setPixmap(ProgramIconPixmap(64).scaled(65, 57));
  // Spans rows 0 and 1, beside name and version; the texts below span both columns.
  grid->addWidget(ProgramIcon, 0, 0, 2, 1);
  ProductName = new QLabel("Varnel", panel);
  ProductName->setFont(PixelFont("MS Sans Serif", 19, true));
  SetTextColorValue(ProductName, ColorNavy);
  grid->addWidget(ProductName, 0, 1);
  Version = new QLabel("Version 0.35-beta", panel);
  Version->setFont(PixelFont("MS Sans Serif", 12, true));
  SetTextColorValue(Version, ColorWhite);
  grid->addWidget(Version, 1, 1);
  // "&&" of the old label text shows one ampersand; a QLabel shows "&" as is.
  Comments = new QLabel(
      QString::fromUtf8("... ist ein Fido kompatibler Mail Reader & Editor zur Bearbeitung von "
                        "Fido-Nachrichten aus einer Messagebase (*.MSG, Hudson, Squish, Jam und "
                        "Ezycom)."),
      panel);
  Comments->setWordWrap(true);
  Comments->setAlignment(Qt::AlignCenter);
  // Otherwise QLabel would guess from the text whether it is rich text.
  Comments->setTextFormat(Qt::PlainText);
  SetTextColorValue(Comments, ColorNavy);
  grid->addWidget(Comments, 2, 0, 1, 2);
  Copyright = new QLabel("vom 29.11.1995", panel);
  Copyright->setFont(PixelFont("MS Sans Serif", 12, true));
  SetTextColorValue(Copyright, ColorGray);
  grid->addWidget(Copyright, 3, 0, 1, 2);
  layout->addWidget(panel);

  auto* bottom = new QHBoxLayout;
  Label1 = new QLabel("Beta-Testversion", this);
  Label2 = new QLabel("Beta-Testversion", this);
  for (QLabel* label : {Label1, Label2}) {
    label->setFont(PixelFont("MS Sans Serif", 12, true));
    SetTextColorValue(label, ColorBlue);
  }
  OKButton = new QPushButton("OK", this);
  SetHint(OKButton, "Info beenden|Beendet die Anzeige der Produktinformation");
  SetOwnShowHint(OKButton, false);
  OKButton->setDefault(true);
  // The two stretches share the spare width equally, which keeps the button midway between the
  // labels.
  bottom->addWidget(Label1);
  bottom->addStretch();
  bottom->addWidget(OKButton);
  bottom->addStretch();
  bottom->addWidget(Label2);
  layout->addLayout(bottom);
  connect(OKButton, &QPushButton::clicked, this, [this] { done(mrOk); });

  // Hidden and in no layout, so it adds nothing to the size computed below.
  ProgName = new QLabel("VARNEL", this);
  ProgName->hide();
  // Fixed size: wide enough for the two labels beside the button.
  setMinimumWidth(400);
  // expandedTo takes the larger value of each dimension: a hint of 320 by 250 would give 400 by
  // 250.
  setFixedSize(sizeHint().expandedTo(QSize(400, 0)));
}

/*
 * Builds the whole splash window in its constructor: a raised panel with icon, name, version and
 * description, below it the loading text and a progress bar. The labels and the bar are public
 * members, so whoever shows the window can update them. All are children of the dialog and are
 * deleted with it.
 */
#include "reader/splashbox.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "platform/colors.h"
#include "platform/fonts.h"
#include "platform/widgets.h"
#include "reader/icons.h"

// CustomizeWindowHint turns off the default title bar buttons, leaving the title alone.
TSplashBox::TSplashBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName("SplashBox");
  setWindowTitle("Varnel");
  // Closing this window, even as the last one visible, must not end the application.
  setAttribute(Qt::WA_QuitOnClose, false);
  auto* layout = new QVBoxLayout(this);

  auto* panel = new QFrame(this);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  SetBackground(panel, QColor(192, 192, 192));
  auto* grid = new QGridLayout(panel);
  ProgramIcon = new QLabel(panel);
  ProgramIcon->setPixmap(ProgramIconPixmap(57));
  // The icon spans two rows, beside name and version; the description below spans both columns.
  grid->addWidget(ProgramIcon, 0, 0, 2, 1);
  ProductName = new QLabel("Varnel", panel);
  ProductName->setFont(PixelFont("MS Sans Serif", 18, true));
  SetTextColorValue(ProductName, ColorNavy);
  grid->addWidget(ProductName, 0, 1);
  Version = new QLabel("Version 0.35-beta", panel);
  Version->setFont(PixelFont("MS Sans Serif", 12, true));
  SetTextColorValue(Version, ColorWhite);
  grid->addWidget(Version, 1, 1);
  Comments = new QLabel(QString::fromUtf8("Der Fido-Mail Reader / Editor für Windows"), panel);
  Comments->setFont(PixelFont("MS Sans Serif", 13, true, true));
  Comments->setAlignment(Qt::AlignCenter);
  Comments->setWordWrap(true);
  SetTextColorValue(Comments, ColorTeal);
  grid->addWidget(Comments, 2, 0, 1, 2);
  layout->addWidget(panel);

  Laden = new QLabel("wird geladen...", this);
  Laden->setFont(PixelFont("MS Sans Serif", 12, true, true));
  SetTextColorValue(Laden, ColorGray);
  layout->addWidget(Laden);

  Gauge1 = new QProgressBar(this);
  // The bar takes percentages; QProgressBar ignores values outside this range.
  Gauge1->setRange(0, 100);
  Gauge1->setValue(0);
  Gauge1->setTextVisible(true);
  Gauge1->setStyleSheet(
      "QProgressBar { border: none; background: #808080; color: white; text-align: center; }"
      "QProgressBar::chunk { background: #000080; }");
  layout->addWidget(Gauge1);
  setFixedSize(300, 200);
}

// Printing the displayed message; the printer set-up; the search dialog.
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <algorithm>

#include "platform/canvas.h"
#include "platform/uiservices.h"
#include "platform/widgets.h"
#include "reader/display.h"
#include "reader/mainform.h"
#include "reader/program.h"
#include "reader/suchform.h"
#include "reader/textbuffer.h"

namespace {

// The printer's line pitch is four screen character heights.
constexpr int kPrintPitchFactor = 4;
constexpr int kTop = 2;
constexpr int kLeft = 3;

// "name (address)", or the name alone.
QString WithAddress(const QString& name, const QString& address) {
  return address.isEmpty() ? name : name + " (" + address + ")";
}

}  // namespace

QStringList TMainForm::PrintedHeader() const {
  if (!hasMessage_) return {};
  return {"Area:  " + Panel4->Caption(),
          "Von:   " + WithAddress(VonNameLabel->text(), VonAdressLabel->text()),
          "An:    " + WithAddress(AnNameLabel->text(), AnAdressLabel->text()),
          "Thema: " + SubjektLabel->text(),
          "Datum: " + VonZeitLabel->text(),
          QString()};
}

void TMainForm::PrintMailClick() {
  if (!Program.Ui.RunPrintDialog(this)) return;
  std::unique_ptr<PrintJob> job = Program.Ui.BeginPrintJob();
  if (!job) {
    Program.Ui.ErrorDialog(this, "Der Drucker kann nicht benutzt werden.");
    return;
  }
  Program.Painting = true;
  // The header in the font colour, then the text in the colours of its
  // line classes.
  const QStringList header = PrintedHeader();
  const QStringList lines = header + BufferLines(Memo1);
  const int m = static_cast<int>(lines.size());
  Canvas& page = job->Page();
  page.SetFont(FontDialog1);
  // The character height of the display font on screen.
  const int c = display_->CharHeight() > 0
                    ? display_->CharHeight()
                    : std::max(1, QFontMetrics(ToQFont(FontDialog1), PaintBox1).height());
  const int lh = kPrintPitchFactor * c;
  const int pageHeight = page.ClipRect().height();
  int y = kTop;
  for (int i = 0; i <= m; ++i) {
    // A line that does not fit continues at the top of the next page.
    if (y > kTop && y + lh > pageHeight) {
      job->NewPage();
      y = kTop;
    }
    const QString line = i < m ? lines.at(i) : QString();
    page.SetFont(FontDialog1);
    const bool inHeader = i < header.size();
    page.SetFontColor(inHeader ? FontDialog1.Color : display_->LineColor(ClassifyLine(line)));
    page.TextOut(kLeft, y, VisibleLine(line));
    y += lh;
  }
  Program.Painting = false;
}

void TMainForm::Drucken1Click() { PrintMailClick(); }

void TMainForm::DruckereinstellenClick() { Program.Ui.RunPrinterSetup(this); }

void TMainForm::SearchMailClick() {
  if (Program.SuchForm != nullptr && !InEditMode()) Program.SuchForm->SearchMailClick(this);
}

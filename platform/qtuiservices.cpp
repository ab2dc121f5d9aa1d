/*
 * Carries out the program's dialogs, printing, help and sound with Qt. The choosing functions
 * write their result only after the user has accepted, so a cancelled dialog leaves the caller's
 * value as it was. The print dialog, the printer set-up and the print jobs share one printer, so
 * settings made in the first two apply to later jobs. Printer and help window are created at first
 * use and then kept; the sound player exists from the start.
 */
#include "platform/qtuiservices.h"

#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

#include "platform/colors.h"
#include "platform/fontdialog.h"
#include "platform/helpwindow.h"
#include "platform/paintercanvas.h"
#include "platform/printersetup.h"
#include "platform/sound.h"

namespace {

// A lone carriage return broke lines in the old message boxes.
QString DisplayText(const QString& text) {
  QString shown = text;
  // Pairs go first: "a\r\nb\rc" becomes three lines. If single returns were replaced first, the
  // pair would turn into two line breaks.
  shown.replace("\r\n", "\n");
  shown.replace('\r', '\n');
  return shown;
}

QMessageBox::Icon BoxIcon(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::Error: return QMessageBox::Critical;
    case MsgIcon::Warning: return QMessageBox::Warning;
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::None: break;
  }
  return QMessageBox::NoIcon;
}

// One print job, from construction to destruction. The canvas keeps a pointer to the painter and
// the painter draws on the printer, so the members must stay declared in this order and the
// printer must outlive the job.
class QtPrintJob : public PrintJob {
 public:
  // Constructing the painter on the printer begins the job. The clip has the size of the printable
  // area in device pixels but starts at 0,0, because the painter's origin is the corner of that
  // area.
  explicit QtPrintJob(QPrinter* printer)
      : printer_(printer), painter_(printer), canvas_(&painter_,
                QRect(QPoint(0, 0), printer->pageLayout().paintRectPixels(printer->resolution()).size())) {}
  // Ending the painter finishes the document, so a job is complete only when its owner destroys
  // it.
  ~QtPrintJob() override { painter_.end(); }
  // The painter stays inactive when printing could not begin.
  bool Started() const { return painter_.isActive(); }
  Canvas& Page() override { return canvas_; }
  void NewPage() override { printer_->newPage(); }

 private:
  QPrinter* printer_;
  QPainter painter_;
  PainterCanvas canvas_;
};

}  // namespace

QString NativeNameFilter(const QString& filter) {
  QString native = filter.trimmed();
  // On systems where names need no dot, "*.*" would hide a file such as "README"; "*" matches it.
  // An empty filter also means every file.
  if (native.isEmpty() || native == "*.*") return "*";
  return native;
}

QtUiServices::QtUiServices() : sound_(std::make_unique<SoundPlayer>()) {}

// Defined here, where the types behind the unique_ptr members are complete; the header only
// declares them.
QtUiServices::~QtUiServices() = default;

int QtUiServices::MessageBox(QWidget* owner, const QString& title, const QString& text,
                             MsgButtons buttons, MsgIcon icon) {
  // Each round builds a new box; only the help button leads to another round, every other way out
  // returns.
  for (;;) {
    QMessageBox box(BoxIcon(icon), title, DisplayText(text), QMessageBox::NoButton, owner);
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* yes = nullptr;
    QPushButton* no = nullptr;
    QPushButton* help = nullptr;
    switch (buttons) {
      case MsgButtons::Ok:
        ok = box.addButton("OK", QMessageBox::AcceptRole);
        break;
      case MsgButtons::OkHelp:
        ok = box.addButton("OK", QMessageBox::AcceptRole);
        help = box.addButton("&Hilfe", QMessageBox::HelpRole);
        break;
      case MsgButtons::OkCancel:
        ok = box.addButton("OK", QMessageBox::AcceptRole);
        cancel = box.addButton("Abbrechen", QMessageBox::RejectRole);
        break;
      case MsgButtons::YesNo:
        yes = box.addButton("&Ja", QMessageBox::YesRole);
        no = box.addButton("&Nein", QMessageBox::NoRole);
        break;
    }
    // Enter presses OK or, in a yes/no box, Ja.
    box.setDefaultButton(ok != nullptr ? ok : yes);
    if (cancel != nullptr) box.setEscapeButton(cancel);
    // Qt picks an escape button by itself only in certain cases, so each set of buttons names its
    // own: Abbrechen, Nein, or OK where there is nothing to refuse.
    if (no != nullptr) box.setEscapeButton(no);
    if (ok != nullptr && cancel == nullptr && yes == nullptr) box.setEscapeButton(ok);
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    // The null check matters: in boxes without a help button help is null too, and a box closed
    // without a click would otherwise match it and open again.
    if (clicked != nullptr && clicked == help) {
      // The help button shows the help and leaves the question open.
      ShowHelp(kHelpIndexContext);
      continue;
    }
    // Buttons not in the box are null, hence the second half of each test. If nothing was clicked,
    // the lines below give the refusing answer: No for yes/no, Cancel for OK/Cancel, and OK for
    // the sets that have no other answer.
    if (clicked == yes && yes != nullptr) return mrYes;
    if (clicked == no && no != nullptr) return mrNo;
    if (clicked == cancel && cancel != nullptr) return mrCancel;
    if (buttons == MsgButtons::YesNo) return mrNo;
    if (buttons == MsgButtons::OkCancel && clicked != ok) return mrCancel;
    return mrOk;
  }
}

int QtUiServices::RunModal(QDialog& dialog) { return dialog.exec(); }

bool QtUiServices::ChooseColor(QWidget* owner, int32_t* colour) {
  QColor chosen = QColorDialog::getColor(ColorFromValue(*colour, Qt::white), owner, "Farbe");
  // An invalid colour is how Qt reports that the dialog was cancelled.
  if (!chosen.isValid()) return false;
  *colour = ColorToValue(chosen);
  return true;
}

bool QtUiServices::ChooseFont(QWidget* owner, FontSpec* font, const FontDialogOptions& options) {
  VFontDialog dialog(*font, options, owner);
  if (dialog.exec() != QDialog::Accepted) return false;
  *font = dialog.Chosen();
  return true;
}

bool QtUiServices::ChooseOpenFile(QWidget* owner, const OpenFileOptions& options, QString* path) {
  QStringList files;
  // A true result promises at least one file, so front() below is valid. MultiSelect is passed on
  // unchanged; if it is set, only the first file is used.
  if (!ChooseOpenFiles(owner, options, &files)) return false;
  *path = files.front();
  return true;
}

bool QtUiServices::ChooseOpenFiles(QWidget* owner, const OpenFileOptions& options,
                                   QStringList* paths) {
  QFileDialog dialog(owner, options.Title, options.Directory, NativeNameFilter(options.Filter));
  dialog.setFileMode(options.MultiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  if (dialog.exec() != QDialog::Accepted) return false;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty()) return false;
  *paths = files;
  return true;
}

bool QtUiServices::ChooseDirectory(QWidget* owner, const QString& title, QString* directory) {
  // The directory passed in is where the dialog starts, and it is replaced only on success.
  QFileDialog dialog(owner, title, *directory);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  if (dialog.exec() != QDialog::Accepted) return false;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return false;
  *directory = chosen.front();
  return true;
}

QPrinter& QtUiServices::Printer() {
  if (!printer_) {
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // Fixes the scale to 300 dots per inch whatever the printer offers; the canvas of a print job
    // measures its page in these dots.
    printer_->setResolution(300);
  }
  return *printer_;
}

bool QtUiServices::RunPrintDialog(QWidget* owner) {
  QPrintDialog dialog(&Printer(), owner);
  return dialog.exec() == QDialog::Accepted;
}

void QtUiServices::RunPrinterSetup(QWidget* owner) {
  TPrinterSetupDialog dialog(Printer(), QPrinterInfo::availablePrinterNames(), owner);
  dialog.Run();
}

std::unique_ptr<PrintJob> QtUiServices::BeginPrintJob() {
  auto job = std::make_unique<QtPrintJob>(&Printer());
  // Returns null when the printer could not be opened, so callers must check before drawing.
  if (!job->Started()) return nullptr;
  return job;
}

void QtUiServices::ShowHelp(int context) {
  // The help window needs a book that is not empty, so without pages there is no help to show.
  if (HelpPages().empty()) return;
  // The window takes its book once, at the first call; later calls only change the page.
  if (!help_) help_ = std::make_unique<THelpWindow>(HelpPages());
  help_->ShowContext(context);
  help_->show();
  // show() alone does nothing for a window that is already visible, perhaps behind others, so it
  // is also raised and activated.
  help_->raise();
  help_->activateWindow();
}

void QtUiServices::PlaySound(const QString& path) { sound_->Play(path); }

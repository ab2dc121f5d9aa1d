// Everything of the windows that waits for a person goes through this
// interface: message boxes and error dialogs, modal windows, the colour,
// font, file-open, print and printer set-up dialogs, help and sound. The
// program uses QtUiServices; tests install ScriptedUiServices, which records
// what would have been shown and answers from a queue.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <utility>

#include "platform/canvas.h"
#include "platform/fonts.h"
#include "platform/helpbook.h"

class QDialog;
class QWidget;

// Results of modal windows and message boxes, numbered as the windows of the
// old desktop numbered them (OK 1, Cancel 2, Yes 6, No 7).
enum ModalResult : int {
  mrNone = 0,
  mrOk = 1,
  mrCancel = 2,
  mrAbort = 3,
  mrRetry = 4,
  mrIgnore = 5,
  mrYes = 6,
  mrNo = 7,
};

enum class MsgButtons { Ok, OkHelp, OkCancel, YesNo };
enum class MsgIcon { None, Error, Warning, Information, Question };

struct FontDialogOptions {
  QString Title = "Schriftart";
  bool FixedPitchOnly = false;
  // Colour, underline and strike-out can be chosen.
  bool Effects = true;
};

struct OpenFileOptions {
  QString Title;
  // "*.*" stands for every file, as on the old desktop.
  QString FileName = "*.*";
  QString Filter = "*.*";
  QString Directory;
  bool MultiSelect = false;
};

// A running print job: the page canvas; the job ends when it is destroyed.
class PrintJob {
 public:
  virtual ~PrintJob() = default;
  virtual Canvas& Page() = 0;
  // Ends the page and starts the next one on the same canvas.
  virtual void NewPage() = 0;
};

class UiServices {
 public:
  virtual ~UiServices() = default;

  // A message box; owner nullptr means a box of its own, without owner
  // window. Returns mrOk, mrCancel, mrYes or mrNo.
  virtual int MessageBox(QWidget* owner, const QString& title, const QString& text,
                         MsgButtons buttons, MsgIcon icon) = 0;
  // An error dialog: error icon, title "Fehler", button OK (and Help).
  int ErrorDialog(QWidget* owner, const QString& text, bool helpButton = false);
  // A confirmation box: question icon, title "Bestätigen", Yes and No.
  int Confirm(QWidget* owner, const QString& text);

  // Shows a window of the program modally (its FormShow and FormActivate
  // run as it comes up) and returns its modal result.
  virtual int RunModal(QDialog& dialog) = 0;

  // Colour dialog on a colour of the stored encoding; false when cancelled.
  virtual bool ChooseColor(QWidget* owner, int32_t* colour) = 0;
  // Font dialog on a font; false when cancelled (the font is unchanged).
  virtual bool ChooseFont(QWidget* owner, FontSpec* font, const FontDialogOptions& options) = 0;
  // File-open dialog; the chosen file's full path, false when cancelled.
  virtual bool ChooseOpenFile(QWidget* owner, const OpenFileOptions& options, QString* path) = 0;
  // File-open dialog in which several files may be chosen; their full
  // paths, false when cancelled.
  virtual bool ChooseOpenFiles(QWidget* owner, const OpenFileOptions& options,
                               QStringList* paths) = 0;
  // Directory dialog, starting in *directory; the chosen directory's full
  // path, false when cancelled (*directory unchanged).
  virtual bool ChooseDirectory(QWidget* owner, const QString& title, QString* directory) = 0;

  // Print dialog; true when the user confirmed.
  virtual bool RunPrintDialog(QWidget* owner) = 0;
  virtual void RunPrinterSetup(QWidget* owner) = 0;
  // Starts a job on the printer chosen last; nullptr when it cannot start.
  virtual std::unique_ptr<PrintJob> BeginPrintJob() = 0;

  // The help file the program names (kept for the help window's title) and
  // the pages the help window shows.
  void SetHelpFile(const QString& name, HelpBook pages) {
    helpFile_ = name;
    helpPages_ = std::move(pages);
  }
  const QString& HelpFile() const { return helpFile_; }
  const HelpBook& HelpPages() const { return helpPages_; }
  // Shows a help page by context number (1 is the index).
  virtual void ShowHelp(int context) = 0;

  // Starts playing a wave file without waiting; silent when the file or an
  // audio device is missing.
  virtual void PlaySound(const QString& path) = 0;

 private:
  QString helpFile_;
  HelpBook helpPages_;
};

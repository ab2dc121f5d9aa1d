// UI services for tests: every dialog is recorded instead of shown, and
// answered from queues the test fills beforehand. An unanswered question
// gets the answer of a user who closes it without choosing: No for Yes/No,
// OK for OK boxes, Cancel for the colour, font, file and print dialogs, and
// the close box (Cancel, without the window's button handlers) for modal
// windows.
#pragma once

#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "platform/recordingcanvas.h"
#include "platform/uiservices.h"

struct ShownDialog {
  enum Kind { Message, Modal, Color, Font, OpenFile, Directory, Print, PrinterSetup, Help, Sound };
  Kind What = Message;
  QString Title;
  QString Text;           // message text; the sound's path
  MsgButtons Buttons = MsgButtons::Ok;
  MsgIcon Icon = MsgIcon::None;
  bool HasOwner = false;
  QString Name;           // modal window: its object name (or class name)
  int Context = 0;        // help
  int Result = 0;         // what the dialog answered (modal result, mr*)
  int32_t Colour = 0;     // colour dialog: the colour it started with
  FontSpec FontShown;     // font dialog: the font it started with
  FontDialogOptions FontOptions;
  OpenFileOptions FileOptions;
  QString StartDirectory;  // directory dialog: the directory it started in
};

class ScriptedUiServices : public UiServices {
 public:
  using ModalAction = std::function<void(QDialog&)>;

  // Answers, used in order.
  void AnswerMessage(int result) { messages_.push_back(result); }
  // The modal window closes with this result, none of its buttons pressed.
  void AnswerModal(int result);
  // The action plays the user in the window (types, clicks its buttons);
  // when it does not close the window, the close box does.
  void AnswerModal(ModalAction action);
  void AnswerColor(int32_t colour) { colours_.push_back(colour); }
  void CancelColor() { colours_.push_back(std::nullopt); }
  void AnswerFont(const FontSpec& font) { fonts_.push_back(font); }
  void CancelFont() { fonts_.push_back(std::nullopt); }
  // A file dialog answers with the file, or the files where several may
  // be chosen (a dialog for one file takes the first).
  void AnswerFile(const QString& path) { files_.push_back(QStringList{path}); }
  void AnswerFiles(const QStringList& paths) { files_.push_back(paths); }
  void CancelFile() { files_.push_back(std::nullopt); }
  void AnswerDirectory(const QString& path) { directories_.push_back(path); }
  void CancelDirectory() { directories_.push_back(std::nullopt); }
  void AnswerPrint(bool confirmed) { prints_.push_back(confirmed); }

  int MessageBox(QWidget* owner, const QString& title, const QString& text, MsgButtons buttons,
                 MsgIcon icon) override;
  int RunModal(QDialog& dialog) override;
  bool ChooseColor(QWidget* owner, int32_t* colour) override;
  bool ChooseFont(QWidget* owner, FontSpec* font, const FontDialogOptions& options) override;
  bool ChooseOpenFile(QWidget* owner, const OpenFileOptions& options, QString* path) override;
  bool ChooseOpenFiles(QWidget* owner, const OpenFileOptions& options, QStringList* paths) override;
  bool ChooseDirectory(QWidget* owner, const QString& title, QString* directory) override;
  bool RunPrintDialog(QWidget* owner) override;
  void RunPrinterSetup(QWidget* owner) override;
  std::unique_ptr<PrintJob> BeginPrintJob() override;
  void ShowHelp(int context) override;
  void PlaySound(const QString& path) override;

  // What was shown, in order.
  std::vector<ShownDialog> Shown;
  // The pages of the print jobs, one canvas per job, in order; a page
  // break is an operation of kind Page.
  std::vector<std::shared_ptr<RecordingCanvas>> Printed;
  // Text height of the print canvases (0: from the font).
  int PrintTextHeight = 0;

  int Count(ShownDialog::Kind kind) const;
  // The last dialog of a kind; nullptr when none was shown.
  const ShownDialog* Last(ShownDialog::Kind kind) const;
  // Only the message boxes, in order.
  std::vector<ShownDialog> Messages() const;
  // Answers left unused.
  bool AllAnswersUsed() const;

 private:
  std::deque<int> messages_;
  std::deque<std::variant<int, ModalAction>> modals_;
  std::deque<std::optional<int32_t>> colours_;
  std::deque<std::optional<FontSpec>> fonts_;
  std::deque<std::optional<QStringList>> files_;
  std::deque<std::optional<QString>> directories_;
  std::deque<bool> prints_;
};

// The UI services on Qt's dialogs, for the running program.
#pragma once

#include <memory>

#include "platform/uiservices.h"

class QPrinter;
class SoundPlayer;
class THelpWindow;

class QtUiServices : public UiServices {
 public:
  QtUiServices();
  ~QtUiServices() override;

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

  THelpWindow* HelpWindow() const { return help_.get(); }

 private:
  QPrinter& Printer();

  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<THelpWindow> help_;
  std::unique_ptr<SoundPlayer> sound_;
};

// The name filter of a file dialog for a filter of the old desktop: "*.*"
// meant every file, with or without a dot.
QString NativeNameFilter(const QString& filter);

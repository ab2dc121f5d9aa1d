// The printer set-up ("Drucker einstellen"): which printer the program
// prints on, and that printer's page (paper, orientation, margins) through
// Qt's page set-up.
#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
class QPrinter;
class QPushButton;

class TPrinterSetupDialog : public QDialog {
  Q_OBJECT
 public:
  // printers: the names of the printers of the system, the default one
  // first; the printer's own name is chosen at first when it is one.
  TPrinterSetupDialog(QPrinter& printer, const QStringList& printers, QWidget* owner = nullptr);

  QComboBox* Printers = nullptr;
  QPushButton* PageSetup = nullptr;
  QPushButton* OkButton = nullptr;
  QPushButton* CancelButton = nullptr;

  // The printer chosen; empty when the system has none.
  QString ChosenPrinter() const;
  // Runs the dialog; on OK the printer prints on the chosen one.
  bool Run();

 private:
  void ChoosePage();

  QPrinter& printer_;
  bool hasPrinters_ = false;
};

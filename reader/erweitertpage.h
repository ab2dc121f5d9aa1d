// The notebook page "Erweitert": the directory of the nodelist and the
// point lists ([Optionen] Nodeliste), typed or chosen, and what the
// nodelist in use holds.
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;
class TProgram;

class TErweitertPage : public QWidget {
  Q_OBJECT
 public:
  TErweitertPage(TProgram& program, QWidget* panel);

  QLineEdit* NodelistDir = nullptr;
  QToolButton* NodelistWahl = nullptr;
  QLabel* NodelistInfo = nullptr;

  // The stored directory and the state of the nodelist in use.
  void Load();
  // The directory chooser, starting at the typed directory.
  void NodelistWahlClick();

 private:
  TProgram& program_;
};

// The notebook page "Erweitert": the directory of the nodelist and the
// point lists ([Optionen] Nodeliste), typed or chosen, and what the
// nodelist in use holds; the charset of messages without charset settings
// ([Optionen] Zeichensatz); the personal mail at start ([Optionen]
// Persoenliche_Post).
#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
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
  QComboBox* Zeichensatz = nullptr;
  QCheckBox* PersoenlichePost = nullptr;  // "Persönliche Post beim Start"

  // The stored directory, the state of the nodelist in use, the stored
  // charset, the personal mail at start.
  void Load();
  // The directory chooser, starting at the typed directory.
  void NodelistWahlClick();

 private:
  void BuildCharsetSetting();

  TProgram& program_;
};

// The splash window shown while the program creates its windows.
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

class TSplashBox : public QDialog {
  Q_OBJECT
 public:
  explicit TSplashBox(QWidget* parent = nullptr);

  QLabel* ProgramIcon = nullptr;
  QLabel* ProductName = nullptr;
  QLabel* Version = nullptr;
  QLabel* Comments = nullptr;
  QLabel* Laden = nullptr;
  QProgressBar* Gauge1 = nullptr;
};

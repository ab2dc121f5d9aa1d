// The first start in an empty profile (neither VARNEL.INI nor AREAS.VNL):
// one window asks how to begin, with a button for each way offered (the
// demo areas, areas imported from a configuration; more ways are added
// with AddChoice) and one to begin with nothing. It comes before the
// windows, so the area list shows what the chosen way made.
#pragma once

#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "platform/forms.h"

class QLabel;
class QPushButton;
class UiServices;

struct FirstStartChoice {
  QString Caption;      // the button: "&Demo-Areas anlegen"
  QString Description;  // beside the button: what it makes, and where
  // Sets the profile up; false after it showed its error through ui.
  std::function<bool(UiServices& ui)> Run;
};

class TFirstStartForm : public TDialogForm {
  Q_OBJECT
 public:
  TFirstStartForm(const QString& profileDir, const std::vector<FirstStartChoice>& choices);

  QLabel* Question = nullptr;
  std::vector<QPushButton*> ChoiceButtons;  // in the order of the choices
  QPushButton* EmptyButton = nullptr;       // "Leer beginnen"

  // The index of the chosen way; -1 for beginning with nothing.
  int Chosen() const { return chosen_; }

 private:
  int chosen_ = -1;
};

class FirstStartOffer {
 public:
  void AddChoice(FirstStartChoice choice) { choices_.push_back(std::move(choice)); }
  const std::vector<FirstStartChoice>& Choices() const { return choices_; }

  // Asks through ui and runs the chosen way; its index when it set the
  // profile up, -1 when the user began with nothing or the way failed.
  int Run(UiServices& ui, const std::string& profileDir) const;

 private:
  std::vector<FirstStartChoice> choices_;
};

// True when the profile holds neither configuration file (any letter case).
bool IsEmptyProfile(const std::string& profileDir);

// The demo areas: the profile's two files in profileDir, the bases below
// basesDir.
FirstStartChoice DemoAreasChoice(const std::string& profileDir, const std::string& basesDir);

// The areas of a tosser's or reader's configuration, imported into the
// profile's area file; the first of them is the area the program opens.
FirstStartChoice ImportAreasChoice(const std::string& profileDir);

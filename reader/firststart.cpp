/*
 * Asks how to fill an empty profile and carries out the answer. FirstStartOffer::Run shows a
 * window with a button per choice; the button stores its index and closes the window, and only
 * then is the choice's own function called. The functions making choices capture their directories
 * by value, so a choice stays usable after its maker has returned.
 */
#include "reader/firststart.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/catalogue.h"
#include "platform/text1252.h"
#include "platform/uiservices.h"
#include "platform/widgets.h"
#include "reader/importform.h"
#include "config/demo.h"

TFirstStartForm::TFirstStartForm(const QString& profileDir,
                                 const std::vector<FirstStartChoice>& choices) {
  setObjectName("FirstStartForm");
  setWindowTitle("Varnel");
  auto* layout = new QVBoxLayout(this);
  Question = new QLabel(QString::fromUtf8("Willkommen bei Varnel!\n\nIhr Profil in %1 ist noch "
                                          "leer. Wie möchten Sie beginnen?")
                            .arg(profileDir),
                        this);
  Question->setWordWrap(true);
  layout->addWidget(Question);
  auto* grid = new QGridLayout;
  grid->setColumnStretch(1, 1);
  auto addRow = [this, grid](const QString& caption, const QString& description, int chosen) {
    auto* button = new QPushButton(caption, this);
    auto* text = new QLabel(description, this);
    text->setWordWrap(true);
    // Read once, before the button is added: asking again for the text would give the next row.
    const int row = grid->rowCount();
    grid->addWidget(button, row, 0, Qt::AlignTop);
    grid->addWidget(text, row, 1);
    connect(button, &QPushButton::clicked, this, [this, chosen] {
      // Stored before done() ends the modal loop. Closing the window by other means leaves the
      // initial -1, the same value the button for beginning with nothing passes.
      chosen_ = chosen;
      done(chosen < 0 ? mrCancel : mrOk);
    });
    return button;
  };
  // The buttons are added in the order of the choices, so a button's position is also the index
  // that Run looks up.
  for (size_t i = 0; i < choices.size(); ++i) {
    ChoiceButtons.push_back(
        addRow(choices[i].Caption, choices[i].Description, static_cast<int>(i)));
  }
  EmptyButton = addRow(QString::fromUtf8("&Leer beginnen"),
                       QString::fromUtf8("Eigene Areas legen Sie mit „Area“ → „Erstellen...“ an, "
                                         "Ihren Namen und Ihre Adressen unter „Optionen“ → "
                                         "„Einstellungen...“."),
                       -1);
  layout->addLayout(grid);
  (ChoiceButtons.empty() ? EmptyButton : ChoiceButtons.front())->setDefault(true);
  // The size is set before centring, which needs the final one.
  resize(560, sizeHint().height());
  CenterOnScreen(this);
}

int FirstStartOffer::Run(UiServices& ui, const std::string& profileDir) const {
  TFirstStartForm form(FromUtf8(profileDir), choices_);
  ui.RunModal(form);
  const int chosen = form.Chosen();
  // The sign is tested first, since -1 cast to size_t would become a huge index.
  if (chosen < 0 || static_cast<size_t>(chosen) >= choices_.size()) return -1;
  return choices_[static_cast<size_t>(chosen)].Run(ui) ? chosen : -1;
}

bool IsEmptyProfile(const std::string& profileDir) {
  // Either file alone makes the profile count as used, so the offer cannot run over a half-made
  // configuration.
  return !MainIni::InDirectory(profileDir).Exists() && !AreaFile::InDirectory(profileDir).Exists();
}

FirstStartChoice DemoAreasChoice(const std::string& profileDir, const std::string& basesDir) {
  FirstStartChoice choice;
  choice.Caption = QString::fromUtf8("&Demo-Areas anlegen");
  choice.Description = QString::fromUtf8(
                           "Eine Area je Format mit deutschen Beispielnachrichten "
                           "zum Ausprobieren; die Message Bases liegen in %1.")
                           .arg(FromUtf8(basesDir));
  choice.Run = [profileDir, basesDir](UiServices& ui) {
    const DemoResult result = CreateDemoProfile(profileDir, basesDir);
    if (result.Ok()) return true;
    QString text = QString::fromUtf8("Die Demo-Areas konnten nicht angelegt werden.\n") +
                   FromUtf8(result.Error);
    // A negative code means there is no number to show; a code of 5 would add " (Code 5)".
    if (result.Code >= 0) text += QString(" (Code %1)").arg(result.Code);
    ui.ErrorDialog(nullptr, text);
    return false;
  };
  return choice;
}

FirstStartChoice ImportAreasChoice(const std::string& profileDir) {
  FirstStartChoice choice;
  choice.Caption = QString::fromUtf8("Areas &importieren …");
  choice.Description = QString::fromUtf8(
      "Die Areas aus der Konfiguration Ihres Tossers (husky fidoconfig, AREAS.BBS) oder von "
      "GoldED (GOLDED.CFG) übernehmen; Sie wählen die Datei und die Areas.");
  choice.Run = [profileDir](UiServices& ui) {
    int32_t first = 0;
    // The import fills in the first area's number, which becomes the active area below. When it
    // returns false, VARNEL.INI is not touched.
    if (!RunAreaImport(ui, nullptr, profileDir, &first)) return false;
    // The program begins in the first of them; and with VARNEL.INI there,
    // the next start does not take the area file for a stray one.
    const IniResult opened = MainIni::InDirectory(profileDir).SetAktiveArea(first);
    // A failed write is shown but still counts as success, because the areas are already in the
    // profile.
    if (!opened.Ok()) ui.ErrorDialog(nullptr, FromUtf8(opened.Message()));
    return true;
  };
  return choice;
}

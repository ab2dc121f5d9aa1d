#include "reader/program.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>

#include "config/charsetchoice.h"
#include "reader/areaform.h"
#include "reader/areakonfigform.h"
#include "reader/nbform.h"
#include "msgbase/core/fileio.h"
#include "platform/text1252.h"
#include "platform/uiservices.h"
#include "platform/widgets.h"
#include "reader/attributform.h"
#include "reader/infobox.h"
#include "reader/mainform.h"
#include "reader/messageform.h"
#include "reader/persoenlichform.h"
#include "reader/nodelistservice.h"
#include "reader/splashbox.h"
#include "reader/suchform.h"
#include "reader/unreadcounter.h"

namespace {

constexpr const char* kVersionText = "Version 0.35-beta";

std::string WithSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

// Releases a window after its FormDestroy handler ran.
template <class Form>
void Destroy(Form*& form) {
  if (form == nullptr) return;
  form->FormDestroy();
  delete form;
  form = nullptr;
}

}  // namespace

TProgram::TProgram(UiServices& ui, const std::string& programDir)
    : Ui(ui),
      ProgramDir(WithSlash(programDir)),
      IniPath(ProgramFilePath(ProgramDir, kMainIniName)),
      AreaFilePath(ProgramFilePath(ProgramDir, kAreaFileName)),
      Unread(std::make_unique<TUnreadCounter>()),
      Nodelist(std::make_unique<TNodelistService>(*this)) {}

TProgram::~TProgram() {
  // Nothing is counted for windows that are going.
  Unread->Stop();
  delete PersoenlichForm;
  PersoenlichForm = nullptr;
  // The last created first, as the windows were released at program end.
  Destroy(AreaKonfigForm);
  Destroy(MessageForm);
  Destroy(AreaForm);
  Destroy(NBForm);
  Destroy(AttributForm);
  Destroy(InfoBox);
  Destroy(SuchForm);
  Destroy(MainForm);
}

bool TProgram::CheckLoneAreaFile() {
  if (Ini().Exists() || !Areas().Exists()) return false;
  const int answer = Ui.MessageBox(
      nullptr, "VARNEL",
      QString::fromUtf8("VARNEL.INI ist nicht vorhanden, wollen Sie auch\rdie Areas in AREAS.VNL "
                        "löschen (empfohlen) ?"),
      MsgButtons::YesNo, MsgIcon::None);
  if (answer == mrYes && EraseFile(AreaFilePath) != 0) {
    Ui.ErrorDialog(nullptr, QString::fromUtf8("AREAS.VNL kann nicht gelöscht werden."));
  }
  return true;
}

void TProgram::SetSplashProgress(TSplashBox* splash, int value) {
  splash->Gauge1->setValue(value);
  SplashValues.push_back(value);
  splash->Gauge1->repaint();
}

void TProgram::TakeArea(int32_t n) {
  AreaFile areas = Areas();
  const bool exists = !areas.AreaKeys(n).empty();
  const AreaRecord area = exists ? areas.ReadArea(n) : AreaRecord{};
  activeNumber_ = n;
  activeId_ = area.Full;
  activeKind_ = exists ? AreaKindOf(area.Kind) : AreaKind::None;
  activeName_ = FromUtf8(area.Name);
  ShownOpenFailure = 0;
  emit activeAreaChanged();
}

void TProgram::OpenStoredArea() { TakeArea(Ini().AktiveArea()); }

void TProgram::OpenArea(int32_t n, QWidget* owner) {
  Remember(Ini().SetAktiveArea(n), owner);
  TakeArea(n);
}

bool TProgram::DeleteArea(int32_t k, QWidget* owner) {
  AreaFile areas = Areas();
  // A number the file does not hold deletes nothing and moves nothing.
  if (k < 1 || k > areas.AnzahlAreas()) return true;
  if (!Check(areas.DeleteArea(k), owner)) return false;
  if (activeNumber_ < k) return true;
  // The state follows the file, whether or not Aktive_Area can be written.
  if (activeNumber_ == k) {
    TakeArea(0);
  } else {
    // The same area, one number lower: nothing the windows show changes.
    activeNumber_ = activeNumber_ - 1;
  }
  Remember(Ini().SetAktiveArea(activeNumber_), owner);
  return true;
}

void TProgram::CreateWindows() {
  auto* splash = new TSplashBox;
  splash->setWindowTitle("Varnel");
  splash->ProductName->setText("Varnel");
  splash->Version->setText(kVersionText);
  CenterOnScreen(splash);
  splash->show();
  splash->repaint();
  QApplication::processEvents();
  while (splash->Gauge1->value() < 10) SetSplashProgress(splash, splash->Gauge1->value() + 1);

  ApplicationTitle = kApplicationTitle;
  QApplication::setApplicationName(ApplicationTitle);
  // Every window starts on the stored area, opened as fully as any other.
  OpenStoredArea();

  auto step = [this, splash](const char* name, int value) {
    CreationLog.emplace_back(name, value);
    if (value >= 0) SetSplashProgress(splash, value);
  };
  MainForm = new TMainForm(*this);
  MainForm->FormCreate();
  step("TMainForm", -1);
  SuchForm = new TSuchForm(*this);
  SuchForm->FormCreate();
  step("TSuchForm", 15);
  InfoBox = new TInfoBox(*this);
  InfoBox->FormCreate();
  step("TInfoBox", 20);
  AttributForm = new TAttributForm(*this);
  AttributForm->FormCreate();
  step("TAttributForm", 30);
  NBForm = new TNBForm(*this);
  NBForm->FormCreate();
  step("TNBForm", 40);
  AreaForm = new TAreaForm(*this);
  AreaForm->FormCreate();
  step("TAreaForm", 70);
  MessageForm = new TMessageForm(*this);
  MessageForm->FormCreate();
  step("TMessageForm", 85);
  AreaKonfigForm = new TAreaKonfigForm(*this);
  AreaKonfigForm->FormCreate();
  step("TAreaKonfigForm", 90);

  MainForm->setWindowTitle("Varnel");
  InfoBox->setWindowTitle(QString::fromUtf8("Information über Varnel"));
  InfoBox->ProductName->setText("Varnel");
  InfoBox->Version->setText(kVersionText);
  InfoBox->ProgName->setText("VARNEL");
  // The display's part of the main window needs every window to exist.
  MainForm->SetUpDisplay();
  // A message shown may have moved the last-read pointer.
  connect(MainForm, &TMainForm::currentMessageChanged, this,
          [this] { Unread->Recount(ActiveAreaId()); });
  LookForPersonalMail();

  while (splash->Gauge1->value() < 100) SetSplashProgress(splash, splash->Gauge1->value() + 1);
  splash->hide();
  delete splash;
}

void TProgram::LookForPersonalMail() {
  const MainIni ini = Ini();
  const std::string name = ini.UserName();
  if (!ini.PersoenlichePost() || name.empty()) return;
  // The areas as the area list read them a moment ago.
  std::vector<PersonalArea> areas;
  const std::vector<std::string> ids =
      AreaForm != nullptr ? AreaForm->AreaIds() : std::vector<std::string>();
  // Both files read once, not once per area.
  const std::vector<CharsetChoice> charsets =
      AreaCharsetChoices(ini, Areas(), static_cast<int32_t>(ids.size()));
  for (size_t i = 0; i < ids.size(); ++i) {
    if (!ids[i].empty()) areas.push_back({static_cast<int32_t>(i + 1), ids[i], charsets[i]});
  }
  connect(Unread.get(), &TUnreadCounter::personalFound, this, &TProgram::ShowPersonalMail,
          Qt::UniqueConnection);
  // In each area's charset: the worker encodes it.
  Unread->FindPersonal(areas, name);
}

void TProgram::ShowPersonalMail() {
  if (Unread->PersonalMail().empty()) return;
  if (PersoenlichForm == nullptr) PersoenlichForm = new TPersoenlichForm(*this, MainForm);
  PersoenlichForm->Fill(Unread->PersonalMail());
  if (MainForm != nullptr) PersoenlichForm->PlaceBeside(*MainForm);
  PersoenlichForm->ShowInFront();
}

void TProgram::Reread() {
  Unread->RecountAll();
  if (MessageForm != nullptr) MessageForm->CheckForChanges();
}

void TProgram::ShowMainWindow() {
  if (MainForm == nullptr) return;
  MainForm->show();
  MainForm->MessagePanel->setFocus();
  MainForm->activateWindow();
}

bool TProgram::Check(const IniResult& result, QWidget* owner) {
  if (result.Ok()) return true;
  Ui.ErrorDialog(owner, FromUtf8(result.Message()));
  return false;
}

void TProgram::Remember(const IniResult& result, QWidget* owner) {
  if (result.Ok() || rememberFailed_) return;
  rememberFailed_ = true;
  Check(result, owner);
}

/*
 * Runs the main window: it creates the display, the composer and the panels, routes keys and
 * clicks to them, and switches between reading and composing. Construction builds the widgets,
 * FormCreate hooks the application's events and restores the geometry, and FormShow, posted by the
 * first show event, reads the settings and shows the last read message. Keys arrive through
 * eventFilter and go to AppMessage, while buttons and menu entries call the click handlers, many
 * of which only forward to display_ or composer_. The edit flag and the message flag together
 * decide which controls are enabled. Closing passes through closeEvent, where the composer can
 * refuse.
 */
#include "reader/mainform.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "config/catalogue.h"
#include "config/profile.h"
#include "msgbase/core/fileio.h"
#include "platform/colors.h"
#include "platform/forms.h"
#include "platform/hints.h"
#include "platform/text1252.h"
#include "platform/uiservices.h"
#include "platform/widgets.h"
#include "reader/areabase.h"
#include "reader/areaform.h"
#include "reader/attributform.h"
#include "reader/composer.h"
#include "reader/display.h"
#include "reader/helppages.h"
#include "reader/icons.h"
#include "reader/infobox.h"
#include "reader/messageform.h"
#include "reader/nbform.h"
#include "reader/nodelistservice.h"
#include "reader/program.h"
#include "reader/screenfit.h"
#include "reader/unreadsteps.h"

namespace {

// FormCreate shows this text alone; FormActivate puts the version from the info box and a comma in
// front of it.
constexpr const char* kDefaultHint = "Beta-Version von \"Varnel\".";

}  // namespace

// The colours and the font set here are starting values that IniLesen later hands to the profile.
// The panels must be built before they are added to the layout at the end.
TMainForm::TMainForm(TProgram& program) : Program(program) {
  setObjectName("MainForm");
  setWindowTitle("Varnel");
  setWindowIcon(ProgramIcon());
  ColorHintergrund = ColorWindow;
  ColorTear = ColorRed;
  ColorQuote = ColorBlue;
  ColorOrigin = ColorGreen;
  ColorMsgId = ColorGray;
  FontDialog1 = DesignFont("Terminal", 12, ColorBlack);

  auto* central = new QWidget(this);
  central->setObjectName("MainPanel");
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // The layout puts no minimum size on the panel, so the window may become smaller than its
  // contents would ask for.
  layout->setSizeConstraint(QLayout::SetNoConstraint);
  setCentralWidget(central);

  // The display comes first because the composer is given a reference to it.
  display_ = std::make_unique<TDisplay>(*this);
  composer_ = std::make_unique<TComposer>(*this, *display_);
  BuildToolbar();
  BuildMenus();
  BuildTextPanel();
  BuildStatusLine();
  layout->addWidget(IconPanel);
  // The stretch factor gives the text all the spare height; the toolbar and the status line keep
  // theirs.
  layout->addWidget(TextPanel, 1);
  layout->addWidget(StatusPanel);

  // The default place and size, which FormCreate passes to the profile when it asks for the stored
  // geometry.
  move(31, 122);
  resize(811, 485);
}

// The filter is in place only after FormCreate, and the application object may already be gone
// when the window is destroyed.
TMainForm::~TMainForm() {
  if (hookInstalled_ && qApp != nullptr) qApp->removeEventFilter(this);
}

void TMainForm::FormCreate() {
  // Every key message of the program passes AppMessage first.
  qApp->installEventFilter(this);
  // Tells the destructor that there is a filter to remove.
  hookInstalled_ = true;
  Program.Ui.SetHelpFile(kHelpFileName, HelpPages());

  // Read from the window itself, so the defaults set in the constructor go in here.
  const WindowGeometry current{x(), y(), width(), height()};
  SetStoredGeometry(this, current, Program.Ini().MainGeometry(current));

  Program.DefaultHintText = kDefaultHint;
  // The part before the bar is the tool tip and the part after it the status text; with nothing in
  // front the window has only a status text.
  SetHint(this, "|" + Program.DefaultHintText);

  StatusZeile->clear();
  connect(&Program.Hints, &HintController::hintChanged, this,
          [this](const QString& hint) { StatusHint(hint); });

  Program.Cursor1 = QCursor(Qt::PointingHandCursor);
  Program.Cursor2 = QCursor(Qt::WhatsThisCursor);
  AttribPanel->setCursor(Program.Cursor1);

  // The area field names the open area, now and after every change.
  Panel4->SetCaption(Program.ActiveAreaName());
  connect(&Program, &TProgram::activeAreaChanged, this,
          [this] { Panel4->SetCaption(Program.ActiveAreaName()); });
  QApplication::processEvents();
}

// The display is set up before the composer, which works on it.
void TMainForm::SetUpDisplay() {
  display_->SetUp();
  composer_->SetUp();
  FollowNodelist();
}

// The settings are read before the message is shown, so that its first painting already uses the
// stored font and colours.
void TMainForm::FormShow() {
  IniLesen();
  ShowLastReadMessage();
  Program.Nodelist->Refresh();
  const std::string sound =
      FindInDirectories(kStartSoundName, {Program.ProgramDir, Program.DataDir});
  // An empty path means there is no sound to play, and the start goes on silently.
  if (!sound.empty()) Program.Ui.PlaySound(FromUtf8(sound));
}

// Runs on activation and renews the default hint each time. The text in Program is set before the
// hint, because StatusHint compares the two to recognise the default.
void TMainForm::FormActivate() {
  QApplication::processEvents();
  const QString version = Program.InfoBox != nullptr ? Program.InfoBox->Version->text() : QString();
  Program.DefaultHintText = version + ", " + kDefaultHint;
  SetHint(this, "|" + Program.DefaultHintText);
  // The settings are read on the first activation only; doing it each time would replace the help
  // flag, font and colours in use with the stored ones.
  if (!activatedOnce_) {
    activatedOnce_ = true;
    IniLesen();
  }
}

// The counterpart of the geometry step in FormCreate: position and size are stored in the same
// order, x, y, width, height.
void TMainForm::FormDestroy() {
  Program.Remember(Program.Ini().SetMainGeometry({x(), y(), width(), height()}), this);
}

// Each value in use goes in and the result replaces it, so this can run more than once; FormShow
// and the first activation both call it. The closing FHelp call is needed to pass the flag just
// read on to the windows.
void TMainForm::IniLesen() {
  MainIni ini = Program.Ini();
  Program.FHelp = ini.FHelp();
  const FontLook current{FontDialog1.Color, ToUtf8(FontDialog1.Name), FontDialog1.Size};
  const FontLook font = ini.EditorFont(current);
  FontDialog1.Color = font.Color;
  FontDialog1.Name = FromUtf8(font.Face);
  FontDialog1.Size = font.Size;
  ColorHintergrund = ini.EditorHintergrund(ColorHintergrund);
  ColorTear = ini.EditorTearline(ColorTear);
  ColorQuote = ini.EditorQuoting(ColorQuote);
  ColorOrigin = ini.EditorOrigin(ColorOrigin);
  ColorMsgId = ini.EditorSonstige(ColorMsgId);
  FHelp();
}

// Applies the flag to this window and to those others that already exist. It must follow each
// change of Program.FHelp, which by itself changes nothing on the screen.
void TMainForm::FHelp() {
  SetShowHints(this, Program.FHelp);
  if (Program.AttributForm != nullptr) SetShowHints(Program.AttributForm, Program.FHelp);
  if (Program.NBForm != nullptr) SetShowHints(Program.NBForm, Program.FHelp);
  if (Program.InfoBox != nullptr) SetShowHints(Program.InfoBox, Program.FHelp);
}

// Handles a key before the focused control gets it, without using it up: eventFilter lets the
// event go on. F1 to F5 work in both modes and in other windows too, whereas the keys after them
// need the main window active and the text in view.
void TMainForm::AppMessage(int key, Qt::KeyboardModifiers modifiers) {
  switch (key) {
    case Qt::Key_F1:
      Program.Ui.ShowHelp(HelpIndex);
      return;
    case Qt::Key_F2:
      show();
      raise();
      activateWindow();
      return;
    case Qt::Key_F3:
      AreaListeBtnClick();
      return;
    case Qt::Key_F4:
      NachrichtListeBtnClick();
      return;
    case Qt::Key_F5:
      Program.Reread();
      return;
    default:
      break;
  }
  // A visible Memo1 means that a message is being composed, and then the arrows, Space and Delete
  // belong to the editor.
  const bool viewMode = isActiveWindow() && ScrollBox1->isVisible() && PaintBox1->isVisible() &&
                        !Memo1->isVisible();
  if (!viewMode) return;
  // An open menu, or the menu bar in keyboard mode, takes the arrows for
  // itself; Strg, Alt and Shift with a key leave it to the control.
  const bool inMenu = QApplication::activePopupWidget() != nullptr ||
                      qobject_cast<QMenuBar*>(QApplication::focusWidget()) != nullptr;
  // Keys of the number pad carry an extra modifier, which is masked out so that its arrows count
  // as plain ones. A Strg key that ThreadKey doesn't take ends at the next line.
  if (!inMenu && (modifiers & ~Qt::KeypadModifier) == Qt::ControlModifier && ThreadKey(key)) return;
  if (inMenu || (modifiers & ~Qt::KeypadModifier) != Qt::NoModifier) return;
  if (key == Qt::Key_Delete) {
    // The button's state stands for the rule in the toolbar table, so the key does nothing while
    // no message is shown.
    if (DeleteMail->isEnabled()) DeleteMailClick();
    return;
  }
  // The scrolling step for one line. Cases that only set delta are carried out at the end; End,
  // Home, Left and Right act at once and leave it 0, so the last line merely sets the position
  // reached again.
  const int inc = ScrollBox1->Increment();
  int delta = 0;
  switch (key) {
    case Qt::Key_PageUp: delta = -24 * inc; break;
    case Qt::Key_PageDown: delta = 24 * inc; break;
    case Qt::Key_End: ScrollBox1->SetPosition(ScrollBox1->Range()); break;
    case Qt::Key_Home: ScrollBox1->SetPosition(0); break;
    case Qt::Key_Left: LastMsg(); break;
    case Qt::Key_Right: NextMsg(); break;
    case Qt::Key_Up: delta = -inc; break;
    case Qt::Key_Down: delta = inc; break;
    case Qt::Key_Space:
      // A page of the text, the last line of it staying in view; at the
      // end of the text the next unread message.
      if (ScrollBox1->Position() < ScrollBox1->MaxPosition()) {
        // With a step of 16 and a text height of 400 this scrolls by 384. At a height of 20 only 4
        // would remain, so the step of 16 is used and Space still moves on by a full line.
        delta = std::max(inc, ScrollBox1->PaintBox()->height() - inc);
      } else if (NextUnread->isEnabled()) {
        NextUnreadClick();
      }
      break;
    default: return;
  }
  // No scrolling while a painting is under way.
  if (!Program.Painting) ScrollBox1->SetPosition(ScrollBox1->Position() + delta);
}

// Shows the default hint grey and plain and any other hint white and bold. Both sides of the
// comparison carry the leading blank that sets the text off from the edge.
void TMainForm::StatusHint(const QString& longHint) {
  const QString caption = " " + longHint;
  StatusZeile->setText(caption);
  QFont font = StatusZeile->font();
  if (caption == " " + Program.DefaultHintText) {
    SetTextColorValue(StatusZeile, ColorGray);
    font.setBold(false);
  } else {
    SetTextColorValue(StatusZeile, ColorWhite);
    font.setBold(true);
  }
  StatusZeile->setFont(font);
}

// The composer must know its target area before this call, because the address field and the
// netmail entries depend on IsNetmail. The message and area lists are disabled so that nothing
// else can be picked in them while composing.
void TMainForm::EnterEditMode() {
  editMode_ = true;
  Memo1->show();
  Memo1->raise();
  AnNameEdit->show();
  SubjektEdit->show();
  AnAdressEdit->setVisible(IsNetmail());
  composer_->ShowNetmailFields(IsNetmail());
  EnableForMode(true);
  if (Program.MessageForm != nullptr) Program.MessageForm->setEnabled(false);
  if (Program.AreaForm != nullptr) Program.AreaForm->setEnabled(false);
}

// Undoes EnterEditMode. The netmail fields are hidden whatever the area, and entries that need a
// message come back only if one is shown.
void TMainForm::LeaveEditMode() {
  editMode_ = false;
  Memo1->hide();
  AnNameEdit->hide();
  AnAdressEdit->hide();
  SubjektEdit->hide();
  composer_->ShowNetmailFields(false);
  EnableForMode(false);
  if (Program.MessageForm != nullptr) Program.MessageForm->setEnabled(true);
  if (Program.AreaForm != nullptr) Program.AreaForm->setEnabled(true);
}

void TMainForm::AreaListeBtnClick() {
  if (Program.AreaForm != nullptr) Program.AreaForm->ShowInFront();
}

void TMainForm::NachrichtListeBtnClick() {
  if (Program.MessageForm != nullptr) Program.MessageForm->ShowInFront();
}

// Selects the area one position up and opens it just as a double click in the list would. From
// position 5 it goes to 4; position 0 is not lowered further.
void TMainForm::LastAreaClick() {
  TAreaForm* areas = Program.AreaForm;
  if (areas == nullptr) return;
  int p = areas->SelectedPosition();
  if (p > 0) p = p - 1;
  // A position beyond the list cannot be selected: nothing happens.
  if (!areas->SelectPosition(p)) return;
  areas->AreaOutlineDblClick();
}

// The same path as LastAreaClick in the other direction: from position 5 it asks for 6, and after
// the last area the open one stays.
void TMainForm::NextAreaClick() {
  TAreaForm* areas = Program.AreaForm;
  if (areas == nullptr) return;
  int p = areas->SelectedPosition();
  if (p > 0) p = p + 1;
  if (!areas->SelectPosition(p)) return;
  areas->AreaOutlineDblClick();
}

void TMainForm::FirstMailClick() { display_->ShowFirstMessage(); }

void TMainForm::LastMailClick() { LastMsg(); }

void TMainForm::NextMailClick() { NextMsg(); }

void TMainForm::EndMailClick() { display_->ShowLastMessage(); }

// The notebook is one object used again and again, so its address list and input fields are
// cleared and filled anew before each showing. Leaving it with anything but OK keeps the help flag
// as it was.
void TMainForm::Einstellungen1Click() {
  TNBForm* notebook = Program.NBForm;
  if (notebook == nullptr) return;
  notebook->ClearAddresses();
  for (const OwnAddress& own : Program.Ini().OwnAddresses()) {
    // Entries without an address are left out of the list.
    if (!own.Adresse.empty()) notebook->AddAddress(FromUtf8(own.Adresse), FromUtf8(own.Domain));
  }
  notebook->CheckBox1->setChecked(Program.FHelp);
  notebook->ClearEditFields();
  CenterOnScreen(notebook);
  if (Program.Ui.RunModal(*notebook) != mrOk) return;
  Program.FHelp = notebook->CheckBox1->isChecked();
  FHelp();
}

void TMainForm::Index1Click() { Program.Ui.ShowHelp(HelpIndex); }

void TMainForm::Info3Click() { InfoClick(); }

// The window's hint is blank while the box is open and is put back afterwards, even if there is no
// box.
void TMainForm::InfoClick() {
  SetHint(this, "");
  TInfoBox* box = Program.InfoBox;
  if (box != nullptr) {
    CenterOnScreen(box);
    Program.Ui.RunModal(*box);
    // The box is kept for the next call, so the focus and the default go back to its OK button
    // now.
    box->OKButton->setFocus();
    box->OKButton->setDefault(true);
  }
  SetHint(this, "|" + Program.DefaultHintText);
}

// Goes through closeEvent, so an unsaved composition can still stop it.
void TMainForm::Beenden1Click() { close(); }

void TMainForm::SpeedButton2Click() { close(); }

void TMainForm::Erstellen2Click() {
  if (Program.AreaForm != nullptr) Program.AreaForm->NeueAreaClick();
}

void TMainForm::Importieren1Click() {
  if (Program.AreaForm != nullptr) Program.AreaForm->AreaImportClick();
}

void TMainForm::NextUnreadClick() { ShowNextUnread(Program, this); }

// Messages are marked as read only when the check of the open area succeeds.
void TMainForm::Aufholen1Click() {
  if (CheckAreaForComposing(Program, this)) CatchUpArea(Program, Program.ActiveAreaNumber(), this);
}

// The display's and the composer's handlers.
void TMainForm::ShowLastReadMessage() { display_->ShowLastReadMessage(); }
void TMainForm::ShowSelectedMessage() { display_->ShowSelectedMessage(); }
void TMainForm::LastMsg() { display_->LastMsg(); }
void TMainForm::NextMsg() { display_->NextMsg(); }
void TMainForm::PaintBox1Paint(Canvas& canvas) { display_->Paint(canvas); }
void TMainForm::Schriftart1Click() { display_->ChooseFont(); }
void TMainForm::Hintergrund1Click() { display_->ChooseBackground(); }
void TMainForm::Tearlinefarbe1Click() { display_->ChooseTearlineColor(); }
void TMainForm::Quotingfarbe1Click() { display_->ChooseQuotingColor(); }
void TMainForm::Originfarbe1Click() { display_->ChooseOriginColor(); }
void TMainForm::Sonstige1Click() { display_->ChooseOtherColor(); }
void TMainForm::ShowAfterDeletion(int32_t deleted) { display_->ShowAfterDeletion(deleted); }
void TMainForm::WriteMailClick() { composer_->StartNew(); }
// Goes through the button's handler, so that menu and toolbar cannot drift apart; Antworten1Click
// does the same.
void TMainForm::Erstellen1Click() { WriteMailClick(); }
void TMainForm::ReplyMailClick() { composer_->StartReply(); }
void TMainForm::Antworten1Click() { ReplyMailClick(); }
void TMainForm::MailOKClick() { composer_->Ok(); }
void TMainForm::MailAbortClick() { composer_->Abort(); }
void TMainForm::AntwortNetmail1Click() { composer_->StartNetmailReply(); }
void TMainForm::DateiAnhaengen1Click() { composer_->ChooseFiles(TComposer::Files::Attach); }
void TMainForm::DateiRequesten1Click() { composer_->ChooseFiles(TComposer::Files::Request); }
void TMainForm::NodelistBtnClick() { composer_->LookUpRecipient(); }
// Asks about the area the composer writes to, which decides on the address fields and the file
// entries.
bool TMainForm::IsNetmail() const { return composer_->TargetKind() == AreaKind::Netmail; }
bool TMainForm::SaveComposedMessage() { return composer_->Save(); }

// Spontaneous show events come from the window system, for instance when a minimised window is
// restored, and must not run FormShow again. The base class gets each event in the end.
bool TMainForm::event(QEvent* event) {
  if (event->type() == QEvent::Show && !event->spontaneous()) {
    // Run once the window is on the screen and the message loop runs: the
    // display may show an error box, which belongs over the main window,
    // and closing the main window from there must end the message loop.
    QTimer::singleShot(0, this, [this] { FormShow(); });
  } else if (event->type() == QEvent::WindowActivate) {
    if (FormBecameActive(this)) FormActivate();
  }
  return QMainWindow::event(event);
}

QString TMainForm::UnsavedComposition() const { return composer_->DraftText(); }

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  // A key reaches the program's window first, then its focused control:
  // taking it at the window sees every key exactly once.
  if (event->type() == QEvent::KeyPress && watched->isWindowType()) {
    const auto* key = static_cast<QKeyEvent*>(event);
    AppMessage(key->key(), key->modifiers());
  }
  // Never stops an event: the focused control still receives the key after AppMessage has acted on
  // it.
  return false;
}

// The program is set not to quit with its last window, so an accepted close has to end the message
// loop itself; its exit code 0 becomes the loop's result.
void TMainForm::closeEvent(QCloseEvent* event) {
  // A composition is not thrown away without asking.
  if (!composer_->MayClose()) {
    // The window stays open and the composition goes on.
    event->ignore();
    return;
  }
  event->accept();
  // Closing the main window ends the program; the other windows are not
  // closed first (the area list is shown again at the next start). Without
  // a running message loop (tests) there is nothing to end.
  if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(0);
}

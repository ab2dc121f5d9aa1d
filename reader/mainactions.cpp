// The main window's toolbar and main menu, each built from its table: one
// row per button or entry with its name, place, hint, handler and the mode
// in which it is enabled. The glyph of a button is found by its name.
#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

#include "platform/hints.h"
#include "reader/icons.h"
#include "reader/mainform.h"

namespace {

// When a button or menu entry is enabled.
enum class When {
  // ApplyMode leaves this value and Never alone, so such a control keeps the state EnabledAtStart
  // gave it: on for this one, off for Never.
  Always,       // the mode does not change it
  View,         // in view mode; disabled while composing
  // Starts disabled, unlike View, and follows SetHasMessage after that.
  ViewMessage,  // as View, and only while a message is shown
  Edit,         // only while composing
  NetmailEdit,  // only while composing a netmail
  Never,        // no function in this version
};

using M = TMainForm;
using Handler = void (M::*)();

// The end button stands alone at the right end, in Panel2.
constexpr int kRightEnd = -1;

// One toolbar button. The row holds pointers to members instead of objects, so a single constant
// table serves to create the button, to store it in the form and to find it again when the mode
// changes.
struct ButtonRow {
  QToolButton* M::*Member;
  // Serves twice, as the object name and as the key ToolbarIcon looks the glyph up by, so renaming
  // it also changes which icon is asked for.
  const char* Name;
  // Left edge in pixels inside the button strip, or kRightEnd for Panel2. Buttons are 25 wide and
  // neighbours in a group stand 24 apart, so they share a border pixel; a jump such as 28 to 68
  // leaves a gap of 15 between groups.
  int X;
  const char* Hint;  // "tool tip|status text"
  Handler OnClick;   // nullptr: no action
  When Enabled;
};

// The X values alone decide where a button appears; the order of the rows decides the order of
// creation and of the list ViewModeButtons returns. A handler that a menu entry also uses should
// carry the same mode in kEntries, or button and entry will disagree.
const ButtonRow kButtons[] = {
    {&M::LastArea, "LastArea", 4, "Vorherige Area|Eine Area zurückblättern", &M::LastAreaClick,
     When::View},
    {&M::NextArea, "NextArea", 28, "Nächste Area|Eine Area vorblättern", &M::NextAreaClick,
     When::View},
    {&M::FirstMail, "FirstMail", 68, "Erste Nachricht|Erste Nachricht in der Area anzeigen",
     &M::FirstMailClick, When::View},
    {&M::LastMail, "LastMail", 92,
     "Vorherige Nachricht|Zurückblättern zur letzten Nachricht (Cursor links)", &M::LastMailClick,
     When::View},
    {&M::NextMail, "NextMail", 116,
     "Nächste Nachricht|Vorwärtsblättern zur nächsten Nachricht (Cursor rechts)", &M::NextMailClick,
     When::View},
    {&M::EndMail, "EndMail", 140, "Letzte Nachricht|Letzte Nachricht in der Area anzeigen",
     &M::EndMailClick, When::View},
    {&M::WriteMail, "WriteMail", 188, "Neue Nachricht|Neue Nachricht in der Area verfassen",
     &M::WriteMailClick, When::View},
    {&M::ReplyMail, "ReplyMail", 212, "Reply|Reply auf aktuelle Nachricht schreiben",
     &M::ReplyMailClick, When::ViewMessage},
    {&M::EditMail, "EditMail", 236, "Nachricht editieren|Aktuelle Nachricht verändern", nullptr,
     When::Never},
    {&M::MailOK, "MailOK", 276, "Nachricht senden|Speichert die aktuell editierte Nachricht ab",
     &M::MailOKClick, When::Edit},
    {&M::MailAbort, "MailAbort", 300, "Abbrechen|Bricht das editieren der Nachricht ab",
     &M::MailAbortClick, When::Edit},
    {&M::SearchMail, "SearchMail", 340,
     "Nachricht suchen|Eine Nachricht nach Absender, Empfänger, Subjekt oder Text suchen (Alt+S)",
     &M::SearchMailClick, When::View},
    {&M::PrintMail, "PrintMail", 372,
     "Nachricht drucken|Druck die aktuelle Nachricht an den gewählten Drucker aus",
     &M::PrintMailClick, When::ViewMessage},
    {&M::DeleteMail, "DeleteMail", 404, "Nachricht löschen|Löscht die aktuelle Nachricht (Entf)",
     &M::DeleteMailClick, When::ViewMessage},
    {&M::AreaListeBtn, "AreaListeBtn", 446, "Area|Liste zu Auswahl der Area (F3)",
     &M::AreaListeBtnClick, When::View},
    {&M::NachrichtListeBtn, "NachrichtListeBtn", 470,
     "Nachricht|Liste zur Auswahl der Nachricht (F4)", &M::NachrichtListeBtnClick, When::View},
    {&M::NextUnread, "NextUnread", 494,
     "Nächste ungelesene|Zur nächsten ungelesenen Nachricht, auch in der nächsten Area "
     "(Leertaste am Ende des Textes)",
     &M::NextUnreadClick, When::View},
    {&M::SpeedButton2, "SpeedButton2", kRightEnd, "Beenden|Beendet Varnel", &M::SpeedButton2Click,
     When::Always},
};

// One menu of the menu bar. An empty hint means that none is set.
struct MenuRow {
  QMenu* M::*Member;
  const char* Caption;
  const char* Hint;
};

// The order here is the order in the menu bar. Each menu that kEntries refers to needs a row,
// because BuildMenus adds the entries through the members filled from this table.
const MenuRow kMenus[] = {
    {&M::Datei1, "&Datei", "Datei-Menü"},
    {&M::Bearbeiten1, "&Bearbeiten", "Bearbeitungs-Menü"},
    {&M::Area1, "&Area", ""},
    {&M::Nachricht1, "&Nachricht", "Nachrichten-Menü"},
    {&M::Optionen1, "&Optionen", "Options-Menü"},
    {&M::Hilfe1, "&Hilfe", "Hilfe-Menü"},
};

// One menu entry or separator. Menu names the form's member that holds the parent menu, and Member
// the one that receives the new action.
struct EntryRow {
  QMenu* M::*Menu;
  QAction* M::*Member;  // nullptr: a separator
  const char* Caption;
  const char* Hint;
  Handler OnTrigger;  // nullptr: no action
  When Enabled;
};

// The null Member marks the row. The loops over kEntries test it before they use the other fields,
// so the caption, handler and mode given here have no effect.
constexpr EntryRow Separator(QMenu* M::*menu) {
  return {menu, nullptr, "", "", nullptr, When::Always};
}

// Within one menu the entries appear in row order. Each Member may occur in one row only: a second
// row would overwrite the pointer, and the first entry would then no longer follow the mode.
const EntryRow kEntries[] = {
    {&M::Datei1, &M::InDateiSpeichern1, "in &Datei speichern...", "", nullptr, When::Never},
    {&M::Datei1, &M::Druckereinstellen, "Drucker einstellen...", "", &M::DruckereinstellenClick,
     When::Always},
    Separator(&M::Datei1),
    {&M::Datei1, &M::Beenden1, "&Beenden", "Beendet das Programm", &M::Beenden1Click, When::Always},

    {&M::Bearbeiten1, &M::Rueckgaengig1, "&Rückgängig", "Letzte Aktion wieder rückgängig machen",
     nullptr, When::Never},
    Separator(&M::Bearbeiten1),
    {&M::Bearbeiten1, &M::Ausschneiden1, "&Ausschneiden", "In Zwischenablage ausschneiden", nullptr,
     When::Never},
    {&M::Bearbeiten1, &M::Kopieren1, "&Kopieren", "In Zwischenablage kopieren", nullptr,
     When::Never},
    {&M::Bearbeiten1, &M::Einfuegen1, "&Einfügen", "Aus Zwischenablage einfügen", nullptr,
     When::Never},
    Separator(&M::Bearbeiten1),
    {&M::Bearbeiten1, &M::KopierenNach1, "Kopieren &nach...",
     "Markierten Bereich in Datei kopieren", nullptr, When::Never},
    {&M::Bearbeiten1, &M::EinfuegenAus1, "Einfügen a&us...", "Text aus einer Datei einfügen",
     nullptr, When::Never},

    // Next and previous step as the toolbar's area buttons; select shows the
    // area list as F3 does.
    {&M::Area1, &M::Naechste1, "&Nächste", "", &M::NextAreaClick, When::View},
    {&M::Area1, &M::Vorherige1, "&Vorherige", "", &M::LastAreaClick, When::View},
    {&M::Area1, &M::Auswaehlen1, "&Auswählen", "", &M::AreaListeBtnClick, When::View},
    {&M::Area1, &M::NaechsteUngelesene1, "Nächste &ungelesene", "", &M::NextUnreadClick,
     When::View},
    Separator(&M::Area1),
    // Everything in the open area counts as read.
    {&M::Area1, &M::Aufholen1, "Auf&holen", "", &M::Aufholen1Click, When::View},
    Separator(&M::Area1),
    {&M::Area1, &M::Erstellen2, "&Erstellen...", "", &M::Erstellen2Click, When::View},
    {&M::Area1, &M::Importieren1, "Areas &importieren …", "", &M::Importieren1Click, When::View},
    {&M::Area1, &M::Loeschen2, "&Löschen...", "", nullptr, When::Never},

    {&M::Nachricht1, &M::Erstellen1, "&Neu erstellen", "", &M::Erstellen1Click, When::View},
    {&M::Nachricht1, &M::Editieren1, "&Editieren", "", nullptr, When::Never},
    {&M::Nachricht1, &M::Antworten1, "&Antworten", "", &M::Antworten1Click, When::ViewMessage},
    {&M::Nachricht1, &M::AntwortNetmail1, "Antwort per &Netmail", "", &M::AntwortNetmail1Click,
     When::ViewMessage},
    {&M::Nachricht1, &M::Weiterleiten1, "&Weiterleiten", "", nullptr, When::Never},
    {&M::Nachricht1, &M::Crosspost1, "&Crosspost...", "", nullptr, When::Never},
    Separator(&M::Nachricht1),
    {&M::Nachricht1, &M::DateiAnhaengen1, "Datei an&hängen", "", &M::DateiAnhaengen1Click,
     When::NetmailEdit},
    {&M::Nachricht1, &M::DateiRequesten1, "Datei &requesten", "", &M::DateiRequesten1Click,
     When::NetmailEdit},
    Separator(&M::Nachricht1),
    {&M::Nachricht1, &M::Verschieben1, "&Verschieben", "", nullptr, When::Never},
    {&M::Nachricht1, &M::Kopieren2, "&Kopieren", "", nullptr, When::Never},
    {&M::Nachricht1, &M::Loeschen1, "&Löschen", "", nullptr, When::Never},
    Separator(&M::Nachricht1),
    {&M::Nachricht1, &M::Drucken1, "Drucken...", "", &M::Drucken1Click, When::ViewMessage},
    Separator(&M::Nachricht1),
    {&M::Nachricht1, &M::Suchen1, "&Suchen...", "", &M::SearchMailClick, When::View},

    {&M::Optionen1, &M::Einstellungen1, "&Einstellungen...",
     "Ruft das Notizbuch mit den Systemeinstellungen auf", &M::Einstellungen1Click, When::Always},

    {&M::Hilfe1, &M::Index1, "&Hilfeindex", "", &M::Index1Click, When::Always},
    Separator(&M::Hilfe1),
    {&M::Hilfe1, &M::Info3, "&Info", "Produktinformation", &M::Info3Click, When::Always},
};

// At start no message is shown yet.
bool EnabledAtStart(When when) { return when == When::Always || when == When::View; }

// Groups the two values that composing switches off. Whether a message is shown doesn't matter
// here, so ViewMessage counts even while its controls are disabled.
bool InViewMode(When when) { return when == When::View || when == When::ViewMessage; }

// The buttons and entries the mode (and whether a message is shown)
// changes, and how; the others stay.
void ApplyMode(QWidget* button, QAction* entry, When when, bool editMode, bool hasMessage,
               bool netmail) {
  // Works out the state from scratch on each call and doesn't look at the previous one, so
  // repeated calls with the same arguments do no harm.
  bool enabled = false;
  if (InViewMode(when)) {
    // In view mode without a message WriteMail (View) is enabled and ReplyMail (ViewMessage) is
    // not; once a message is shown both are. While composing both are off.
    enabled = !editMode && (when == When::View || hasMessage);
  } else if (when == When::Edit) {
    enabled = editMode;
  } else if (when == When::NetmailEdit) {
    // File attach and file request need both conditions: composing in an echo area leaves them
    // disabled.
    enabled = editMode && netmail;
  } else {
    // Always and Never end here, before anything is switched.
    return;
  }
  // The callers pass either a button or an entry and null for the other.
  if (button != nullptr) button->setEnabled(enabled);
  if (entry != nullptr) entry->setEnabled(enabled);
}

}  // namespace

// Creates IconPanel and the buttons in it. The constructor puts the panel into the window's layout
// afterwards, so this has to run first.
void TMainForm::BuildToolbar() {
  IconPanel = new QWidget(this);
  IconPanel->setObjectName("IconPanel");
  IconPanel->setFixedHeight(29);
  auto* strip = new QHBoxLayout(IconPanel);
  strip->setContentsMargins(0, 0, 0, 0);
  strip->setSpacing(0);
  auto* buttons = new QWidget(IconPanel);
  buttons->setObjectName("IconButtons");
  buttons->setMinimumWidth(0);
  // The buttons are placed by fixed coordinates, not by a layout. Ignoring the width hint, with a
  // minimum of 0, lets a narrow window cut the strip off on the right instead of forcing the
  // window to stay wide.
  buttons->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  buttons->setFixedHeight(29);
  strip->addWidget(buttons, 1);
  Panel2 = new QWidget(IconPanel);
  Panel2->setObjectName("Panel2");
  // Fixed, so the end button stays visible however narrow the strip gets. The width is the
  // button's 25 pixels with 3 on either side, the height 25 with 2 above and below.
  Panel2->setFixedSize(31, 29);
  strip->addWidget(Panel2);

  for (const ButtonRow& row : kButtons) {
    // Decides both the parent and the position: coordinates are relative to the parent, so the end
    // button sits at 3 in Panel2 and the others at their own X in the strip.
    const bool atRightEnd = row.X == kRightEnd;
    auto* button = new QToolButton(atRightEnd ? Panel2 : buttons);
    button->setObjectName(row.Name);
    button->setIcon(ToolbarIcon(row.Name));
    button->setIconSize(QSize(16, 16));
    button->setAutoRaise(false);
    button->setGeometry(atRightEnd ? 3 : row.X, 2, 25, 25);
    // A click must not take the keyboard focus away from the text or the input field being used.
    button->setFocusPolicy(Qt::NoFocus);
    button->setEnabled(EnabledAtStart(row.Enabled));
    SetHint(button, QString::fromUtf8(row.Hint));
    if (row.OnClick != nullptr) {
      // The handler is copied into the lambda, which also drops the signal's checked flag, since
      // the handlers take no argument. With the form as context object the connection ends when
      // the form does.
      connect(button, &QToolButton::clicked, this, [this, h = row.OnClick] { (this->*h)(); });
    }
    this->*row.Member = button;
  }
}

// Runs in two passes: all menus first, then the entries, which find their parent through the
// member the first pass has set.
void TMainForm::BuildMenus() {
  for (const MenuRow& row : kMenus) {
    QMenu* menu = menuBar()->addMenu(QString::fromUtf8(row.Caption));
    if (*row.Hint != '\0') SetHint(menu->menuAction(), QString::fromUtf8(row.Hint));
    // Keeps tool tips from popping up over the entries, whatever tip text they carry.
    menu->setToolTipsVisible(false);
    this->*row.Member = menu;
  }
  for (const EntryRow& row : kEntries) {
    QMenu* menu = this->*row.Menu;
    // A separator has no member to store and nothing to enable or connect.
    if (row.Member == nullptr) {
      menu->addSeparator();
      continue;
    }
    QAction* entry = menu->addAction(QString::fromUtf8(row.Caption));
    if (*row.Hint != '\0') SetHint(entry, QString::fromUtf8(row.Hint));
    entry->setEnabled(EnabledAtStart(row.Enabled));
    if (row.OnTrigger != nullptr) {
      connect(entry, &QAction::triggered, this, [this, h = row.OnTrigger] { (this->*h)(); });
    }
    this->*row.Member = entry;
  }
  // The key the search button's hint names.
  Suchen1->setShortcut(QKeySequence(Qt::ALT | Qt::Key_S));
}

// Brings all buttons and entries in line with the mode, the shown message and the kind of area. It
// needs the toolbar, the menus and PopupMenu1 to exist, and the composer's target to be settled,
// since IsNetmail asks for it.
void TMainForm::EnableForMode(bool editMode) {
  const bool netmail = IsNetmail();
  for (const ButtonRow& row : kButtons) {
    ApplyMode(this->*row.Member, nullptr, row.Enabled, editMode, hasMessage_, netmail);
  }
  for (const EntryRow& row : kEntries) {
    // Separators have no action to switch.
    if (row.Member != nullptr) {
      ApplyMode(nullptr, this->*row.Member, row.Enabled, editMode, hasMessage_, netmail);
    }
  }
  // The display's settings and their keys belong to the display: while
  // composing, the editor keeps its Strg keys.
  for (QAction* entry : PopupMenu1->actions()) entry->setEnabled(!editMode);
}

// Keeps the current mode, so a message that appears or vanishes while composing doesn't enable the
// view controls; the stored flag takes effect when LeaveEditMode applies the view mode.
void TMainForm::SetHasMessage(bool hasMessage) {
  hasMessage_ = hasMessage;
  EnableForMode(editMode_);
}

// Returns the buttons that composing disables, in table order and whatever their present state.
// The buttons still belong to the form.
QList<QToolButton*> TMainForm::ViewModeButtons() const {
  QList<QToolButton*> buttons;
  for (const ButtonRow& row : kButtons) {
    if (InViewMode(row.Enabled)) buttons.push_back(this->*row.Member);
  }
  return buttons;
}

// The menu counterpart of ViewModeButtons, without the separators.
QList<QAction*> TMainForm::ViewModeMenuEntries() const {
  QList<QAction*> entries;
  for (const EntryRow& row : kEntries) {
    if (row.Member != nullptr && InViewMode(row.Enabled)) entries.push_back(this->*row.Member);
  }
  return entries;
}

/*
 * Builds the settings notebook and carries its values to the ini file and the address book. The
 * own addresses are kept in two parallel lists, the address texts in NetzAdr and the domains in
 * DomainList, and row i of one belongs to entry i of the other. The popup menu's actions change
 * only these lists; storing happens in BitBtn2Click, which stops at the first problem and leaves
 * the notebook open. Cancelling closes the dialog without writing.
 */
#include "reader/nbform.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "config/addressbook.h"
#include "config/catalogue.h"
#include "platform/colors.h"
#include "platform/fonts.h"
#include "platform/hints.h"
#include "platform/menus.h"
#include "platform/text1252.h"
#include "platform/uiservices.h"
#include "platform/widgets.h"
#include "reader/areabase.h"
#include "reader/charsets.h"
#include "reader/erweitertpage.h"
#include "reader/kurznamenpage.h"
#include "reader/nodelistservice.h"
#include "reader/program.h"
#include "reader/typinglimit.h"
#include "reader/unreadcounter.h"

namespace {

constexpr const char* kNoFunction = "In dieser Version noch keine Funktion";

// Returns the raised panel inside the new tab page, not the page itself. Code that needs the page,
// as setCurrentWidget does, has to go up one parent from the panel.
QWidget* PagePanel(QTabWidget* notebook, const QString& caption) {
  auto* page = new QWidget(notebook);
  auto* panel = new QFrame(page);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setLineWidth(1);
  panel->setMidLineWidth(1);
  panel->setGeometry(7, 8, 403, 193);
  notebook->addTab(page, caption);
  return panel;
}

QLabel* FixedLabel(QWidget* parent, const QString& text, int x, int y) {
  auto* label = new QLabel(text, parent);
  label->move(x, y);
  label->adjustSize();
  return label;
}

}  // namespace

TNBForm::TNBForm(TProgram& program) : Program(program) {
  setObjectName("NBForm");
  setWindowTitle("Einstellungen");
  // CustomizeWindowHint drops the default title bar buttons and WindowTitleHint brings back only
  // the title, so the dialog is meant to be left through its own buttons.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFont(PixelFont("System", 13));
  setFixedSize(427, 273);
  move(385, 123);
  const QFont fieldFont = PixelFont("MS Sans Serif", 12);

  auto* layout = new QVBoxLayout(this);
  // Without margins and spacing the notebook gets all the height above the button strip: 273 - 33
  // = 240 pixels.
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  TabbedNotebook1 = new QTabWidget(this);
  TabbedNotebook1->setObjectName("TabbedNotebook1");
  TabbedNotebook1->tabBar()->setFont(fieldFont);
  // Five pages: narrow tabs, so that all of them fit the design's width.
  TabbedNotebook1->tabBar()->setStyleSheet(
      "QTabBar::tab { padding: 3px 5px; margin-right: 1px; border: 1px solid #9a9a9a;"
      " border-top-left-radius: 3px; border-top-right-radius: 3px; background: #e2e2e2; }"
      "QTabBar::tab:selected { background: palette(window); border-bottom-color: palette(window); }"
      "QTabBar::tab:!selected { margin-top: 2px; }");
  layout->addWidget(TabbedNotebook1, 1);

  QWidget* general = PagePanel(TabbedNotebook1, "Allgemeines");
  CheckBox1 = new QCheckBox("FlyingHelp", general);
  CheckBox1->setObjectName("CheckBox1");
  CheckBox1->move(16, 18);
  CheckBox1->adjustSize();
  SetHint(CheckBox1, "|Schaltet die Kurzhilfe-Texte (FlyingHelp) an / aus");
  FixedLabel(general, "Name:", 16, 52);
  RName = new QLineEdit(general);
  RName->setObjectName("RName");
  // A stored name of up to 35 characters (what FidoNet names hold) stays
  // whole; typing stops at 30.
  LimitTyping(RName, 30);
  RName->setFont(fieldFont);
  RName->setGeometry(64, 52, 261, 21);
  SetHint(RName, "|Geben Sie hier Ihren Namen ein");

  AddressPanel = PagePanel(TabbedNotebook1, "NetzAdressen");
  AddressPanel->setObjectName("AddressPanel");
  NetzAdr = new QListWidget(AddressPanel);
  NetzAdr->setObjectName("NetzAdr");
  NetzAdr->setFont(fieldFont);
  NetzAdr->setGeometry(29, 8, 153, 177);
  NetzAdr->setSelectionMode(QAbstractItemView::SingleSelection);
  FixedLabel(AddressPanel, "Netzadresse", 252, 28);
  AdrEdit = new QLineEdit(AddressPanel);
  AdrEdit->setObjectName("AdrEdit");
  AdrEdit->setGeometry(233, 52, 121, 21);
  FixedLabel(AddressPanel, QString::fromUtf8("Domäne"), 264, 84);
  Domain = new QComboBox(AddressPanel);
  Domain->setObjectName("Domain");
  Domain->setEditable(true);
  // A domain typed by hand is accepted as text but not added to the drop-down list.
  Domain->setInsertPolicy(QComboBox::NoInsert);
  Domain->addItems({"fidonet", "fidonet.org", "gernet", "mixnet", "globalnet", "metronet"});
  // Filling an empty combo box selects its first entry; index -1 and an empty text let the field
  // start blank instead of with "fidonet".
  Domain->setCurrentIndex(-1);
  Domain->setEditText("");
  Domain->setGeometry(233, 108, 117, 21);
  auto* tip = new QLabel(QString::fromUtf8("Tip: auf der Listbox rechte Maustaste drücken"), AddressPanel);
  tip->setAlignment(Qt::AlignCenter);
  tip->setWordWrap(true);
  tip->setGeometry(204, 144, 173, 41);

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  auto entry = [this](const char* name, const QString& caption, const char* shortcut, const QKeySequence& keys) {
    // This shortcut context limits the keys to a widget and its children, so that Shift+Delete on
    // another page does not remove an address.
    return PopupEntry(AddressPanel, PopupMenu1, name, caption, shortcut, keys, Qt::WidgetWithChildrenShortcut);
  };
  NetzAdressehinzufgen1 = entry("NetzAdressehinzufgen1", QString::fromUtf8("NetzAdresse &hinzufügen"),
                                "Umsch+Einfg", QKeySequence(Qt::SHIFT | Qt::Key_Insert));
  NetzAdresselschen1 = entry("NetzAdresselschen1", QString::fromUtf8("NetzAdresse &löschen"), "Umsch+Entf",
                             QKeySequence(Qt::SHIFT | Qt::Key_Delete));
  NetzAdressbernehmen1 = entry("NetzAdressbernehmen1", QString::fromUtf8("NetzAdresse &übernehmen"),
                               "Umsch+F2", QKeySequence(Qt::SHIFT | Qt::Key_F2));
  for (QWidget* w : std::initializer_list<QWidget*>{AddressPanel, NetzAdr}) {
    w->setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal gives the point in the coordinates of the widget that sent it, so each handler
    // captures its own widget for the mapping to the screen.
    connect(w, &QWidget::customContextMenuRequested, this,
            [this, w](const QPoint& at) { PopupMenu1->popup(w->mapToGlobal(at)); });
  }

  KurznamenPage = new TKurznamenPage(PagePanel(TabbedNotebook1, "Kurznamen"));
  QWidget* templates = PagePanel(TabbedNotebook1, "Schablonen");
  FixedLabel(templates, kNoFunction, 85, 50);
  ErweitertPage = new TErweitertPage(Program, PagePanel(TabbedNotebook1, "Erweitert"));

  auto* strip = new QWidget(this);
  strip->setFixedHeight(33);
  BitBtn2 = new QPushButton("OK", strip);
  BitBtn2->setObjectName("BitBtn2");
  BitBtn2->setGeometry(121, 3, 89, 27);
  // Enter presses OK unless another button takes it.
  BitBtn2->setDefault(true);
  BitBtn1 = new QPushButton("Abbrechen", strip);
  BitBtn1->setObjectName("BitBtn1");
  BitBtn1->setGeometry(221, 3, 89, 27);
  layout->addWidget(strip);

  // Every click loads the edit fields, also one on the entry already
  // selected; so does moving the selection with the keys.
  connect(NetzAdr, &QListWidget::currentRowChanged, this, [this] { NetzAdrClick(); });
  // A click that also moves the selection runs NetzAdrClick twice; the second run just copies the
  // same texts again.
  connect(NetzAdr, &QListWidget::itemClicked, this, [this] { NetzAdrClick(); });
  connect(NetzAdressehinzufgen1, &QAction::triggered, this, [this] { NetzAdressehinzufgen1Click(); });
  connect(NetzAdresselschen1, &QAction::triggered, this, [this] { NetzAdresselschen1Click(); });
  connect(NetzAdressbernehmen1, &QAction::triggered, this, [this] { NetzAdressbernehmen1Click(); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  connect(BitBtn1, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

void TNBForm::FormCreate() { DomainList.clear(); }

void TNBForm::FormDestroy() { DomainList.clear(); }

void TNBForm::ClearAddresses() {
  // Clearing the list can change the current row; with signals blocked, NetzAdrClick does not run
  // while only one of the two lists is empty.
  const QSignalBlocker blocker(NetzAdr);
  NetzAdr->clear();
  DomainList.clear();
}

// Address and domain are appended together, which keeps both lists the same length; entries must
// not be added to one of them alone.
void TNBForm::AddAddress(const QString& address, const QString& domain) {
  const QSignalBlocker blocker(NetzAdr);
  NetzAdr->addItem(address);
  DomainList.append(domain);
}

void TNBForm::ClearEditFields() {
  AdrEdit->clear();
  Domain->setEditText("");
}

// Reads the stored values again on each call, so a name typed earlier but not saved is replaced.
// The address list and the FlyingHelp box are not filled here.
void TNBForm::FormShow() {
  RName->setText(FromUtf8(Program.Ini().UserName()));
  KurznamenPage->Load(AddressBook::InDirectory(Program.ProgramDir).Entries());
  ErweitertPage->Load();
}

void TNBForm::NetzAdrClick() {
  const int i = NetzAdr->currentRow();
  // The current row is -1 when nothing is selected, and item(-1) would give null.
  if (NetzAdr->count() == 0 || i < 0) return;
  AdrEdit->setText(NetzAdr->item(i)->text());
  Domain->setEditText(DomainList.value(i));
}

// Appends a placeholder with no domain and does not select it. To fill it in, the user selects the
// row, edits the fields and takes them over with NetzAdressbernehmen1Click.
void TNBForm::NetzAdressehinzufgen1Click() { AddAddress("0:0/0", ""); }

void TNBForm::NetzAdressbernehmen1Click() {
  const int i = NetzAdr->currentRow();
  // An empty address is refused, while an empty domain is allowed and stored as such.
  if (NetzAdr->count() == 0 || i < 0 || AdrEdit->text().isEmpty()) return;
  NetzAdr->item(i)->setText(AdrEdit->text());
  // Indexing needs an existing entry; it is there because both lists grow and shrink together.
  DomainList[i] = Domain->currentText();
  const QSignalBlocker blocker(NetzAdr);
  NetzAdr->setCurrentRow(i);
}

void TNBForm::NetzAdresselschen1Click() {
  const int i = NetzAdr->currentRow();
  if (i < 0 || i >= NetzAdr->count()) return;
  // Signals stay blocked until the row is gone from both lists, so that NetzAdrClick cannot pair
  // an address with the domain of another row.
  const QSignalBlocker blocker(NetzAdr);
  // takeItem removes the item from the list and hands its ownership to the caller, so it has to be
  // deleted here.
  delete NetzAdr->takeItem(i);
  DomainList.removeAt(i);
  if (NetzAdr->count() > 0) {
    NetzAdr->setCurrentRow(0);
  } else {
    NetzAdr->setCurrentRow(-1);
  }
}

void TNBForm::BitBtn2Click() {
  // The address book is checked before anything is written: a wrong entry
  // keeps the notebook open with nothing stored.
  const std::vector<AddressBookEntry> book = KurznamenPage->Entries();
  // An empty text means that the book passed the check.
  if (const std::string problem = CheckAddressBook(book); !problem.empty()) {
    // Two parents up from the Kurznamen page, past the panel, is the tab page that the notebook
    // knows; it is brought to the front so that the wrong entry is in view behind the message.
    TabbedNotebook1->setCurrentWidget(KurznamenPage->parentWidget()->parentWidget());
    Program.Ui.ErrorDialog(this, FromUtf8(problem));
    return;
  }
  MainIni ini = Program.Ini();
  // A failed write keeps the notebook open; nothing after it is written.
  if (!Program.Check(ini.SetFHelp(CheckBox1->isChecked()), this)) return;
  // Settings are written one after another, not as a whole: if this write fails, the FlyingHelp
  // choice before it is already stored.
  if (!Program.Check(ini.SetUserName(ToUtf8(RName->text())), this)) return;
  std::vector<OwnAddress> addresses;
  for (int i = 0; i < NetzAdr->count(); ++i) {
    // Joins the two parallel lists again, row by row, into one record for each address.
    addresses.push_back({ToUtf8(NetzAdr->item(i)->text()), ToUtf8(DomainList.value(i))});
  }
  if (!Program.Check(ini.WriteOwnAddresses(addresses), this)) return;
  // The key is written only when the choice changes it.
  const std::string charset = ChosenCharsetName(ErweitertPage->Zeichensatz);
  if (charset != ini.Zeichensatz() && !Program.Check(ini.SetZeichensatz(charset), this)) return;
  const bool personal = ErweitertPage->PersoenlichePost->isChecked();
  if (personal != ini.PersoenlichePost() && !Program.Check(ini.SetPersoenlichePost(personal), this))
    return;
  // WriteExtras has already told the user about a failure, so it is enough to return and leave the
  // notebook open.
  if (!WriteExtras(book)) return;
  // Another name may have other last-read pointers.
  if (Program.Unread) Program.Unread->SetUserName(BaseUserName(Program));
  // Reached only when each write before it succeeded, so mrOk tells the caller that the settings
  // are stored.
  done(mrOk);
}

// Writes the address book and the nodelist directory. The book must have passed CheckAddressBook
// before, as BitBtn2Click sees to; false means that a write failed and the rest was left undone.
bool TNBForm::WriteExtras(const std::vector<AddressBookEntry>& book) {
  AddressBook addresses = AddressBook::InDirectory(Program.ProgramDir);
  // Compares with the entries stored now, so an unchanged book is not written again.
  if (book != addresses.Entries()) {
    const AddressBookResult written = addresses.WriteAll(book);
    if (!written.Ok()) {
      Program.Ui.ErrorDialog(this, FromUtf8(written.Message()));
      return false;
    }
  }
  MainIni ini = Program.Ini();
  // Spaces around the directory are cut before the comparison, so they alone do not count as a
  // change.
  const std::string dir = ToUtf8(ErweitertPage->NodelistDir->text().trimmed());
  if (dir != ini.Nodeliste() && !Program.Check(ini.SetNodeliste(dir), this)) return false;
  // A new directory is read in the background from now on.
  Program.Nodelist->Refresh();
  return true;
}

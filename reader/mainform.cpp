#include "reader/mainform.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "config/catalogue.h"
#include "reader/areaform.h"
#include "reader/nbform.h"
#include "msgbase/core/fileio.h"
#include "platform/colors.h"
#include "platform/fonts.h"
#include "platform/forms.h"
#include "reader/helppages.h"
#include "platform/hints.h"
#include "platform/text1252.h"
#include "platform/uiservices.h"
#include "platform/widgets.h"
#include "reader/attributform.h"
#include "reader/icons.h"
#include "reader/infobox.h"
#include "reader/messageform.h"
#include "reader/program.h"

namespace {

constexpr const char* kDefaultHint = "Beta-Version von \"Varnel\".";
// The status line: the default text in gray, any other hint in white.
const QColor kStatusBackground(40, 60, 90);

QFont HeaderFont(bool bold = true) { return PixelFont("MS Sans Serif", 12, bold); }

QLabel* FixedLabel(QWidget* parent, const QString& text, int x, int y, int w, int32_t colour) {
  auto* label = new QLabel(text, parent);
  label->setFont(HeaderFont());
  SetTextColorValue(label, colour);
  label->setGeometry(x, y, w, 16);
  return label;
}

QLineEdit* HeaderEdit(QWidget* parent, const char* name, int x, int y, int w, int maxLength) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setFrame(false);
  edit->setFont(HeaderFont());
  SetTextColorValue(edit, ColorNavy);
  edit->setMaxLength(maxLength);
  edit->setGeometry(x, y, w, 16);
  edit->hide();
  return edit;
}

TPanel* InfoStripPanel(QWidget* parent, const char* name, const QString& caption, int width,
                       const QString& hint) {
  auto* panel = new TPanel(parent);
  panel->setObjectName(name);
  panel->SetCaption(caption);
  panel->SetBevels(TPanel::Bevel::Lowered, TPanel::Bevel::None);
  panel->setFont(HeaderFont(false));
  if (width > 0) panel->setFixedWidth(width);
  SetHint(panel, hint);
  return panel;
}

// Window coordinates are kept within what a 16-bit coordinate holds.
int Coordinate(int32_t value) { return std::clamp<int32_t>(value, -32768, 32767); }
int Extent(int32_t value) { return std::clamp<int32_t>(value, 1, 32767); }

}  // namespace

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
  layout->setSizeConstraint(QLayout::SetNoConstraint);
  setCentralWidget(central);

  BuildToolbar();
  BuildMenus();
  BuildTextPanel();
  layout->addWidget(IconPanel);
  layout->addWidget(TextPanel, 1);
  layout->addWidget(StatusPanel);
  ConnectHandlers();

  move(31, 122);
  resize(811, 485);
}

TMainForm::~TMainForm() {
  if (hookInstalled_ && qApp != nullptr) qApp->removeEventFilter(this);
}

QToolButton* TMainForm::MakeButton(const char* name, int x, const QString& hint, bool enabled) {
  auto* button = new QToolButton(IconPanel->findChild<QWidget*>("IconButtons"));
  button->setObjectName(name);
  button->setIcon(ToolbarIcon(name));
  button->setIconSize(QSize(16, 16));
  button->setAutoRaise(false);
  button->setGeometry(x, 2, 25, 25);
  button->setFocusPolicy(Qt::NoFocus);
  button->setEnabled(enabled);
  SetHint(button, hint);
  return button;
}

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
  buttons->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  buttons->setFixedHeight(29);
  strip->addWidget(buttons, 1);

  LastArea = MakeButton("LastArea", 4, QString::fromUtf8("Vorherige Area|Eine Area zurückblättern"), true);
  NextArea = MakeButton("NextArea", 28, QString::fromUtf8("Nächste Area|Eine Area vorblättern"), true);
  FirstMail = MakeButton("FirstMail", 68, "Erste Nachricht|Erste Nachricht in der Area anzeigen", false);
  LastMail = MakeButton("LastMail", 92,
                        QString::fromUtf8("Vorherige Nachricht|Zurückblättern zur letzten Nachricht (Cursor links)"),
                        true);
  NextMail = MakeButton("NextMail", 116,
                        QString::fromUtf8("Nächste Nachricht|Vorwärtsblättern zur nächsten Nachricht (Cursor rechts)"),
                        true);
  EndMail = MakeButton("EndMail", 140, "Letzte Nachricht|Letzte Nachricht in der Area anzeigen", false);
  WriteMail = MakeButton("WriteMail", 188, "Neue Nachricht|Neue Nachricht in der Area verfassen", true);
  ReplyMail = MakeButton("ReplyMail", 212, "Reply|Reply auf aktuelle Nachricht schreiben", true);
  EditMail = MakeButton("EditMail", 236, QString::fromUtf8("Nachricht editieren|Aktuelle Nachricht verändern"), false);
  MailOK = MakeButton("MailOK", 276, "Nachricht senden|Speichert die aktuell editierte Nachricht ab", false);
  MailAbort = MakeButton("MailAbort", 300, "Abbrechen|Bricht das editieren der Nachricht ab", false);
  SearchMail = MakeButton(
      "SearchMail", 340,
      QString::fromUtf8("Nachricht suchen|Eine Nachricht nach Absender, Empfänger, Subjekt oder Text suchen (Alt+S)"),
      false);
  PrintMail = MakeButton("PrintMail", 372, QString::fromUtf8("Nachricht drucken|Druck die aktuelle Nachricht an den gewählten Drucker aus"), true);
  DeleteMail = MakeButton("DeleteMail", 404, QString::fromUtf8("Nachricht löschen|Löscht die aktuelle Nachricht (Entf)"), true);
  AreaListeBtn = MakeButton("AreaListeBtn", 446, "Area|Liste zu Auswahl der Area (F3)", true);
  NachrichtListeBtn = MakeButton("NachrichtListeBtn", 470, "Nachricht|Liste zur Auswahl der Nachricht (F4)", true);

  Panel2 = new QWidget(IconPanel);
  Panel2->setObjectName("Panel2");
  Panel2->setFixedSize(31, 29);
  strip->addWidget(Panel2);
  SpeedButton2 = new QToolButton(Panel2);
  SpeedButton2->setObjectName("SpeedButton2");
  SpeedButton2->setIcon(ToolbarIcon("SpeedButton2"));
  SpeedButton2->setIconSize(QSize(16, 16));
  SpeedButton2->setGeometry(3, 2, 25, 25);
  SpeedButton2->setFocusPolicy(Qt::NoFocus);
  SetHint(SpeedButton2, "Beenden|Beendet Varnel");
}

void TMainForm::BuildMenus() {
  auto menu = [this](const QString& caption, const QString& hint) {
    QMenu* m = menuBar()->addMenu(caption);
    if (!hint.isEmpty()) SetHint(m->menuAction(), hint);
    m->setToolTipsVisible(false);
    return m;
  };
  auto entry = [](QMenu* m, const QString& caption, const QString& hint, bool enabled) {
    QAction* a = m->addAction(caption);
    if (!hint.isEmpty()) SetHint(a, hint);
    a->setEnabled(enabled);
    return a;
  };

  Datei1 = menu("&Datei", QString::fromUtf8("Datei-Menü"));
  InDateiSpeichern1 = entry(Datei1, "in &Datei speichern...", "", false);
  Druckereinstellen = entry(Datei1, "Drucker einstellen...", "", true);
  Datei1->addSeparator();
  Beenden1 = entry(Datei1, "&Beenden", "Beendet das Programm", true);

  Bearbeiten1 = menu("&Bearbeiten", QString::fromUtf8("Bearbeitungs-Menü"));
  Rueckgaengig1 = entry(Bearbeiten1, QString::fromUtf8("&Rückgängig"),
                        QString::fromUtf8("Letzte Aktion wieder rückgängig machen"), false);
  Bearbeiten1->addSeparator();
  Ausschneiden1 = entry(Bearbeiten1, "&Ausschneiden", "In Zwischenablage ausschneiden", false);
  Kopieren1 = entry(Bearbeiten1, "&Kopieren", "In Zwischenablage kopieren", false);
  Einfuegen1 = entry(Bearbeiten1, QString::fromUtf8("&Einfügen"), QString::fromUtf8("Aus Zwischenablage einfügen"), false);
  Bearbeiten1->addSeparator();
  KopierenNach1 = entry(Bearbeiten1, "Kopieren &nach...", "Markierten Bereich in Datei kopieren", false);
  EinfuegenAus1 = entry(Bearbeiten1, QString::fromUtf8("Einfügen a&us..."), QString::fromUtf8("Text aus einer Datei einfügen"), false);

  Area1 = menu("&Area", "");
  Naechste1 = entry(Area1, QString::fromUtf8("&Nächste"), "", false);
  Vorherige1 = entry(Area1, "&Vorherige", "", false);
  Auswaehlen1 = entry(Area1, QString::fromUtf8("&Auswählen"), "", false);
  Area1->addSeparator();
  Aufholen1 = entry(Area1, "Auf&holen", "", false);
  Area1->addSeparator();
  Erstellen2 = entry(Area1, "&Erstellen...", "", true);
  Loeschen2 = entry(Area1, QString::fromUtf8("&Löschen..."), "", false);

  Nachricht1 = menu("&Nachricht", QString::fromUtf8("Nachrichten-Menü"));
  Erstellen1 = entry(Nachricht1, "&Neu erstellen", "", true);
  Editieren1 = entry(Nachricht1, "&Editieren", "", false);
  Antworten1 = entry(Nachricht1, "&Antworten", "", true);
  Weiterleiten1 = entry(Nachricht1, "&Weiterleiten", "", false);
  Crosspost1 = entry(Nachricht1, "&Crosspost...", "", false);
  Nachricht1->addSeparator();
  DateiAnhaengen1 = entry(Nachricht1, QString::fromUtf8("Datei an&hängen"), "", false);
  DateiRequesten1 = entry(Nachricht1, "Datei &requesten", "", false);
  Nachricht1->addSeparator();
  Verschieben1 = entry(Nachricht1, "&Verschieben", "", false);
  Kopieren2 = entry(Nachricht1, "&Kopieren", "", false);
  Loeschen1 = entry(Nachricht1, QString::fromUtf8("&Löschen"), "", false);
  Nachricht1->addSeparator();
  Drucken1 = entry(Nachricht1, "Drucken...", "", true);
  Nachricht1->addSeparator();
  Suchen1 = entry(Nachricht1, "&Suchen...", "", false);

  Optionen1 = menu("&Optionen", QString::fromUtf8("Options-Menü"));
  Einstellungen1 = entry(Optionen1, "&Einstellungen...", "Ruft das Notizbuch mit den Systemeinstellungen auf", true);

  Hilfe1 = menu("&Hilfe", QString::fromUtf8("Hilfe-Menü"));
  Index1 = entry(Hilfe1, "&Hilfeindex", "", true);
  Hilfe1->addSeparator();
  Info3 = entry(Hilfe1, "&Info", "Produktinformation", true);
}

void TMainForm::BuildTextPanel() {
  TextPanel = new QWidget(this);
  TextPanel->setObjectName("TextPanel");
  auto* layout = new QVBoxLayout(TextPanel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  MessagePanel = new QWidget(TextPanel);
  MessagePanel->setObjectName("MessagePanel");
  MessagePanel->setFixedHeight(70);
  MessagePanel->setFocusPolicy(Qt::StrongFocus);
  auto* header = new QVBoxLayout(MessagePanel);
  header->setContentsMargins(0, 0, 0, 0);
  header->setSpacing(0);
  auto* fields = new QWidget(MessagePanel);
  fields->setObjectName("HeaderFields");
  fields->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  header->addWidget(fields, 1);

  VonLabel = FixedLabel(fields, "Von", 5, 3, 40, ColorBlack);
  AnLabel = FixedLabel(fields, "An", 5, 19, 40, ColorBlack);
  ThemaLabel = FixedLabel(fields, "Thema", 5, 35, 40, ColorBlack);
  // The colons stand at 46 unless the fallback of the design font makes the
  // captions wider than the design's.
  int colonX = 46;
  for (QLabel* label : {VonLabel, AnLabel, ThemaLabel}) {
    colonX = std::max(colonX, 5 + label->fontMetrics().horizontalAdvance(label->text()) + 2);
    label->setFixedWidth(colonX - 5);
  }
  VonColon = FixedLabel(fields, ":", colonX, 3, 10, ColorBlack);
  AnColon = FixedLabel(fields, ":", colonX, 19, 10, ColorBlack);
  ThemaColon = FixedLabel(fields, ":", colonX, 35, 10, ColorBlack);
  VonNameLabel = FixedLabel(fields, "", 72, 3, 252, ColorNavy);
  AnNameLabel = FixedLabel(fields, "", 72, 19, 252, ColorNavy);
  SubjektLabel = FixedLabel(fields, "", 72, 35, 640, ColorNavy);
  VonAdressLabel = FixedLabel(fields, "", 328, 3, 128, ColorNavy);
  AnAdressLabel = FixedLabel(fields, "", 328, 19, 128, ColorNavy);
  VonZeitLabel = FixedLabel(fields, "", 460, 19, 240, ColorNavy);
  AnZeitLabel = FixedLabel(fields, "", 460, 35, 240, ColorNavy);
  AnZeitLabel->hide();
  VonNameLabel->setObjectName("VonNameLabel");
  AnNameLabel->setObjectName("AnNameLabel");
  SubjektLabel->setObjectName("SubjektLabel");
  VonAdressLabel->setObjectName("VonAdressLabel");
  AnAdressLabel->setObjectName("AnAdressLabel");
  VonZeitLabel->setObjectName("VonZeitLabel");
  AnZeitLabel->setObjectName("AnZeitLabel");
  for (QLabel* label : {VonNameLabel, AnNameLabel, SubjektLabel, VonAdressLabel, AnAdressLabel,
                        VonZeitLabel, AnZeitLabel}) {
    label->setTextFormat(Qt::PlainText);
  }
  AnNameEdit = HeaderEdit(fields, "AnNameEdit", 72, 19, 181, 30);
  AnAdressEdit = HeaderEdit(fields, "AnAdressEdit", 328, 19, 113, 30);
  SubjektEdit = HeaderEdit(fields, "SubjektEdit", 72, 35, 369, 80);

  AttribPanel = new TPanel(MessagePanel);
  AttribPanel->setObjectName("AttribPanel");
  AttribPanel->setFixedHeight(18);
  AttribPanel->SetBevels(TPanel::Bevel::Raised, TPanel::Bevel::Lowered);
  AttribPanel->setFont(PixelFont("MS Sans Serif", 12));
  SetTextColorValue(AttribPanel, ColorGray);
  AttribPanel->SetCaption("Attribute");
  SetHint(AttribPanel, "|Attributzeile: Anklicken um Attribute zu selektieren");
  header->addWidget(AttribPanel);
  layout->addWidget(MessagePanel);

  auto* textArea = new QWidget(TextPanel);
  textArea->setObjectName("TextArea");
  auto* stack = new QGridLayout(textArea);
  stack->setContentsMargins(0, 0, 0, 0);
  ScrollBox1 = new TScrollBox(textArea);
  ScrollBox1->setObjectName("ScrollBox1");
  PaintBox1 = ScrollBox1->PaintBox();
  PaintBox1->setObjectName("PaintBox1");
  PaintBox1->OnPaint = [this](Canvas& canvas) { PaintBox1Paint(canvas); };
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  PaintBox1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(PaintBox1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu1->popup(PaintBox1->mapToGlobal(at)); });
  Memo1 = new QPlainTextEdit(textArea);
  Memo1->setObjectName("Memo1");
  Memo1->setTabChangesFocus(false);
  Memo1->viewport()->setCursor(Qt::IBeamCursor);
  Memo1->hide();
  // The editor lies over the paint box: both in the same place, the editor
  // on top while it is shown.
  stack->addWidget(ScrollBox1, 0, 0);
  stack->addWidget(Memo1, 0, 0);
  layout->addWidget(textArea, 1);

  InfoPanel = new QWidget(TextPanel);
  InfoPanel->setObjectName("InfoPanel");
  InfoPanel->setFixedHeight(21);
  auto* info = new QHBoxLayout(InfoPanel);
  info->setContentsMargins(1, 1, 1, 1);
  info->setSpacing(1);
  Panel4 = InfoStripPanel(InfoPanel, "Panel4", "", 0, "|Zeigt die aktuell selektierte Area");
  Panel4->setFont(HeaderFont(true));
  Panel4->SetAlignment(Qt::AlignLeft);
  SetTextColorValue(Panel4, ColorMaroon);
  Panel4->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  InsPanel = InfoStripPanel(InfoPanel, "InsPanel", "Einf", 31, "|Zeigt den Status der \"Einfg\"-Taste");
  PosPanel = InfoStripPanel(InfoPanel, "PosPanel", "0 : 0", 78,
                            "|Zeigt die Cursorposition im Text im Format \"Zeile : Spalte\"");
  NumPanel = InfoStripPanel(InfoPanel, "NumPanel", "", 107,
                            "|Zeigt Nummer der aktuellen Nachricht in der aktuellen Area");
  info->addWidget(Panel4, 1);
  info->addWidget(InsPanel);
  info->addWidget(PosPanel);
  info->addWidget(NumPanel);
  layout->addWidget(InfoPanel);

  StatusPanel = new QWidget(this);
  StatusPanel->setObjectName("StatusPanel");
  StatusPanel->setFixedHeight(19);
  SetBackground(StatusPanel, kStatusBackground);
  auto* status = new QHBoxLayout(StatusPanel);
  status->setContentsMargins(2, 0, 2, 0);
  StatusZeile = new QLabel(StatusPanel);
  StatusZeile->setObjectName("StatusZeile");
  StatusZeile->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  StatusZeile->setTextFormat(Qt::PlainText);
  StatusZeile->setFont(HeaderFont(true));
  StatusZeile->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  SetTextColorValue(StatusZeile, ColorBlack);
  SetHint(StatusZeile, "|Dies ist die \"StatusZeile\". Hier werden Infos zum Programm angezeigt.");
  status->addWidget(StatusZeile, 1);
}

void TMainForm::ConnectHandlers() {
  connect(LastArea, &QToolButton::clicked, this, [this] { LastAreaClick(); });
  connect(NextArea, &QToolButton::clicked, this, [this] { NextAreaClick(); });
  connect(LastMail, &QToolButton::clicked, this, [this] { LastMailClick(); });
  connect(NextMail, &QToolButton::clicked, this, [this] { NextMailClick(); });
  connect(WriteMail, &QToolButton::clicked, this, [this] { WriteMailClick(); });
  connect(ReplyMail, &QToolButton::clicked, this, [this] { ReplyMailClick(); });
  connect(MailOK, &QToolButton::clicked, this, [this] { MailOKClick(); });
  connect(MailAbort, &QToolButton::clicked, this, [this] { MailAbortClick(); });
  connect(SearchMail, &QToolButton::clicked, this, [this] { SearchMailClick(); });
  connect(PrintMail, &QToolButton::clicked, this, [this] { PrintMailClick(); });
  connect(DeleteMail, &QToolButton::clicked, this, [this] { DeleteMailClick(); });
  connect(AreaListeBtn, &QToolButton::clicked, this, [this] { AreaListeBtnClick(); });
  connect(NachrichtListeBtn, &QToolButton::clicked, this, [this] { NachrichtListeBtnClick(); });
  connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });

  connect(Druckereinstellen, &QAction::triggered, this, [this] { DruckereinstellenClick(); });
  connect(Beenden1, &QAction::triggered, this, [this] { Beenden1Click(); });
  connect(Erstellen2, &QAction::triggered, this, [this] { Erstellen2Click(); });
  connect(Erstellen1, &QAction::triggered, this, [this] { Erstellen1Click(); });
  connect(Antworten1, &QAction::triggered, this, [this] { Antworten1Click(); });
  connect(Drucken1, &QAction::triggered, this, [this] { Drucken1Click(); });
  connect(Einstellungen1, &QAction::triggered, this, [this] { Einstellungen1Click(); });
  connect(Index1, &QAction::triggered, this, [this] { Index1Click(); });
  connect(Info3, &QAction::triggered, this, [this] { Info3Click(); });

  connect(AttribPanel, &TPanel::mouseDown, this, [this] { AttribPanelMouseDown(); });
  connect(AttribPanel, &TPanel::clicked, this, [this] { AttribPanelClick(); });
  connect(AttribPanel, &TPanel::mouseUp, this, [this] { AttribPanelMouseUp(); });
}

QList<QToolButton*> TMainForm::ViewModeButtons() const {
  return {LastArea, NextArea, FirstMail,  LastMail,   NextMail,     EndMail,
          WriteMail, ReplyMail, PrintMail, DeleteMail, AreaListeBtn, NachrichtListeBtn};
}

QList<QAction*> TMainForm::ViewModeMenuEntries() const {
  return {Erstellen2, Erstellen1, Antworten1, Drucken1};
}

void TMainForm::FormCreate() {
  // Every key message of the program passes AppMessage first.
  qApp->installEventFilter(this);
  hookInstalled_ = true;
  Program.Ui.SetHelpFile(kHelpFileName, HelpPages());

  const WindowGeometry current{x(), y(), width(), height()};
  const WindowGeometry stored = Program.Ini().MainGeometry(current);
  move(Coordinate(stored.X), Coordinate(stored.Y));
  resize(Extent(stored.W), Extent(stored.H));

  Program.DefaultHintText = kDefaultHint;
  SetHint(this, "|" + Program.DefaultHintText);

  StatusZeile->clear();
  connect(&Program.Hints, &HintController::hintChanged, this,
          [this](const QString& hint) { StatusHint(hint); });

  Program.Cursor1 = QCursor(Qt::PointingHandCursor);
  Program.Cursor2 = QCursor(Qt::WhatsThisCursor);
  AttribPanel->setCursor(Program.Cursor1);
  QApplication::processEvents();
}

void TMainForm::FormShow() {
  IniLesen();
  ShowLastReadMessage();
  const std::string sound = Program.ProgramDir + kStartSoundName;
  if (FileExists(sound)) Program.Ui.PlaySound(FromUtf8(ResolvePathCase(sound)));
}

void TMainForm::FormActivate() {
  QApplication::processEvents();
  const QString version = Program.InfoBox != nullptr ? Program.InfoBox->Version->text() : QString();
  Program.DefaultHintText = version + ", " + kDefaultHint;
  SetHint(this, "|" + Program.DefaultHintText);
  if (!activatedOnce_) {
    activatedOnce_ = true;
    IniLesen();
  }
}

void TMainForm::FormDestroy() {
  Program.Check(Program.Ini().SetMainGeometry({x(), y(), width(), height()}), this);
}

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

void TMainForm::FHelp() {
  SetShowHints(this, Program.FHelp);
  if (Program.AttributForm != nullptr) SetShowHints(Program.AttributForm, Program.FHelp);
  if (Program.NBForm != nullptr) SetShowHints(Program.NBForm, Program.FHelp);
  if (Program.InfoBox != nullptr) SetShowHints(Program.InfoBox, Program.FHelp);
}

void TMainForm::AppMessage(int key) {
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
    default:
      break;
  }
  const bool viewMode = isActiveWindow() && ScrollBox1->isVisible() && PaintBox1->isVisible() &&
                        !Memo1->isVisible();
  if (!viewMode) return;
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
    default: return;
  }
  if (!Program.Painting) ScrollBox1->SetPosition(ScrollBox1->Position() + delta);
}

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

void TMainForm::EnterEditMode() {
  editMode_ = true;
  Memo1->show();
  Memo1->raise();
  AnNameEdit->show();
  SubjektEdit->show();
  AnAdressEdit->setVisible(Program.ActiveAreaKind == 1);
  MailOK->setEnabled(true);
  MailAbort->setEnabled(true);
  for (QToolButton* button : ViewModeButtons()) button->setEnabled(false);
  EditMail->setEnabled(false);
  SearchMail->setEnabled(false);
  for (QAction* action : ViewModeMenuEntries()) action->setEnabled(false);
  if (Program.MessageForm != nullptr) Program.MessageForm->setEnabled(false);
  if (Program.AreaForm != nullptr) Program.AreaForm->setEnabled(false);
}

void TMainForm::LeaveEditMode() {
  editMode_ = false;
  Memo1->hide();
  AnNameEdit->hide();
  AnAdressEdit->hide();
  SubjektEdit->hide();
  MailOK->setEnabled(false);
  MailAbort->setEnabled(false);
  for (QToolButton* button : ViewModeButtons()) button->setEnabled(true);
  for (QAction* action : ViewModeMenuEntries()) action->setEnabled(true);
  if (Program.MessageForm != nullptr) Program.MessageForm->setEnabled(true);
  if (Program.AreaForm != nullptr) Program.AreaForm->setEnabled(true);
}

void TMainForm::AreaListeBtnClick() {
  if (Program.AreaForm != nullptr) Program.AreaForm->ShowInFront();
}

void TMainForm::NachrichtListeBtnClick() {
  if (Program.MessageForm != nullptr) Program.MessageForm->ShowInFront();
}

void TMainForm::LastAreaClick() {
  TAreaForm* areas = Program.AreaForm;
  if (areas == nullptr) return;
  int p = areas->SelectedPosition();
  if (p > 0) p = p - 1;
  // A position beyond the list cannot be selected: nothing happens.
  if (!areas->SelectPosition(p)) return;
  areas->AreaOutlineDblClick();
}

void TMainForm::NextAreaClick() {
  TAreaForm* areas = Program.AreaForm;
  if (areas == nullptr) return;
  int p = areas->SelectedPosition();
  if (p > 0) p = p + 1;
  if (!areas->SelectPosition(p)) return;
  areas->AreaOutlineDblClick();
}

void TMainForm::LastMailClick() { LastMsg(); }

void TMainForm::NextMailClick() { NextMsg(); }

void TMainForm::Einstellungen1Click() {
  TNBForm* notebook = Program.NBForm;
  if (notebook == nullptr) return;
  notebook->ClearAddresses();
  for (const OwnAddress& own : Program.Ini().OwnAddresses()) {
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

void TMainForm::InfoClick() {
  SetHint(this, "");
  TInfoBox* box = Program.InfoBox;
  if (box != nullptr) {
    CenterOnScreen(box);
    Program.Ui.RunModal(*box);
    box->OKButton->setFocus();
    box->OKButton->setDefault(true);
  }
  SetHint(this, "|" + Program.DefaultHintText);
}

void TMainForm::Beenden1Click() { close(); }

void TMainForm::SpeedButton2Click() { close(); }

void TMainForm::Erstellen2Click() {
  if (Program.AreaForm != nullptr) Program.AreaForm->NeueAreaClick();
}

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

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  // A key reaches the program's window first, then its focused control:
  // taking it at the window sees every key exactly once.
  if (event->type() == QEvent::KeyPress && watched->isWindowType()) {
    AppMessage(static_cast<QKeyEvent*>(event)->key());
  }
  return false;
}

void TMainForm::closeEvent(QCloseEvent* event) {
  event->accept();
  // Closing the main window ends the program; the other windows are not
  // closed first (the area list is shown again at the next start). Without
  // a running message loop (tests) there is nothing to end.
  if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(0);
}

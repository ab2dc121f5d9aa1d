// The main window: toolbar, menus, message header, the text area (the paint
// box the display draws on, and the editor in the same place), the info
// strip and the status line; the program-wide keys; view and edit mode.
//
// The window owns the message display (TDisplay) and the composer
// (TComposer), which work on its components; the design's handlers of
// both stay here as forwards. The attribute line, printing and deleting
// are members too, defined in attributes.cpp, printing.cpp and
// messageform.cpp; the toolbar and menus are built from their tables in
// mainactions.cpp, the panels in mainpanels.cpp.
#pragma once

#include <QList>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/fonts.h"

class Canvas;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QToolButton;
class TComposer;
class TDisplay;
class TPaintBox;
class TPanel;
class TProgram;
class TScrollBox;

class TMainForm : public QMainWindow {
  Q_OBJECT
 public:
  explicit TMainForm(TProgram& program);
  ~TMainForm() override;

  TProgram& Program;

  // The components, with the design's names: the display, the composer,
  // the attribute line and printing work on them.

  // Toolbar.
  QWidget* IconPanel = nullptr;
  QToolButton* LastArea = nullptr;
  QToolButton* NextArea = nullptr;
  QToolButton* FirstMail = nullptr;
  QToolButton* LastMail = nullptr;
  QToolButton* NextMail = nullptr;
  QToolButton* EndMail = nullptr;
  QToolButton* WriteMail = nullptr;
  QToolButton* ReplyMail = nullptr;
  QToolButton* EditMail = nullptr;
  QToolButton* MailOK = nullptr;
  QToolButton* MailAbort = nullptr;
  QToolButton* SearchMail = nullptr;
  QToolButton* PrintMail = nullptr;
  QToolButton* DeleteMail = nullptr;
  QToolButton* AreaListeBtn = nullptr;
  QToolButton* NachrichtListeBtn = nullptr;
  QToolButton* NextUnread = nullptr;  // "Nächste ungelesene"
  QWidget* Panel2 = nullptr;
  QToolButton* SpeedButton2 = nullptr;

  // Main menu.
  QMenu* Datei1 = nullptr;
  QAction* InDateiSpeichern1 = nullptr;
  QAction* Druckereinstellen = nullptr;
  QAction* Beenden1 = nullptr;
  QMenu* Bearbeiten1 = nullptr;
  QAction* Rueckgaengig1 = nullptr;
  QAction* Ausschneiden1 = nullptr;
  QAction* Kopieren1 = nullptr;
  QAction* Einfuegen1 = nullptr;
  QAction* KopierenNach1 = nullptr;
  QAction* EinfuegenAus1 = nullptr;
  QMenu* Area1 = nullptr;
  QAction* Naechste1 = nullptr;
  QAction* Vorherige1 = nullptr;
  QAction* Auswaehlen1 = nullptr;
  QAction* NaechsteUngelesene1 = nullptr;
  QAction* Aufholen1 = nullptr;
  QAction* Erstellen2 = nullptr;  // Area "&Erstellen..."
  QAction* Importieren1 = nullptr;  // Area "Areas &importieren …"
  QAction* Loeschen2 = nullptr;   // Area "&Löschen..."
  QMenu* Nachricht1 = nullptr;
  QAction* Erstellen1 = nullptr;  // Nachricht "&Neu erstellen"
  QAction* Editieren1 = nullptr;
  QAction* Antworten1 = nullptr;
  QAction* AntwortNetmail1 = nullptr;  // "Antwort per Netmail"
  QAction* Weiterleiten1 = nullptr;
  QAction* Crosspost1 = nullptr;
  QAction* DateiAnhaengen1 = nullptr;
  QAction* DateiRequesten1 = nullptr;
  QAction* Verschieben1 = nullptr;
  QAction* Kopieren2 = nullptr;
  QAction* Loeschen1 = nullptr;
  QAction* Drucken1 = nullptr;
  QAction* Suchen1 = nullptr;
  QMenu* Optionen1 = nullptr;
  QAction* Einstellungen1 = nullptr;
  QMenu* Hilfe1 = nullptr;
  QAction* Index1 = nullptr;
  QAction* Info3 = nullptr;

  // The text panel and the message header.
  QWidget* TextPanel = nullptr;
  QWidget* MessagePanel = nullptr;
  QLabel* VonLabel = nullptr;
  QLabel* AnLabel = nullptr;
  QLabel* ThemaLabel = nullptr;
  QLabel* VonColon = nullptr;
  QLabel* AnColon = nullptr;
  QLabel* ThemaColon = nullptr;
  QLabel* VonNameLabel = nullptr;
  QLabel* AnNameLabel = nullptr;
  QLabel* SubjektLabel = nullptr;
  QLabel* VonAdressLabel = nullptr;
  QLabel* AnAdressLabel = nullptr;
  QLabel* VonZeitLabel = nullptr;
  QLabel* AnZeitLabel = nullptr;
  QLineEdit* AnNameEdit = nullptr;
  QLineEdit* AnAdressEdit = nullptr;
  QLineEdit* SubjektEdit = nullptr;
  // Netmail: the system and location of the sender's address from the
  // nodelist, beside the address; while composing, the choice of the own
  // address over VonAdressLabel, and the nodelist lookup of the recipient
  // beside the address field (also Strg+N in the name and address fields).
  QLabel* VonSystemLabel = nullptr;
  QComboBox* VonAdressBox = nullptr;
  QToolButton* NodelistBtn = nullptr;
  QAction* NodelistSuchen = nullptr;
  // The attribute line; its Tag is AttributeMask().
  TPanel* AttribPanel = nullptr;

  // The info strip.
  QWidget* InfoPanel = nullptr;
  TPanel* Panel4 = nullptr;    // name of the active area
  TPanel* InsPanel = nullptr;
  TPanel* PosPanel = nullptr;
  TPanel* NumPanel = nullptr;  // "n von m"

  // The text area: the paint box in its scroll box, and the text buffer /
  // editor in the same place (hidden except while composing).
  TScrollBox* ScrollBox1 = nullptr;
  TPaintBox* PaintBox1 = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  // The context menu of the paint box and its entries, made by
  // SetUpDisplay once the windows exist.
  QMenu* PopupMenu1 = nullptr;
  QAction* Schriftart1 = nullptr;
  QAction* Hintergrund1 = nullptr;
  QAction* Originfarbe1 = nullptr;
  QAction* Tearlinefarbe1 = nullptr;
  QAction* Quotingfarbe1 = nullptr;
  QAction* Sonstige1 = nullptr;

  // The status line.
  QWidget* StatusPanel = nullptr;
  QLabel* StatusZeile = nullptr;
  // The progress of a nodelist index build (shown only while it runs).
  QProgressBar* NodelistGauge = nullptr;

  // The display settings: the font of the display's font dialog and the
  // colours kept in its five colour dialogs (stored colour encoding).
  FontSpec FontDialog1;
  int32_t ColorHintergrund;
  int32_t ColorTear;
  int32_t ColorQuote;
  int32_t ColorOrigin;
  int32_t ColorMsgId;

  // Life cycle.
  void FormCreate();
  void FormShow();
  void FormActivate();
  void FormDestroy();
  // The display's share of the window that needs every window to exist:
  // the paint box's context menu, and following the open area.
  void SetUpDisplay();

  // Reads the display settings and the hint setting; applies the hints.
  void IniLesen();
  // Shows tool tips in the main window, the attribute dialog, the settings
  // notebook and the about box, or not, as Program.FHelp says.
  void FHelp();
  // The program-wide key hook: F1 to F5 always; the scroll, message,
  // delete and space keys in view mode, pressed without modifiers and
  // outside the menus (returns nothing; the key always goes on to its
  // control).
  void AppMessage(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  // Strg with Rechts, Links or Runter in view mode: the next or previous
  // message of the shown one's thread, the first of the next thread
  // (threadview.cpp); false for other keys.
  bool ThreadKey(int key);
  // The status line follows the application's long hint.
  void StatusHint(const QString& longHint);

  // View and edit mode.
  void EnterEditMode();
  void LeaveEditMode();
  bool InEditMode() const { return editMode_; }
  // What is being composed, as a plain text; empty in view mode.
  QString UnsavedComposition() const;
  // The toolbar buttons and menu entries that view mode enables and edit
  // mode disables (those that need a message only while one is shown).
  QList<QToolButton*> ViewModeButtons() const;
  QList<QAction*> ViewModeMenuEntries() const;

  // The current message number, kept with NumPanel (0: none): set by the
  // display, read and cleared by deleting.
  int32_t CurrentMsgNumber() const { return currentMsgNumber_; }
  void SetCurrentMsgNumber(int32_t n) {
    currentMsgNumber_ = n;
    emit currentMessageChanged(n);
  }
  // A message is shown: replying, deleting and printing have one to work
  // on. Set by the display.
  bool HasMessage() const { return hasMessage_; }
  void SetHasMessage(bool hasMessage);
  // NumPanel shows "n von m", as wide as the caption needs.
  void ShowMsgNumber(const QString& caption);

  // Handlers of this window.
  void AreaListeBtnClick();
  void NachrichtListeBtnClick();
  void LastAreaClick();
  void NextAreaClick();
  void FirstMailClick();
  void LastMailClick();
  void NextMailClick();
  void EndMailClick();
  void Einstellungen1Click();
  void Index1Click();
  void Info3Click();
  void InfoClick();
  void Beenden1Click();
  void SpeedButton2Click();
  void Erstellen2Click();
  void Importieren1Click();
  // Unread mail: the next unread message (the button, the menu entry and
  // the space bar at the end of the text), and catching up the open area.
  void NextUnreadClick();
  void Aufholen1Click();

  // Display.
  void ShowLastReadMessage();
  void ShowSelectedMessage();
  void LastMsg();
  void NextMsg();
  void PaintBox1Paint(Canvas& canvas);
  void Schriftart1Click();
  void Hintergrund1Click();
  void Tearlinefarbe1Click();
  void Quotingfarbe1Click();
  void Originfarbe1Click();
  void Sonstige1Click();
  // Composing.
  void WriteMailClick();
  void Erstellen1Click();
  void ReplyMailClick();
  void Antworten1Click();
  void MailOKClick();
  void MailAbortClick();
  // Netmail: the answer to the shown message in the first netmail area;
  // files attached or requested; the recipient looked up in the nodelist.
  void AntwortNetmail1Click();
  void DateiAnhaengen1Click();
  void DateiRequesten1Click();
  void NodelistBtnClick();
  // The composition goes into a netmail area, or (in view mode) the open
  // area is one.
  bool IsNetmail() const;
  // False when nothing was stored (the error has been shown).
  bool SaveComposedMessage();
  // Attribute line (attributes.cpp).
  void ZeigeAttribute();
  void AttribPanelClick();
  void AttribPanelMouseDown();
  void AttribPanelMouseUp();
  // The weights of the ticked boxes shown on the attribute line.
  int32_t AttributeMask() const { return attributeMask_; }
  // The ticks of the dialog's thirteen boxes, in its order; setting them
  // rebuilds the line.
  std::vector<bool> AttributeTicks() const;
  void SetAttributeTicks(const std::vector<bool>& ticks);
  // Printing and search (printing.cpp). The header printed above the text
  // (area, sender and recipient with their addresses, subject, date, an
  // empty line); none while no message is shown.
  QStringList PrintedHeader() const;
  void PrintMailClick();
  void Drucken1Click();
  void DruckereinstellenClick();
  void SearchMailClick();
  // Deleting (messageform.cpp); afterwards the display moves on from the
  // deleted message.
  void DeleteMailClick();
  void ShowAfterDeletion(int32_t deleted);

 signals:
  // The shown message changed (0: none); the message list follows it.
  void currentMessageChanged(int32_t n);

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // mainactions.cpp
  void BuildToolbar();
  void BuildMenus();
  void EnableForMode(bool editMode);
  // mainpanels.cpp
  void BuildTextPanel();
  void BuildNetmailFields(QWidget* fields);
  void BuildStatusLine();
  // nodelistview.cpp: the gauge, the status line and the display follow
  // the nodelist's builds.
  void FollowNodelist();

  std::unique_ptr<TDisplay> display_;
  std::unique_ptr<TComposer> composer_;
  int32_t currentMsgNumber_ = 0;
  int32_t attributeMask_ = 0;
  bool hasMessage_ = false;
  bool editMode_ = false;
  bool activatedOnce_ = false;
  bool hookInstalled_ = false;
};

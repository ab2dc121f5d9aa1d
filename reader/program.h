// The running program: where its files lie, the state every window shares,
// and the windows themselves, created at start in their fixed order and
// destroyed at the end. Windows reach each other through this object.
#pragma once

#include <QCursor>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "config/catalogue.h"
#include "platform/hints.h"
#include "reader/msgnumbertable.h"

class QWidget;
class UiServices;
class IniResult;
class TAreaForm;
class TAreaKonfigForm;
class TAttributForm;
class TInfoBox;
class TMainForm;
class TMessageForm;
class TNBForm;
class TPersoenlichForm;
class TUnreadCounter;
class TSplashBox;
class TSuchForm;
class TMsgBase;
class TNodelistService;

inline constexpr const char* kApplicationTitle = "Varnel Beta-Release";
inline constexpr const char* kHelpFileName = "VARNEL.HLP";
inline constexpr const char* kStartSoundName = "VARNEL.WAV";

class TProgram : public QObject {
  Q_OBJECT
 public:
  // programDir: the directory of the two configuration files, the profile
  // (config/profile.h finds it; a trailing "/" is added when missing).
  TProgram(UiServices& ui, const std::string& programDir);
  // Runs the FormDestroy handler of every window that was created, the last
  // created first, and releases the windows.
  ~TProgram();
  TProgram(const TProgram&) = delete;
  TProgram& operator=(const TProgram&) = delete;

  UiServices& Ui;

  // Where the configuration files lie.
  std::string ProgramDir;    // with a trailing "/"
  std::string IniPath;       // ProgramDir + "VARNEL.INI"
  std::string AreaFilePath;  // ProgramDir + "AREAS.VNL"
  // The data the installed program brings (the start sound, when the
  // profile has none); empty: none.
  std::string DataDir;
  MainIni Ini() const { return MainIni(IniPath); }
  AreaFile Areas() const { return AreaFile(AreaFilePath); }

  // The long hint of the main window, shown when no control offers one.
  QString DefaultHintText;
  // Tool tips shown in the program's windows.
  bool FHelp = true;
  // True while the message text is drawn on screen or printer.
  bool Painting = false;

  // The open area: its number n in the area file (0 none), its AreaId as
  // stored in [Area n] Full (UTF-8, as the area file holds it), its kind
  // and its name. Only OpenArea, DeleteArea and the start (CreateWindows)
  // change it; every other area opened and the closing are announced by
  // activeAreaChanged.
  int32_t ActiveAreaNumber() const { return activeNumber_; }
  const std::string& ActiveAreaId() const { return activeId_; }
  AreaKind ActiveAreaKind() const { return activeKind_; }
  const QString& ActiveAreaName() const { return activeName_; }
  // Makes area n the open area and writes [Letztes_Beenden] Aktive_Area
  // := n. A write that fails does not keep the area from opening: the
  // error is reported once (Remember).
  void OpenArea(int32_t n, QWidget* owner = nullptr);
  // Deletes area k from the area file (later areas move one number down).
  // The open area stays the same area under its new number; when it was k
  // it is closed (number 0, no id, no kind). Aktive_Area follows. False
  // when the area file could not be written (the error has been shown).
  bool DeleteArea(int32_t k, QWidget* owner = nullptr);

  // The failure to open the open area's base that has been reported, 0
  // when none: the windows that follow an opened area each open its base,
  // and one failure gets one box. Another area, and an open that
  // succeeds, clear it (see OpenAreaBase).
  uint16_t ShownOpenFailure = 0;

  // Message numbers by position in the message list (position 0 stands for
  // message 1).
  TMsgNumberTable MsgNumberTable;
  // Makes the message-base object for a type letter; empty means the
  // factory (CreateMsgBase). Tests put a recording base here.
  std::function<std::unique_ptr<TMsgBase>(char)> CreateBase;

  // The unread counts of every area of the area list, computed off the GUI
  // thread and kept current by a watch on the bases' files.
  std::unique_ptr<TUnreadCounter> Unread;
  // Counts every area anew and looks what another program changed in the
  // open one (F5, "Neu einlesen").
  void Reread();

  // Status texts of the whole program.
  HintController Hints;
  // The nodelist of [Optionen] Nodeliste, for every window.
  std::unique_ptr<TNodelistService> Nodelist;
  // The two registered cursors: 1 the hand of the attribute line, 2 the
  // info cursor (registered, used by no window).
  QCursor Cursor1;
  QCursor Cursor2;
  // The application title, shown with the program's icon.
  QString ApplicationTitle;

  // The windows, each created once at start.
  TMainForm* MainForm = nullptr;
  TSuchForm* SuchForm = nullptr;
  TInfoBox* InfoBox = nullptr;
  TAttributForm* AttributForm = nullptr;
  TNBForm* NBForm = nullptr;
  TAreaForm* AreaForm = nullptr;
  TMessageForm* MessageForm = nullptr;
  TAreaKonfigForm* AreaKonfigForm = nullptr;
  // "Persönliche Post", made when the start finds unread mail to the user.
  TPersoenlichForm* PersoenlichForm = nullptr;

  // Start-up, in this order (main.cpp runs them, tests too):
  // the question about a lone area file; true when it was asked.
  bool CheckLoneAreaFile();
  // Splash window, application title, the stored active area opened, every
  // window in its order with the splash progress after each, the
  // captions; the splash goes away.
  void CreateWindows();
  // Shows the main window, as the message loop does at its start.
  void ShowMainWindow();

  // What the start-up did, for the tests: each created window's class name
  // with the splash value set after it (-1: none), in order.
  std::vector<std::pair<std::string, int>> CreationLog;
  // Every value the splash progress bar took, in order.
  std::vector<int> SplashValues;

  // Shows the error of a failed configuration write (the text "Kann nicht
  // nach ... schreiben"); false when it failed.
  bool Check(const IniResult& result, QWidget* owner = nullptr);
  // For the writes that only remember where things were (the open area,
  // window places, which windows are open): a failure is shown the first
  // time only, so a read-only VARNEL.INI does not interrupt every step.
  void Remember(const IniResult& result, QWidget* owner = nullptr);

 signals:
  // Another area was opened, or the open one was closed: the windows show
  // it (captions, the message list, the display).
  void activeAreaChanged();

 private:
  void SetSplashProgress(TSplashBox* splash, int value);
  // At start, when the setting says so: the search for unread mail to the
  // user in every area, and the window that lists what it found.
  void LookForPersonalMail();
  void ShowPersonalMail();
  // The area stored in Aktive_Area, opened at start without writing it back.
  void OpenStoredArea();
  // Takes number, id, kind and name of area n and announces the change.
  // A number whose section has no keys (0, or beyond the file) names no
  // area: no id, no kind, no name.
  void TakeArea(int32_t n);

  int32_t activeNumber_ = 0;
  std::string activeId_;
  AreaKind activeKind_ = AreaKind::None;
  QString activeName_;
  bool rememberFailed_ = false;
};

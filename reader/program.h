// The running program: where its files lie, the state every window shares,
// and the windows themselves, created at start in their fixed order and
// destroyed at the end. Windows reach each other through this object.
#pragma once

#include <QCursor>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "config/catalogue.h"
#include "platform/hints.h"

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
class TSplashBox;
class TSuchForm;
class TMsgBase;

inline constexpr const char* kApplicationTitle = "Varnel Beta-Release";
inline constexpr const char* kHelpFileName = "VARNEL.HLP";
inline constexpr const char* kStartSoundName = "VARNEL.WAV";

class TProgram {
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
  // stored in [Area n] Full (UTF-8, as the area file holds it) and its kind
  // (the area file's Kind + 1: 1 netmail, 2 echomail, 0 none chosen).
  int32_t ActiveAreaNumber = 0;
  std::string ActiveAreaId;
  int32_t ActiveAreaKind = 0;
  // The area section the area settings dialog reads and writes.
  int32_t EditedAreaNumber = 0;
  // Message numbers by position in the message list (position 0 stands for
  // message 1).
  std::array<int32_t, 201> MsgNumberTable{};
  // Makes the message-base object for a type letter; empty means the
  // factory (CreateMsgBase). Tests put a recording base here.
  std::function<std::unique_ptr<TMsgBase>(char)> CreateBase;

  // Status texts of the whole program.
  HintController Hints;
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

  // Start-up, in this order (main.cpp runs them, tests too):
  // the question about a lone area file; true when it was asked.
  bool CheckLoneAreaFile();
  // Splash window, application title, every window in its order with the
  // splash progress after each, the captions; the splash goes away.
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

  // The message list's caption for an area name.
  static QString MessageListCaption(const QString& areaName);
  // Sets the message list's caption; before the message list exists (the
  // area list sets it while it is created, before the message list is),
  // the caption is kept and given to the message list when it is created.
  void SetMessageListCaption(const QString& caption);

 private:
  void SetSplashProgress(TSplashBox* splash, int value);
  QString pendingMessageCaption_;
  bool hasPendingMessageCaption_ = false;
};

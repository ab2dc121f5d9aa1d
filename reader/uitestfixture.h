// The fixture of the headless window tests: every test gets a scratch
// program directory, scripted UI services (recording every dialog and
// answering from queues) and, on request, a started program.
//
//   class MyTest : public UiTest {};
//   TEST_F(MyTest, Something) {
//     AddArea("Netmail", "*.MSG", "F" + Dir.Path() + "/net", 0);
//     StartProgram();                    // windows created, main window shown
//     Ui.AnswerMessage(mrYes);           // the next message box says Yes
//     Main().DeleteMailClick();
//     EXPECT_EQ(Ui.Messages().back().Text, "...");
//     EndProgram();                      // FormDestroy of every window
//     EXPECT_EQ(Ini().MainGeometry({}), ...);
//   }
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "config/catalogue.h"
#include "msgbase/core/testdir.h"
#include "platform/scripteduiservices.h"
#include "reader/program.h"

class QWidget;
class TMainForm;

class UiTest : public ::testing::Test {
 protected:
  UiTest();
  ~UiTest() override;

  // The program on the scratch directory, without windows yet.
  TProgram& NewProgram();
  // The whole start-up: the question about a lone area file, every window,
  // and (show) the main window shown as the message loop shows it; then
  // the unread counts of the start are waited for.
  TProgram& StartProgram(bool show = true);
  // Runs the event loop until the counting worker has nothing left to do
  // (counts, the personal-mail search, changed files waiting for their
  // recount); false when it still had after the timeout.
  bool WaitForCounts(int timeoutMs = 10000);
  // The program's end: every window's FormDestroy, the windows released.
  void EndProgram();

  TProgram& Program() { return *program_; }
  TMainForm& Main();

  // The two configuration files of the scratch directory.
  MainIni Ini() const { return MainIni::InDirectory(Dir.Path() + "/"); }
  AreaFile Areas() const { return AreaFile::InDirectory(Dir.Path() + "/"); }
  // Appends an area (name, type, the AreaId in Full, kind 0 netmail or
  // 1 echomail) to the area file; returns its number.
  int AddArea(const std::string& name, const std::string& baseType, const std::string& full,
              int kind = 1);

  // Makes a window the active one, as the window system does.
  void Activate(QWidget* window);
  // A key pressed while a window is active: sent to the window first, as the
  // window system does, then to its focused control.
  void PressKey(QWidget* window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

  TestDir Dir;
  ScriptedUiServices Ui;

 private:
  std::unique_ptr<TProgram> program_;
};

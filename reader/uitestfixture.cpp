/*
 * Runs the program inside a test, with its dialogs and messages going to Ui and its files in Dir.
 * A test prepares areas first, then calls StartProgram, which builds the windows and waits for the
 * unread counts. Main and the key helpers need a started program or a shown window. One program
 * lives at a time, until EndProgram or the destructor.
 */
#include "reader/uitestfixture.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "platform/corehooks.h"
#include "platform/forms.h"
#include "reader/mainform.h"
#include "reader/unreadcounter.h"

UiTest::UiTest() {
  ResetActiveForm();
  InstallCoreHooks(&Ui);
}

UiTest::~UiTest() {
  // The program goes while the core hooks are still installed.
  program_.reset();
  RemoveCoreHooks();
  ResetActiveForm();
}

TProgram& UiTest::NewProgram() {
  // Without this the old program would live on until the new one is constructed.
  program_.reset();
  program_ = std::make_unique<TProgram>(Ui, Dir.Path() + "/");
  return *program_;
}

TProgram& UiTest::StartProgram(bool show) {
  TProgram& program = NewProgram();
  program.CheckLoneAreaFile();
  program.CreateWindows();
  if (show) {
    program.ShowMainWindow();
    QApplication::processEvents();
  }
  EXPECT_TRUE(WaitForCounts());
  return program;
}

bool UiTest::WaitForCounts(int timeoutMs) {
  if (!program_) return true;
  return QTest::qWaitFor([this] { return program_->Unread->Idle(); }, timeoutMs);
}

void UiTest::EndProgram() { program_.reset(); }

TMainForm& UiTest::Main() { return *program_->MainForm; }

int UiTest::AddArea(const std::string& name, const std::string& baseType, const std::string& full,
                    int kind) {
  AreaFile areas = Areas();
  const int n = areas.AnzahlAreas() + 1;
  AreaRecord area;
  area.Name = name;
  area.BaseType = baseType;
  area.Full = full;
  area.Kind = kind;
  // The path without its leading type letter: "J/tmp/echo" gives "/tmp/echo".
  area.PathFile = full.size() > 1 ? full.substr(1) : "";
  EXPECT_TRUE(areas.WriteArea(n, area).Ok());
  EXPECT_TRUE(areas.SetAnzahlAreas(n).Ok());
  return n;
}

void UiTest::Activate(QWidget* window) {
  window->show();
  window->raise();
  window->activateWindow();
  QApplication::setActiveWindow(window);
  (void)QTest::qWaitForWindowActive(window, 1000);
  QApplication::processEvents();
}

void UiTest::PressKey(QWidget* window, int key, Qt::KeyboardModifiers modifiers) {
  // The native window exists only once the widget was shown, hence Activate before PressKey.
  QWindow* handle = window->window()->windowHandle();
  ASSERT_NE(handle, nullptr) << "the window must be shown";
  QTest::keyClick(handle, static_cast<Qt::Key>(key), modifiers);
  QApplication::processEvents();
}

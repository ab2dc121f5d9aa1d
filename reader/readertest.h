// The fixture of the reader's window tests: areas of the scratch directory
// (real *.MSG areas, or the recording base of msgbasedouble.h), and the
// steps a user takes to open them.
#pragma once

#include <QApplication>
#include <memory>
#include <ostream>
#include <string>

#include "reader/areaform.h"
#include "reader/mainform.h"
#include "reader/messageform.h"
#include "reader/msgbasedouble.h"
#include "reader/uitestfixture.h"

// Texts of the windows print readably in failed assertions.
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

class ReaderTest : public UiTest {
 protected:
  // The own address of every area these tests add.
  static constexpr const char* kOwnAddress = "2:240/5.1";

  // An area of this type in the scratch directory (kind 0 netmail,
  // 1 echomail) with the user's own address; returns its number.
  int AddTestArea(const std::string& name, const std::string& baseType, const std::string& full,
                  int kind) {
    const int n = AddArea(name, baseType, full, kind);
    EXPECT_TRUE(Areas().SetAdresse(n, kOwnAddress).Ok());
    return n;
  }
  // A *.MSG area; its identifier is FidoId(name).
  std::string FidoId(const std::string& name) const { return "F" + Dir.File(name); }
  int AddFidoArea(const std::string& name, int kind = 1) {
    return AddTestArea(name, "*.MSG", FidoId(name), kind);
  }
  // Posts n numbered messages into a *.MSG area.
  void FillFido(const std::string& name, int n) {
    for (int i = 1; i <= n; ++i) {
      SampleMessage m;
      m.Subject = "Nachricht " + std::to_string(i);
      m.Lines = {"Text " + std::to_string(i)};
      ASSERT_NE(PostSample(FidoId(name), m), 0);
    }
  }

  // The program started on an area (kind 0 netmail, 1 echomail) whose
  // bases are all made by the recording double, with that area open.
  std::shared_ptr<RecordingStore> StartRecording(int kind = 1) {
    auto store = std::make_shared<RecordingStore>();
    const int n = AddTestArea("Doppel", "*.MSG", "F/doppel", kind);
    EXPECT_TRUE(Ini().SetAktiveArea(n).Ok());
    NewProgram();
    Program().CreateBase = [store](char) { return std::make_unique<RecordingMsgBase>(store); };
    Program().CheckLoneAreaFile();
    Program().CreateWindows();
    Program().ShowMainWindow();
    QApplication::processEvents();
    OpenArea(n);
    return store;
  }

  // Opens area n as a double click in the area list does.
  void OpenArea(int n) {
    ASSERT_TRUE(Program().AreaForm->SelectPosition(n));
    Program().AreaForm->AreaOutlineDblClick();
  }

  // The program ended and its one area gone, for the next case of a table.
  void EndWithoutAreas() {
    EndProgram();
    ASSERT_TRUE(Areas().File().EraseSection("Area1").Ok());
    ASSERT_TRUE(Areas().SetAnzahlAreas(0).Ok());
  }

  TMessageForm& List() { return *Program().MessageForm; }
  // Selects line p of the message list and displays it.
  void ShowLine(int p) {
    ASSERT_TRUE(List().SelectPosition(p));
    Main().ShowSelectedMessage();
  }
};

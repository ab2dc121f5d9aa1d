// The fixture of the unread-mail tests: areas of every format in the
// scratch directory, filled with numbered messages, their last-read
// pointers set as another reader would, and what the area list shows.
#pragma once

#include <QListWidget>
#include <QTest>
#include <string>

#include "msgbase/core/fileio.h"
#include "msgbase/factory.h"
#include "reader/readertest.h"
#include "reader/unreadcounter.h"

class UnreadTest : public ReaderTest {
 protected:
  struct Format {
    const char* Type;  // BaseType
    char Letter;
  };
  static constexpr Format kFormats[] = {
      {"*.MSG", 'F'}, {"Squish", 'S'}, {"Jam", 'J'}, {"Hudson", 'H'}, {"Ezycom", 'E'}};

  // The AreaId of a base called name in the scratch directory; Hudson and
  // Ezycom get board or area 1 of a directory of their own.
  std::string Id(char letter, const std::string& name) {
    switch (letter) {
      case 'H':
        return "H001" + Dir.File(name);
      case 'E':
        // The last-read file belongs to the BBS, which made it.
        EXPECT_TRUE(ForceDirectory(Dir.File(name + "/AREA1")));
        if (!FileExists(Dir.File(name + "/LASTCOMB.BBS"))) {
          WriteWholeFile(Dir.File(name + "/LASTCOMB.BBS"), std::string());
        }
        return "E0001" + Dir.File(name);
      default:
        return std::string(1, letter) + Dir.File(name);
    }
  }
  // An echomail area; its number.
  int Add(const std::string& name, const Format& format, const std::string& id) {
    return AddTestArea(name, format.Type, id, 1);
  }
  // Posts n messages "Nachricht 1" .. to the area (to `to`).
  void Post(const std::string& id, int n, const std::string& to = "Erika Muster", int first = 1) {
    for (int i = first; i < first + n; ++i) {
      SampleMessage m;
      m.To = to;
      m.Subject = "Nachricht " + std::to_string(i);
      m.Lines = {"Text " + std::to_string(i)};
      ASSERT_NE(PostSample(id, m), 0) << id;
    }
  }
  // The last-read pointer as another reader stores it.
  static void SetLastRead(const std::string& id, int32_t n) {
    std::unique_ptr<TMsgBase> base = CreateMsgBase(id[0]);
    base->AssignPath(AreaIdLocation(id));
    ASSERT_EQ(base->OpenBase(), 0) << id;
    base->PutLastRead(0, n);
    base->CloseBase();
  }
  static int32_t LastRead(const std::string& id) {
    std::unique_ptr<TMsgBase> base = CreateMsgBase(id[0]);
    base->AssignPath(AreaIdLocation(id));
    if (base->OpenBase() != 0) return -1;
    const int32_t n = base->GetLastRead(0);
    base->CloseBase();
    return n;
  }

  TUnreadCounter& Counts() { return *Program().Unread; }
  QString Entry(int k) { return Program().AreaForm->AreaOutline->item(k - 1)->text(); }
  bool Bold(int k) {
    return Program().AreaForm->AreaOutline->item(k - 1)->data(TAreaForm::UnreadRole).toBool();
  }
  // Entry k shows this text within the timeout (the watch saw a change).
  bool EntryBecomes(int k, const QString& text, int timeoutMs = 10000) {
    return QTest::qWaitFor([&] { return Entry(k) == text; }, timeoutMs);
  }
};

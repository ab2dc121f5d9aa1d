// A composition the program cannot ask about (the session ends it by a
// signal) is kept as a draft of the profile and named at the next start.
#include "reader/drafts.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "reader/readertest.h"

namespace {

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class DraftTest : public ReaderTest {
 protected:
  const QDateTime kEnd{QDate(2026, 12, 20), QTime(15, 30, 5)};
  std::string Profile() { return Program().ProgramDir; }
};

TEST_F(DraftTest, ACompositionIsKeptWholeAndNamedOnceAtTheNextStart) {
  const int area = AddFidoArea("echo");
  StartProgram();
  Program().OpenArea(area);
  Main().WriteMailClick();
  ASSERT_TRUE(Main().InEditMode());
  Main().AnNameEdit->setText("Erika Muster");
  Main().SubjektEdit->setText(QString::fromUtf8("Grüße"));
  Main().Memo1->setPlainText(QString::fromUtf8("Zeile 1\n\nZeile 3 mit ß"));

  std::string error;
  const std::string path = KeepUnsavedComposition(Program(), kEnd, &error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(path, DraftDir(Profile()) + "2026-12-20_15-30-05.txt");
  EXPECT_EQ(Contents(path + ".neu"),
            "Area: echo\nAn: Erika Muster\nBetreff: Grüße\n\nZeile 1\n\nZeile 3 mit ß\n");
  // A second end in the same second keeps both.
  const std::string second = KeepUnsavedComposition(Program(), kEnd, &error);
  EXPECT_EQ(second, DraftDir(Profile()) + "2026-12-20_15-30-05_2.txt");

  // The next start names both, once; the files stay, without ".neu".
  const size_t before = Ui.Messages().size();
  AnnounceNewDrafts(Ui, nullptr, Profile());
  ASSERT_EQ(Ui.Messages().size(), before + 1);
  const QString& named = Ui.Messages().back().Text;
  EXPECT_TRUE(named.contains(QString::fromStdString(path)));
  EXPECT_TRUE(named.contains(QString::fromStdString(second)));
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_TRUE(std::filesystem::exists(second));
  AnnounceNewDrafts(Ui, nullptr, Profile());
  EXPECT_EQ(Ui.Messages().size(), before + 1);
  EndProgram();
}

TEST_F(DraftTest, NothingIsWrittenOutsideEditMode) {
  AddFidoArea("echo");
  StartProgram();
  std::string error;
  EXPECT_EQ(KeepUnsavedComposition(Program(), kEnd, &error), "");
  EXPECT_EQ(error, "");
  EXPECT_FALSE(std::filesystem::exists(DraftDir(Profile())));
  EndProgram();
}

TEST_F(DraftTest, ADraftThatCannotBeWrittenSaysWhy) {
  const int area = AddFidoArea("echo");
  StartProgram();
  Program().OpenArea(area);
  Main().WriteMailClick();
  // A file where the drafts' directory belongs.
  std::ofstream(DraftDir(Profile()).substr(0, DraftDir(Profile()).size() - 1)) << "x";
  std::string error;
  EXPECT_EQ(KeepUnsavedComposition(Program(), kEnd, &error), "");
  EXPECT_NE(error.find("kann nicht angelegt werden"), std::string::npos) << error;
  EndProgram();
}

}  // namespace

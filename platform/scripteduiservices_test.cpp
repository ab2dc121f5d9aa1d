/*
 * Checks that the scripted services use queued answers first and closing answers afterwards, that
 * a cancelled choice leaves the caller's variable as it was, and that the records hold what each
 * dialog started with. The modal test drives a small dialog whose log shows which handlers ran and
 * in what order. The last test covers file name filters and a sound file that does not exist.
 */
#include "platform/scripteduiservices.h"

#include <QPushButton>
#include <gtest/gtest.h>

#include "platform/forms.h"
#include "platform/qtuiservices.h"
#include "platform/sound.h"

namespace {
// A dialog that records its handlers, with an OK button closing it.
class ProbeDialog : public TDialogForm {
 public:
  ProbeDialog() {
    // RunModal records this object name; without it the entry would carry the class name.
    setObjectName("ProbeDialog");
    ok = new QPushButton("OK", this);
    connect(ok, &QPushButton::clicked, this, [this] {
      // Each handler appends its own mark, so one string comparison checks both which handlers ran
      // and their order.
      log += "ok;";
      done(mrOk);
    });
  }
  void FormShow() override { log += "show;"; }
  void FormActivate() override { log += "activate;"; }
  QPushButton* ok;
  std::string log;
};
}  // namespace

TEST(ScriptedUiTest, MessagesAreRecordedAndAnsweredInOrder) {
  ScriptedUiServices ui;
  ui.AnswerMessage(mrYes);
  EXPECT_EQ(ui.MessageBox(nullptr, "VARNEL", "Frage", MsgButtons::YesNo, MsgIcon::None), mrYes);
  // Unanswered: the user closes the box.
  EXPECT_EQ(ui.MessageBox(nullptr, "T", "Frage", MsgButtons::YesNo, MsgIcon::None), mrNo);
  // ErrorDialog ends in MessageBox, so it becomes the third message; with nothing queued, OkHelp
  // yields mrOk.
  EXPECT_EQ(ui.ErrorDialog(nullptr, "Fehler beim Öffnen der Area.", true), mrOk);
  auto messages = ui.Messages();
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0].Title, "VARNEL");
  EXPECT_EQ(messages[2].Icon, MsgIcon::Error);
  EXPECT_EQ(messages[2].Buttons, MsgButtons::OkHelp);
  EXPECT_TRUE(ui.AllAnswersUsed());
}

TEST(ScriptedUiTest, ModalRunsCallTheFormHandlersAndTheUsersAction) {
  ResetActiveForm();
  ScriptedUiServices ui;
  ProbeDialog dialog;
  // click() runs the connected handler at once, so done(mrOk) has closed the dialog before the
  // action returns and RunModal does not reject it.
  ui.AnswerModal([](QDialog& d) { static_cast<ProbeDialog&>(d).ok->click(); });
  EXPECT_EQ(ui.RunModal(dialog), mrOk);
  EXPECT_EQ(dialog.log, "show;activate;ok;");

  // Without an action the close box closes it: Cancel, no button handler.
  dialog.log.clear();
  // The same dialog runs again, so its log and the active form are reset first; the run is
  // expected to log both show and activate once more.
  ResetActiveForm();
  EXPECT_EQ(ui.RunModal(dialog), mrCancel);
  EXPECT_EQ(dialog.log, "show;activate;");
  ASSERT_EQ(ui.Count(ShownDialog::Modal), 2);
  EXPECT_EQ(ui.Last(ShownDialog::Modal)->Name, "ProbeDialog");
  EXPECT_EQ(ui.Last(ShownDialog::Modal)->Result, mrCancel);
}

TEST(ScriptedUiTest, ChoiceDialogsAnswerOrCancel) {
  ScriptedUiServices ui;
  int32_t colour = 5;
  ui.AnswerColor(255);
  EXPECT_TRUE(ui.ChooseColor(nullptr, &colour));
  EXPECT_EQ(colour, 255);
  EXPECT_FALSE(ui.ChooseColor(nullptr, &colour));
  EXPECT_EQ(colour, 255);
  // The second dialog started with 255, the first one's answer. The field holds the starting
  // colour, so it is set even though that dialog was cancelled.
  EXPECT_EQ(ui.Last(ShownDialog::Color)->Colour, 255);

  FontSpec font = DesignFont("System", 13, 0);
  // A queued cancel, where the colour case above relied on an empty queue; both must return false.
  ui.CancelFont();
  EXPECT_FALSE(ui.ChooseFont(nullptr, &font, FontDialogOptions{}));
  EXPECT_EQ(font.Name, "System");

  QString path = "unverändert";
  EXPECT_FALSE(ui.ChooseOpenFile(nullptr, OpenFileOptions{}, &path));
  EXPECT_EQ(path, QString::fromUtf8("unverändert"));
  ui.AnswerFile("/sq/area1.sqd");
  EXPECT_TRUE(ui.ChooseOpenFile(nullptr, OpenFileOptions{}, &path));
  EXPECT_EQ(path, "/sq/area1.sqd");
  QStringList paths;
  ui.AnswerFiles({"/out/a.zip", "/out/b.zip"});
  EXPECT_TRUE(ui.ChooseOpenFiles(nullptr, OpenFileOptions{}, &paths));
  EXPECT_EQ(paths, (QStringList{"/out/a.zip", "/out/b.zip"}));

  QString directory = "/fido";
  EXPECT_FALSE(ui.ChooseDirectory(nullptr, "Nodeliste", &directory));
  EXPECT_EQ(directory, "/fido");
  ui.AnswerDirectory("/fido/nodelist");
  EXPECT_TRUE(ui.ChooseDirectory(nullptr, "Nodeliste", &directory));
  EXPECT_EQ(directory, "/fido/nodelist");
  const ShownDialog* shown = ui.Last(ShownDialog::Directory);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->Title, "Nodeliste");
  // The variable has moved on to the new directory, but the record keeps the one from before the
  // answer.
  EXPECT_EQ(shown->StartDirectory, "/fido");

  EXPECT_FALSE(ui.RunPrintDialog(nullptr));
  auto job = ui.BeginPrintJob();
  job->Page().TextOut(3, 2, "Zeile");
  // The job ends before the canvas is read, which works because Printed holds its own share of it.
  job.reset();
  ASSERT_EQ(ui.Printed.size(), 1u);
  EXPECT_EQ(ui.Printed[0]->Texts().at(0).Str, "Zeile");
}

TEST(QtUiTest, OldFiltersAndMissingSounds) {
  EXPECT_EQ(NativeNameFilter("*.*"), "*");
  EXPECT_EQ(NativeNameFilter("*.sqd"), "*.sqd");
  SoundPlayer player;
  // Play returns at the file check, before it asks for audio devices, so the result is the same on
  // a machine without sound.
  EXPECT_FALSE(player.Play("/nonexistent/VARNEL.WAV"));
}

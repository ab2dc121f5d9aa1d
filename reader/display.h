// The message display of the main window: the header, the text buffer and
// its drawing in the colours of the line classes, stepping through the
// message list, and the display settings of the paint box's context menu.
// It follows the open area: opening one shows its last-read message,
// closing it (or opening a number that names no area) clears the display.
//
// Stepping goes from the shown message through the base, so it reaches
// every message of the area, in number order, whatever the list shows.
// Where no message is there to show, the header stays empty and what needs
// a message is disabled.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "reader/linerules.h"
#include "reader/textfind.h"

class Canvas;
class QLabel;
class MainIni;
class IniResult;
class TMainForm;
class TMsgBase;
class TProgram;

class TDisplay {
 public:
  explicit TDisplay(TMainForm& form);

  // The entries of the paint box's context menu, and following the open
  // area; once, when every window exists.
  void SetUp();

  // The message at the message list's selected position, stored as last
  // read.
  void ShowSelectedMessage();
  // The open area's last-read message; the pointer is not written.
  void ShowLastReadMessage();
  // The shown message once more, as it is now stored (after saving);
  // the pointer is not written.
  void ShowAgain();
  // The number panel's "n von m" after another program wrote into the open
  // area; the shown text stays as it is.
  void RefreshNumber();
  // No message: an empty header, text and number.
  void Clear();
  // Steps from the shown message to the previous or next one, or to the
  // first or last of the area, and shows it as last read; nothing happens
  // where there is none.
  void LastMsg();
  void NextMsg();
  void ShowFirstMessage();
  void ShowLastMessage();
  // After message n was deleted: the next message, else the last one
  // before it, else nothing (the message itself, when it is still there).
  void ShowAfterDeletion(int32_t deleted);

  // What the display shows, to be put back as it was (after a composition
  // that used the header and the buffer).
  struct View {
    std::array<QString, 7> Labels;  // from, to, subject, both addresses, date, sender's system
    QString SenderTip;
    QString Number;
    QStringList Lines;
    std::vector<bool> Ticks;  // the attribute boxes
    int32_t Current = 0;
    int32_t Anchor = 0;
    bool HasMessage = false;
    std::string MsgId;  // the value of its MSGID line, "" without one
  };
  View Shown() const;
  void Restore(const View& view);

  // Netmail: the nodelist's entry of the shown sender's address beside it
  // (system and location) and in its tool tip; nothing in echomail, while
  // composing, or without an index.
  void ShowNodeInfo();

  // Draws the text buffer.
  void Paint(Canvas& canvas);
  // The colour of a line class in the display settings.
  int32_t LineColor(LineClass lineClass) const;
  // The character height the text was last drawn with on screen; 0 before
  // the first drawing and after a change of font.
  int CharHeight() const { return charHeight_; }
  // The value of the shown message's MSGID line ("" when it has none), as
  // stored, for the REPLY line of an answer.
  const std::string& ShownMsgId() const { return shownMsgId_; }

  // The settings of the context menu: read into the dialog, chosen,
  // written back (also after Cancel), drawn.
  void ChooseFont();
  void ChooseBackground();
  void ChooseTearlineColor();
  void ChooseQuotingColor();
  void ChooseOriginColor();
  void ChooseOtherColor();
  // Strg+F and Strg+G: a term asked for and its first place in the text
  // marked, then the next one (textfind.cpp).
  void FindInText();
  void FindNextInText();
  // The place marked, when it is in these lines of the shown message.
  TextMatch ShownMatch(const QStringList& lines) const;

 private:
  // From: the first message at n or after it; FromOrLast: that, else the
  // last one; Next, Previous: the neighbours of n; First, Last: of the area.
  enum class Step { From, FromOrLast, Next, Previous, First, Last };
  // Moves the open base by the step from message n; true when it stands on
  // a message.
  static bool Seek(TMsgBase& base, Step step, int32_t n);
  // Opens the area's base and shows what the step finds from n (stored as
  // last read when asked); where it finds nothing, the display is cleared
  // (whenEmpty) or stays as it is.
  enum class WhenEmpty { Clear, Keep };
  void ShowStep(Step step, int32_t n, bool storeLastRead, WhenEmpty whenEmpty);
  // The same on a base already open; it is closed here.
  void ShowFound(std::unique_ptr<TMsgBase> base, Step step, int32_t n, bool storeLastRead,
                 WhenEmpty whenEmpty);
  // Shows the message the base stands on, and closes the base.
  void Show(TMsgBase& base, bool storeLastRead);
  // Fills the header, the text buffer and the attribute boxes from a base
  // positioned on message n, and closes the base.
  void Fill(TMsgBase& base, int32_t n);
  // From, to, subject, both addresses, date, the sender's system: in the
  // order of View::Labels.
  std::array<QLabel*, 7> HeaderLabels() const;
  // Ticks the netmail strip's boxes from the message's bits and its FLAGS
  // line.
  void TickDelivery(TMsgBase& base, const QStringList& lines);
  void FollowActiveArea();
  void ChooseColor(int32_t& colour, int32_t (MainIni::*get)(int32_t) const,
                   IniResult (MainIni::*set)(int32_t));

  // textfind.cpp
  void AddFindEntries();
  void GoToMatch(const TextMatch& match);
  void MarkMatch(Canvas& canvas, const QString& visible, int y, int height) const;

  TMainForm& form_;
  TProgram& program_;
  QString findTerm_;
  TextMatch match_;
  int32_t matchMessage_ = 0;
  int charHeight_ = 0;
  // Where stepping starts: the shown message, or the number asked for when
  // none was found there.
  int32_t anchor_ = 0;
  std::string shownMsgId_;
};

// The message list: the messages of the active area, one line each, with
// the message a message replies to as a child line under it. Picking an
// entry displays it in the main window. The window also deletes the
// current message.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/fonts.h"
#include "platform/forms.h"

class QAction;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class TProgram;

class TMessageForm : public TWindowForm {
  Q_OBJECT
 public:
  explicit TMessageForm(TProgram& program);

  TProgram& Program;

  QTreeWidget* MsgOutline = nullptr;
  QMenu* MsgPopup = nullptr;
  QAction* Schriftart1 = nullptr;      // "Schriftart ..."
  QAction* Farbe1 = nullptr;           // "Hintergrund ..."
  QAction* Zusaetze = nullptr;         // "Zusätze einlesen" (check item)
  QAction* MsgVordergrund = nullptr;   // "Immer im Vordergrund" (check item)
  // The font of the list's font dialog.
  FontSpec FontDialog1;

  // The list's look (stored encodings).
  int32_t ListColor() const { return listColor_; }
  void SetListColor(int32_t colour);
  const FontSpec& ListFont() const { return listFont_; }
  void SetListFont(const FontSpec& font);

  // Handlers.
  void FormCreate();
  void FormActivate() override;
  void FormShow() override;
  void FormClose() override;
  void FormDestroy();
  void MsgOutlineEnter();
  void MsgOutlineClick();
  void MsgOutlineDblClick();
  void MsgOutlineKeyPress(int character);
  void Schriftart1Click();
  void Farbe1Click();
  void ZusaetzeClick();
  void MsgVordergrundClick();

  // Rebuilds the list of the active area from the first message whose
  // number is at least start (at most 100 messages).
  void BuildMessageList(int32_t start);
  // Deletes the message shown in the main window; false when there was
  // none or its base did not open (the error has been shown).
  bool DeleteCurrentMessage();

  // Positions count every line from 1, child lines included; 0 is none.
  int Count() const { return static_cast<int>(lines_.size()); }
  int SelectedPosition() const;
  // Selects line p (0 selects the first); false when there is no such line.
  bool SelectPosition(int p);
  // 1 for a message, 2 for a replied-to child line; 0 when there is none.
  int LevelAt(int p) const;
  QString LineAt(int p) const;
  // Control and SEEN-BY lines are kept in the display.
  bool ShowsZusaetze() const;
  bool StaysInFront() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetStaysInFront(bool inFront);

  std::vector<QTreeWidgetItem*> lines_;
  int32_t listColor_;
  FontSpec listFont_;
  // The next focus of the list after the window was shown counts as
  // entering it, as does focus coming from within the window; focus that
  // only comes back with the window's activation does not.
  bool enterOnFocus_ = true;
  bool entering_ = false;
};

// The message display of the main window: the header, the text buffer and
// its drawing in the colours of the line classes, stepping through the
// message list, and the display settings of the paint box's context menu.
// It follows the open area: opening one shows its last-read message,
// closing it (or opening a number that names no area) clears the display.
#pragma once

#include <cstdint>

#include "reader/linerules.h"

class Canvas;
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
  // No message: an empty header, text and number.
  void Clear();
  // Steps to the previous or next entry of the message list and shows it.
  void LastMsg();
  void NextMsg();

  // Draws the text buffer.
  void Paint(Canvas& canvas);
  // The colour of a line class in the display settings.
  int32_t LineColor(LineClass lineClass) const;
  // The character height the text was last drawn with on screen; 0 before
  // the first drawing and after a change of font.
  int CharHeight() const { return charHeight_; }

  // The settings of the context menu: read into the dialog, chosen,
  // written back (also after Cancel), drawn.
  void ChooseFont();
  void ChooseBackground();
  void ChooseTearlineColor();
  void ChooseQuotingColor();
  void ChooseOriginColor();
  void ChooseOtherColor();

 private:
  // Fills the header, the text buffer and the attribute boxes from a base
  // positioned on message n, and closes the base.
  void Fill(TMsgBase& base, int32_t n);
  void FollowActiveArea();
  void ChooseColor(int32_t& colour, int32_t (MainIni::*get)(int32_t) const,
                   IniResult (MainIni::*set)(int32_t));

  TMainForm& form_;
  TProgram& program_;
  int charHeight_ = 0;
};

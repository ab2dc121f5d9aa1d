// What the user does with unread mail: going to the next unread message
// (in the open area, then in the next area that has some), and catching up
// an area (everything in it counts as read).
#pragma once

#include <cstdint>

class QWidget;
class TProgram;

// Opens area k as the area list does (its selection follows), else
// directly when there is no area list.
void OpenListedArea(TProgram& program, int32_t k, QWidget* owner = nullptr);

// Shows message n of the open area (the next one when n is gone) as a
// choice in the message list does, storing it as last read; false when the
// area holds no message from n on.
bool ShowOpenAreaMessage(TProgram& program, int32_t n);

// The next unread message: in the open area the first above both the
// shown message and the last-read pointer; else, after the question
// "Weiter in <Area>?", the first unread one of the next area (in list
// order, from the open one round) whose count shows unread mail. A box says
// so when no area has any.
void ShowNextUnread(TProgram& program, QWidget* owner);

// The area in list order after the open one (round to the start) whose
// count shows unread mail; 0 when none does.
int32_t NextAreaWithUnread(TProgram& program);

// Sets the last-read pointer of area n to its highest message; false after
// the error box when that cannot be done.
bool CatchUpArea(TProgram& program, int32_t n, QWidget* owner);

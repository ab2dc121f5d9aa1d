// Window places read from VARNEL.INI, put where the user can reach them: a
// stored place that lies off every screen, or a size beyond the screen's,
// is brought onto the screen; any other stored place is used as it is.
#pragma once

#include <QList>
#include <QRect>

#include "config/catalogue.h"

class QWidget;

// The rectangle a window gets on these screens (their available areas,
// the primary one first): larger than the screen it lies on, it shrinks to
// that screen's size and moves into it; on no screen at all, it moves onto
// the primary one; otherwise it stays. No screens: unchanged.
QRect FitOntoScreens(const QRect& window, const QList<QRect>& screens);

// Moves and sizes a window by its stored geometry (coordinates kept within
// 16 bits, extents at least 1), fitted onto the screens of the system. A
// stored geometry equal to the design one (nothing was stored) is used as
// it is.
void SetStoredGeometry(QWidget* window, const WindowGeometry& design, const WindowGeometry& stored);

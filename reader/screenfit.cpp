/*
 * Brings a stored window rectangle back within reach. SetStoredGeometry limits the numbers, and
 * unless they equal the design it passes the rectangle with the screens' available areas to
 * FitOntoScreens. That function computes from its arguments alone, so it also works on screens
 * that do not exist.
 */
#include "reader/screenfit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace {

int Coordinate(int32_t value) { return std::clamp<int32_t>(value, -32768, 32767); }
int Extent(int32_t value) { return std::clamp<int32_t>(value, 1, 32767); }

// Widened before multiplying, so large extents do not overflow an int; a rectangle without overlap
// counts 0.
int64_t Area(const QRect& r) { return r.isEmpty() ? 0 : int64_t{r.width()} * r.height(); }

QList<QRect> AvailableScreens() {
  QList<QRect> screens;
  // First, because FitOntoScreens falls back to the front of the list.
  if (QScreen* primary = QGuiApplication::primaryScreen())
    screens.push_back(primary->availableGeometry());
  for (QScreen* screen : QGuiApplication::screens()) {
    if (screen != QGuiApplication::primaryScreen()) screens.push_back(screen->availableGeometry());
  }
  return screens;
}

}  // namespace

QRect FitOntoScreens(const QRect& window, const QList<QRect>& screens) {
  if (screens.isEmpty()) return window;
  const QRect* target = nullptr;
  int64_t best = 0;
  for (const QRect& screen : screens) {
    const int64_t shared = Area(window.intersected(screen));
    // On a tie the earlier screen stays; no overlap leaves target null.
    if (shared > best) {
      best = shared;
      target = &screen;
    }
  }
  const bool offEveryScreen = target == nullptr;
  if (offEveryScreen) target = &screens.front();
  const QSize size = window.size().boundedTo(target->size());
  if (!offEveryScreen && size == window.size()) return window;
  // The size is already bounded, so the upper limit is not below the lower, as std::clamp
  // requires.
  const int x =
      std::clamp(window.x(), target->left(), target->left() + target->width() - size.width());
  const int y =
      std::clamp(window.y(), target->top(), target->top() + target->height() - size.height());
  return QRect(QPoint(x, y), size);
}

void SetStoredGeometry(QWidget* window, const WindowGeometry& design,
                       const WindowGeometry& stored) {
  QRect place(Coordinate(stored.X), Coordinate(stored.Y), Extent(stored.W), Extent(stored.H));
  if (!(stored == design)) place = FitOntoScreens(place, AvailableScreens());
  window->move(place.topLeft());
  window->resize(place.size());
}

/*
 * Paints the program's icons with QPainter at run time, so no image files are needed. Toolbar
 * glyphs are chosen by button name in Draw, which combines the small shape helpers with strokes of
 * its own on a 16 by 16 canvas; the program icon is drawn in 64 units and scaled to the size asked
 * for. The helpers change the painter's pen and brush and do not restore them, so whatever is
 * drawn next has to set its own. QPixmap needs a running QGuiApplication, so none of this may be
 * called from a static initialiser.
 */
#include "reader/icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace {

constexpr int kGlyph = 16;

// A new pixmap has undefined content, so it has to be filled before anything is painted;
// transparent lets the toolbar show through.
QPixmap Blank(int size = kGlyph) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  return pixmap;
}

// The box x, y, w, h bounds the triangle, whose tip lies at half the height on the right or left
// edge. The outline is a darker shade of the fill colour.
void Triangle(QPainter& p, double x, double y, double w, double h, bool right, const QColor& c) {
  QPolygonF poly;
  if (right) {
    poly << QPointF(x, y) << QPointF(x + w, y + h / 2) << QPointF(x, y + h);
  } else {
    poly << QPointF(x + w, y) << QPointF(x, y + h / 2) << QPointF(x + w, y + h);
  }
  p.setPen(QPen(c.darker(140), 1));
  p.setBrush(c);
  p.drawPolygon(poly);
}

// The flap runs from both top corners to a point at 60 percent of the height; for the rectangle
// 1.5, 4.5, 12, 8 that point is 7.5, 9.3. The brush is switched off first, as filling the open
// path would paint over the body. It stays off for the caller.
void Envelope(QPainter& p, const QRectF& r) {
  p.setPen(QPen(QColor(90, 70, 30), 1));
  p.setBrush(QColor(255, 240, 190));
  p.drawRect(r);
  QPainterPath flap;
  flap.moveTo(r.topLeft());
  flap.lineTo(r.center().x(), r.top() + r.height() * 0.6);
  flap.lineTo(r.topRight());
  p.setBrush(Qt::NoBrush);
  p.drawPath(flap);
}

void Sheet(QPainter& p, const QRectF& r) {
  p.setPen(QPen(QColor(60, 60, 60), 1));
  p.setBrush(Qt::white);
  p.drawRect(r);
  p.setPen(QPen(QColor(120, 120, 160), 1));
  // Ruled lines start 3 below the top and keep clear of the lower edge. A sheet from 1.5 to 14.5
  // gets four, at 4.5, 7, 9.5 and 12; the small one of the printer, from 0.5 to 6.5, gets a single
  // line at 3.5.
  for (double y = r.top() + 3; y < r.bottom() - 1; y += 2.5) {
    p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
  }
}

// Names are compared exactly, including case. Many rectangles start at half coordinates so that a
// pen one unit wide covers whole pixels instead of being smeared over two by the antialiasing.
QPixmap Draw(const QString& name) {
  QPixmap pixmap = Blank();
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor teal(0, 128, 128);
  const QColor navy(0, 0, 160);
  if (name == "LastArea") {
    Triangle(p, 1, 3, 6.5, 10, false, teal);
    Triangle(p, 7.5, 3, 6.5, 10, false, teal);
  } else if (name == "NextArea") {
    Triangle(p, 2, 3, 6.5, 10, true, teal);
    Triangle(p, 8.5, 3, 6.5, 10, true, teal);
  } else if (name == "FirstMail") {
    p.fillRect(QRectF(3, 3, 2, 10), navy);
    Triangle(p, 6, 3, 7, 10, false, navy);
  } else if (name == "LastMail") {
    Triangle(p, 4, 3, 8, 10, false, navy);
  } else if (name == "NextMail") {
    Triangle(p, 4, 3, 8, 10, true, navy);
  } else if (name == "EndMail") {
    Triangle(p, 3, 3, 7, 10, true, navy);
    p.fillRect(QRectF(11, 3, 2, 10), navy);
  } else if (name == "WriteMail") {
    Envelope(p, QRectF(1.5, 4.5, 12, 8));
    p.setPen(QPen(QColor(200, 0, 0), 1.5));
    p.drawLine(QPointF(12, 1), QPointF(12, 6));
    p.drawLine(QPointF(9.5, 3.5), QPointF(14.5, 3.5));
  } else if (name == "ReplyMail") {
    Envelope(p, QRectF(3.5, 5.5, 11, 8));
    p.setPen(QPen(QColor(0, 120, 0), 1.6));
    QPainterPath arrow;
    arrow.moveTo(8, 4);
    arrow.quadTo(3, 0.5, 1.5, 5);
    p.setBrush(Qt::NoBrush);
    p.drawPath(arrow);
    Triangle(p, 0.5, 4, 3, 3, false, QColor(0, 120, 0));
  } else if (name == "EditMail") {
    Sheet(p, QRectF(1.5, 1.5, 10, 13));
    p.setPen(QPen(QColor(160, 80, 0), 2.2));
    p.drawLine(QPointF(14, 3), QPointF(7, 11));
  } else if (name == "MailOK") {
    QPainterPath check;
    check.moveTo(2, 8.5);
    check.lineTo(6, 12.5);
    check.lineTo(14, 3);
    p.setPen(QPen(QColor(0, 150, 0), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(check);
  } else if (name == "MailAbort") {
    p.setPen(QPen(QColor(200, 0, 0), 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
    p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
  } else if (name == "SearchMail") {
    p.setPen(QPen(QColor(40, 40, 40), 1.6));
    p.setBrush(QColor(200, 230, 255));
    p.drawEllipse(QRectF(1.5, 1.5, 8, 8));
    p.setPen(QPen(QColor(90, 60, 20), 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9, 9), QPointF(14, 14));
  } else if (name == "PrintMail") {
    // Painted from back to front: paper going in, then the body, then the printed page over the
    // body's lower part.
    Sheet(p, QRectF(4.5, 0.5, 7, 6));
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(QColor(190, 190, 190));
    p.drawRect(QRectF(1.5, 6.5, 13, 6));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 10.5, 7, 5));
    p.fillRect(QRectF(11.5, 8, 2, 1.5), QColor(0, 170, 0));
  } else if (name == "DeleteMail") {
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(QColor(180, 180, 190));
    p.drawRect(QRectF(3.5, 4.5, 9, 10));
    p.drawRect(QRectF(2.5, 2.5, 11, 2));
    p.setPen(QPen(QColor(90, 90, 100), 1));
    // Three ribs, at 5.5, 8 and 10.5; the next step, 13, is past the limit.
    for (double x = 5.5; x < 12; x += 2.5) p.drawLine(QPointF(x, 6.5), QPointF(x, 13));
  } else if (name == "AreaListeBtn") {
    p.setPen(QPen(QColor(120, 90, 0), 1));
    p.setBrush(QColor(250, 210, 90));
    p.drawRect(QRectF(1.5, 4.5, 13, 9));
    p.drawRect(QRectF(1.5, 2.5, 6, 2));
    p.setPen(QPen(QColor(120, 90, 0), 1));
    p.drawLine(QPointF(4, 8), QPointF(12, 8));
    p.drawLine(QPointF(4, 10.5), QPointF(12, 10.5));
  } else if (name == "NachrichtListeBtn") {
    Sheet(p, QRectF(2.5, 1.5, 11, 13));
    p.fillRect(QRectF(4, 3.5, 2, 1.5), navy);
    p.fillRect(QRectF(4, 6, 2, 1.5), navy);
    p.fillRect(QRectF(4, 8.5, 2, 1.5), navy);
  } else if (name == "NextUnread") {
    // A letter not yet opened, and the step to it.
    Envelope(p, QRectF(0.5, 4.5, 10, 7.5));
    // Without a pen the dot has no outline. Triangle sets its own pen afterwards, so this does not
    // carry over.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 160, 0));
    p.drawEllipse(QRectF(7, 1.5, 4.5, 4.5));
    Triangle(p, 11, 4.5, 4.5, 8, true, navy);
  } else if (name == "SpeedButton2") {
    p.setPen(QPen(QColor(100, 60, 20), 1));
    p.setBrush(QColor(170, 110, 50));
    p.drawRect(QRectF(2.5, 1.5, 8, 13));
    p.setBrush(QColor(255, 220, 0));
    p.drawEllipse(QRectF(8, 7.5, 1.5, 1.5));
    Triangle(p, 10.5, 5, 5, 6, true, QColor(200, 0, 0));
  } else {
    // The null pixmap is the sign for an unknown name that ToolbarIcon tests for.
    p.end();
    return QPixmap();
  }
  // Painting has to be finished before the pixmap is handed out, because the painter itself is
  // destroyed only after the return value has been formed.
  p.end();
  return pixmap;
}

}  // namespace

// The size must be above zero, since an empty pixmap cannot be painted on.
QPixmap ProgramIconPixmap(int size) {
  QPixmap pixmap = Blank(size);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // Everything below uses a 64 by 64 grid. At size 16 the factor is 0.25, so the envelope's width
  // of 56 becomes 14 pixels. The divisor is a floating-point number because integer division would
  // give 0 for sizes below 64.
  p.scale(size / 64.0, size / 64.0);
  // A letter on its way: an envelope with a green "V" stamp.
  p.setPen(QPen(QColor(60, 40, 10), 2));
  p.setBrush(QColor(255, 238, 180));
  p.drawRoundedRect(QRectF(4, 14, 56, 38), 3, 3);
  QPainterPath flap;
  flap.moveTo(4, 15);
  flap.lineTo(32, 38);
  flap.lineTo(60, 15);
  p.setBrush(Qt::NoBrush);
  p.drawPath(flap);
  p.setBrush(QColor(0, 128, 128));
  p.setPen(QPen(QColor(0, 70, 70), 1.5));
  p.drawRect(QRectF(42, 18, 14, 14));
  QFont font;
  font.setBold(true);
  // Given in grid units; the painter's scale shrinks the letter together with its stamp.
  font.setPixelSize(13);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(QRectF(42, 18, 14, 14), Qt::AlignCenter, "V");
  p.end();
  return pixmap;
}

QIcon ProgramIcon() {
  QIcon icon;
  // Each size is drawn separately, so Qt can pick a fitting one instead of shrinking a large
  // picture.
  for (int size : {16, 32, 48, 64}) icon.addPixmap(ProgramIconPixmap(size));
  return icon;
}

QIcon ToolbarIcon(const QString& buttonName) {
  QPixmap normal = Draw(buttonName);
  if (normal.isNull()) return QIcon();
  return QIcon(normal);
}

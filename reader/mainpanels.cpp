// The main window's panels: the message header with the attribute line,
// the text area (the paint box in its scroll box, the editor over it), the
// info strip and the status line.
#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/colors.h"
#include "platform/fonts.h"
#include "platform/hints.h"
#include "platform/widgets.h"
#include "reader/mainform.h"
#include "reader/typinglimit.h"

namespace {

// The status line: the default text in gray, any other hint in white.
const QColor kStatusBackground(40, 60, 90);
// The design width of the message number panel; it grows for longer numbers.
constexpr int kNumPanelWidth = 107;

// Bold is the default because the header's labels and fields use it; the info strip, the system
// label and the gauge pass false for the plain weight.
QFont HeaderFont(bool bold = true) { return PixelFont("MS Sans Serif", 12, bold); }

// Places a label by absolute coordinates. The height of 16 equals the step between the header rows
// at y 3, 19 and 35, so neighbouring rows touch without overlapping.
QLabel* FixedLabel(QWidget* parent, const QString& text, int x, int y, int w, int32_t colour) {
  auto* label = new QLabel(text, parent);
  label->setFont(HeaderFont());
  SetTextColorValue(label, colour);
  label->setGeometry(x, y, w, 16);
  return label;
}

// Makes an edit field that starts hidden. The fields are given the same corner as the label
// showing the same value, and being created after the labels they lie above them once shown.
QLineEdit* HeaderEdit(QWidget* parent, const char* name, int x, int y, int w, int maxLength) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setFrame(false);
  edit->setFont(HeaderFont());
  SetTextColorValue(edit, ColorNavy);
  // Names and subjects taken from a message keep their full length.
  LimitTyping(edit, maxLength);
  edit->setGeometry(x, y, w, 16);
  edit->hide();
  return edit;
}

// A width of 0 means no fixed width: the panel is then free to stretch, as Panel4 does. Any
// positive width is fixed.
TPanel* InfoStripPanel(QWidget* parent, const char* name, const QString& caption, int width,
                       const QString& hint) {
  auto* panel = new TPanel(parent);
  panel->setObjectName(name);
  panel->SetCaption(caption);
  panel->SetBevels(TPanel::Bevel::Lowered, TPanel::Bevel::None);
  panel->setFont(HeaderFont(false));
  if (width > 0) panel->setFixedWidth(width);
  SetHint(panel, hint);
  return panel;
}

}  // namespace

// Builds from top to bottom: header, text area, info strip. Only the text area gets a stretch
// factor in the outer layout, so it alone takes up a change in the window's height.
void TMainForm::BuildTextPanel() {
  TextPanel = new QWidget(this);
  TextPanel->setObjectName("TextPanel");
  auto* layout = new QVBoxLayout(TextPanel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  MessagePanel = new QWidget(TextPanel);
  MessagePanel->setObjectName("MessagePanel");
  // The attribute line takes 18 of the 70 pixels, which leaves 52 for the fields; the lowest row
  // ends at 35 + 16 = 51.
  MessagePanel->setFixedHeight(70);
  // A plain QWidget takes no focus by default; this lets the header get it by Tab and by click.
  MessagePanel->setFocusPolicy(Qt::StrongFocus);
  auto* header = new QVBoxLayout(MessagePanel);
  header->setContentsMargins(0, 0, 0, 0);
  header->setSpacing(0);
  auto* fields = new QWidget(MessagePanel);
  fields->setObjectName("HeaderFields");
  // The children stand at fixed coordinates without a layout, so this widget has no useful size of
  // its own. It takes what the attribute line leaves, and its content never forces the window
  // wider.
  fields->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  header->addWidget(fields, 1);

  VonLabel = FixedLabel(fields, "Von", 5, 3, 40, ColorBlack);
  AnLabel = FixedLabel(fields, "An", 5, 19, 40, ColorBlack);
  ThemaLabel = FixedLabel(fields, "Thema", 5, 35, 40, ColorBlack);
  // The colons stand at 46 unless the fallback of the design font makes the
  // captions wider than the design's.
  int colonX = 46;
  // A caption 39 pixels wide gives 5 + 39 + 2 = 46, the design's place; one of 45 moves the colons
  // to 52. A label handled before the maximum grows keeps its smaller width, which still holds its
  // own text. The colons must be made after the loop, when the maximum is final.
  for (QLabel* label : {VonLabel, AnLabel, ThemaLabel}) {
    colonX = std::max(colonX, 5 + label->fontMetrics().horizontalAdvance(label->text()) + 2);
    label->setFixedWidth(colonX - 5);
  }
  VonColon = FixedLabel(fields, ":", colonX, 3, 10, ColorBlack);
  AnColon = FixedLabel(fields, ":", colonX, 19, 10, ColorBlack);
  ThemaColon = FixedLabel(fields, ":", colonX, 35, 10, ColorBlack);
  VonNameLabel = FixedLabel(fields, "", 72, 3, 252, ColorNavy);
  AnNameLabel = FixedLabel(fields, "", 72, 19, 252, ColorNavy);
  SubjektLabel = FixedLabel(fields, "", 72, 35, 640, ColorNavy);
  VonAdressLabel = FixedLabel(fields, "", 328, 3, 128, ColorNavy);
  AnAdressLabel = FixedLabel(fields, "", 328, 19, 128, ColorNavy);
  VonZeitLabel = FixedLabel(fields, "", 460, 19, 240, ColorNavy);
  AnZeitLabel = FixedLabel(fields, "", 460, 35, 240, ColorNavy);
  // It shares the row at y 35 with SubjektLabel, which runs from 72 to 712 and so passes beneath
  // it from 460 on.
  AnZeitLabel->hide();
  VonNameLabel->setObjectName("VonNameLabel");
  AnNameLabel->setObjectName("AnNameLabel");
  SubjektLabel->setObjectName("SubjektLabel");
  VonAdressLabel->setObjectName("VonAdressLabel");
  AnAdressLabel->setObjectName("AnAdressLabel");
  VonZeitLabel->setObjectName("VonZeitLabel");
  AnZeitLabel->setObjectName("AnZeitLabel");
  for (QLabel* label : {VonNameLabel, AnNameLabel, SubjektLabel, VonAdressLabel, AnAdressLabel,
                        VonZeitLabel, AnZeitLabel}) {
    // QLabel guesses the format by default and would render a name or subject that looks like HTML
    // as markup. Plain text shows the characters as they are.
    label->setTextFormat(Qt::PlainText);
  }
  AnNameEdit = HeaderEdit(fields, "AnNameEdit", 72, 19, 181, 30);
  AnAdressEdit = HeaderEdit(fields, "AnAdressEdit", 328, 19, 113, 30);
  SubjektEdit = HeaderEdit(fields, "SubjektEdit", 72, 35, 369, 80);
  // Must come after the labels and edit fields above, because it sets a hint on VonAdressLabel and
  // adds an action to AnNameEdit and AnAdressEdit.
  BuildNetmailFields(fields);

  AttribPanel = new TPanel(MessagePanel);
  AttribPanel->setObjectName("AttribPanel");
  AttribPanel->setFixedHeight(18);
  AttribPanel->SetBevels(TPanel::Bevel::Raised, TPanel::Bevel::Lowered);
  AttribPanel->setFont(PixelFont("MS Sans Serif", 12));
  SetTextColorValue(AttribPanel, ColorGray);
  AttribPanel->SetCaption("Attribute");
  SetHint(AttribPanel, "|Attributzeile: Anklicken um Attribute zu selektieren");
  connect(AttribPanel, &TPanel::mouseDown, this, [this] { AttribPanelMouseDown(); });
  connect(AttribPanel, &TPanel::clicked, this, [this] { AttribPanelClick(); });
  connect(AttribPanel, &TPanel::mouseUp, this, [this] { AttribPanelMouseUp(); });
  header->addWidget(AttribPanel);
  layout->addWidget(MessagePanel);

  auto* textArea = new QWidget(TextPanel);
  textArea->setObjectName("TextArea");
  auto* stack = new QGridLayout(textArea);
  stack->setContentsMargins(0, 0, 0, 0);
  ScrollBox1 = new TScrollBox(textArea);
  ScrollBox1->setObjectName("ScrollBox1");
  // The scroll box supplies the paint box, so it has to exist first; painting comes back to the
  // form through the OnPaint callback.
  PaintBox1 = ScrollBox1->PaintBox();
  PaintBox1->setObjectName("PaintBox1");
  PaintBox1->OnPaint = [this](Canvas& canvas) { PaintBox1Paint(canvas); };
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  // Qt emits customContextMenuRequested only under this policy. The position arrives in the paint
  // box's own coordinates, while popup() wants screen coordinates.
  PaintBox1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(PaintBox1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu1->popup(PaintBox1->mapToGlobal(at)); });
  Memo1 = new QPlainTextEdit(textArea);
  Memo1->setObjectName("Memo1");
  // Tab types a tab character in the editor instead of moving on to the next control.
  Memo1->setTabChangesFocus(false);
  // The viewport covers the text and receives the mouse, so the cursor shape belongs there and not
  // on the editor's frame.
  Memo1->viewport()->setCursor(Qt::IBeamCursor);
  Memo1->hide();
  // The editor lies over the paint box: both in the same place, the editor
  // on top while it is shown.
  stack->addWidget(ScrollBox1, 0, 0);
  // Sharing cell 0, 0 gives both widgets the same rectangle. Memo1 is on top because it was
  // created later; swapping the two creations would hide it behind the scroll box.
  stack->addWidget(Memo1, 0, 0);
  layout->addWidget(textArea, 1);

  InfoPanel = new QWidget(TextPanel);
  InfoPanel->setObjectName("InfoPanel");
  InfoPanel->setFixedHeight(21);
  auto* info = new QHBoxLayout(InfoPanel);
  info->setContentsMargins(1, 1, 1, 1);
  info->setSpacing(1);
  Panel4 = InfoStripPanel(InfoPanel, "Panel4", "", 0, "|Zeigt die aktuell selektierte Area");
  // Replaces the plain font that InfoStripPanel has just set.
  Panel4->setFont(HeaderFont(true));
  Panel4->SetAlignment(Qt::AlignLeft);
  SetTextColorValue(Panel4, ColorMaroon);
  // With Ignored a long area name cannot widen the window; the panel gets whatever the three fixed
  // ones leave.
  Panel4->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  InsPanel =
      InfoStripPanel(InfoPanel, "InsPanel", "Einf", 31, "|Zeigt den Status der \"Einfg\"-Taste");
  PosPanel = InfoStripPanel(InfoPanel, "PosPanel", "0 : 0", 78,
                            "|Zeigt die Cursorposition im Text im Format \"Zeile : Spalte\"");
  NumPanel = InfoStripPanel(InfoPanel, "NumPanel", "", kNumPanelWidth,
                            "|Zeigt Nummer der aktuellen Nachricht in der aktuellen Area");
  info->addWidget(Panel4, 1);
  info->addWidget(InsPanel);
  info->addWidget(PosPanel);
  info->addWidget(NumPanel);
  layout->addWidget(InfoPanel);
}

// Adds the netmail controls to the header. The address box and the nodelist button start hidden,
// while the system label is merely empty.
void TMainForm::BuildNetmailFields(QWidget* fields) {
  // What the nodelist says of the sender is data, shown whatever the hint
  // setting.
  SetOwnShowHint(VonAdressLabel, true);
  VonSystemLabel = FixedLabel(fields, "", 460, 3, 330, ColorGray);
  VonSystemLabel->setObjectName("VonSystemLabel");
  VonSystemLabel->setTextFormat(Qt::PlainText);
  VonSystemLabel->setFont(HeaderFont(false));
  VonAdressBox = new QComboBox(fields);
  VonAdressBox->setObjectName("VonAdressBox");
  VonAdressBox->setFrame(false);
  VonAdressBox->setFont(HeaderFont());
  // Covers the place of VonAdressLabel, one pixel higher and taller, so only one of the two can be
  // readable at a time.
  VonAdressBox->setGeometry(328, 2, 128, 17);
  SetHint(VonAdressBox, "Eigene Adresse|Die Adresse, von der die Netmail ausgeht");
  VonAdressBox->hide();
  NodelistBtn = new QToolButton(fields);
  NodelistBtn->setObjectName("NodelistBtn");
  NodelistBtn->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
  NodelistBtn->setIconSize(QSize(12, 12));
  // AnAdressEdit ends at 328 + 113 = 441 and VonZeitLabel begins at 460, so the button from 443 to
  // 459 just fits between them.
  NodelistBtn->setGeometry(443, 19, 16, 16);
  // A click leaves the focus in the field being typed in.
  NodelistBtn->setFocusPolicy(Qt::NoFocus);
  SetHint(NodelistBtn,
          "Nodeliste (Strg+N)|Sucht den Empfänger in der Nodeliste: den Namen, "
          "oder ohne Namen die Adresse");
  NodelistBtn->hide();
  connect(NodelistBtn, &QToolButton::clicked, this, [this] { NodelistBtnClick(); });
  // Strg+N in the name and the address field.
  NodelistSuchen = new QAction(this);
  NodelistSuchen->setObjectName("NodelistSuchen");
  NodelistSuchen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  // The key works only while one of the widgets holding the action has the focus. The default
  // context would catch it in the whole window.
  NodelistSuchen->setShortcutContext(Qt::WidgetShortcut);
  AnNameEdit->addAction(NodelistSuchen);
  AnAdressEdit->addAction(NodelistSuchen);
  connect(NodelistSuchen, &QAction::triggered, this, [this] { NodelistBtnClick(); });
}

// The width is worked out anew on each call, so the panel also shrinks again. A caption of 80
// pixels needs 92 and gets the minimum of 107; one of 100 gets 112.
void TMainForm::ShowMsgNumber(const QString& caption) {
  NumPanel->SetCaption(caption);
  // Wide enough for the caption and a margin on both sides.
  const int needed = NumPanel->fontMetrics().horizontalAdvance(caption) + 12;
  NumPanel->setFixedWidth(std::max(kNumPanelWidth, needed));
}

// The text takes all the room until the gauge is shown, since a hidden widget uses no space in a
// box layout.
void TMainForm::BuildStatusLine() {
  StatusPanel = new QWidget(this);
  StatusPanel->setObjectName("StatusPanel");
  StatusPanel->setFixedHeight(19);
  SetBackground(StatusPanel, kStatusBackground);
  auto* status = new QHBoxLayout(StatusPanel);
  status->setContentsMargins(2, 0, 2, 0);
  StatusZeile = new QLabel(StatusPanel);
  StatusZeile->setObjectName("StatusZeile");
  StatusZeile->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  StatusZeile->setTextFormat(Qt::PlainText);
  StatusZeile->setFont(HeaderFont(true));
  // A long hint is cut off at the edge instead of forcing the window wider.
  StatusZeile->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  SetTextColorValue(StatusZeile, ColorBlack);
  SetHint(StatusZeile, "|Dies ist die \"StatusZeile\". Hier werden Infos zum Programm angezeigt.");
  status->addWidget(StatusZeile, 1);
  NodelistGauge = new QProgressBar(StatusPanel);
  NodelistGauge->setObjectName("NodelistGauge");
  NodelistGauge->setFixedSize(140, 15);
  NodelistGauge->setRange(0, 100);
  // Qt replaces %p by the percentage done; the second percent sign is printed as it stands.
  NodelistGauge->setFormat("Nodeliste %p %");
  NodelistGauge->setFont(HeaderFont(false));
  NodelistGauge->hide();
  status->addWidget(NodelistGauge);
}

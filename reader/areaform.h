// The area list: the names of all areas of the area file, one entry per
// area (entry k is section Area k). Opening an entry makes its area the
// active area; the context menu adds, edits and deletes areas and sets the
// list's look.
#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/fonts.h"
#include "platform/forms.h"

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QToolButton;
class TProgram;

class TAreaForm : public TWindowForm {
  Q_OBJECT
 public:
  explicit TAreaForm(TProgram& program);

  TProgram& Program;

  QListWidget* AreaOutline = nullptr;
  // Shown over the list while it is empty: "Noch keine Areas – Neue Area
  // oder Areas importieren …".
  QLabel* EmptyHint = nullptr;
  QWidget* Panel2 = nullptr;
  // In Panel2 while the unread mail is counted: how far, and a way to stop.
  QLabel* CountProgress = nullptr;
  QToolButton* CountCancel = nullptr;
  QMenu* AreaPopup = nullptr;
  QAction* AreaEinstell = nullptr;
  QAction* NeueArea = nullptr;
  QAction* AreaErase = nullptr;
  QAction* Hintergrund1 = nullptr;
  QAction* Schriftart1 = nullptr;
  QAction* AreaVordergrund = nullptr;
  QAction* AreaImport = nullptr;       // "Areas importieren …"
  QAction* AreaAufholen = nullptr;     // "Aufholen"
  QAction* AreaNeuEinlesen = nullptr;  // "Neu einlesen" (F5)
  // The font of the font dialog AreaSchrift ("System", 13 pixels).
  FontSpec AreaSchrift;
  // The outline's colour and font (stored encodings).
  int32_t OutlineColor() const { return outlineColor_; }
  void SetOutlineColor(int32_t colour);
  const FontSpec& OutlineFont() const { return outlineFont_; }
  void SetOutlineFont(const FontSpec& font);

  // Handlers.
  void FormCreate();
  void FormActivate() override;
  void FormClose() override;
  void FormDestroy();
  void FillAreaOutline();
  void AreaOutlineDblClick();
  void AreaOutlineKeyPress(int character);
  void AreaEinstellClick();
  void NeueAreaClick();
  void AreaEraseClick();
  void Hintergrund1Click();
  void Schriftart1Click();
  void AreaVordergrundClick();
  void AreaImportClick();
  void AreaAufholenClick();
  void AreaNeuEinlesenClick();

  // The AreaId of every entry, as the list was last filled.
  const std::vector<std::string>& AreaIds() const { return ids_; }
  // Role of an entry that has unread mail (drawn bold).
  static constexpr int UnreadRole = Qt::UserRole + 1;
  // The entry text of area k: its name, and when counted, the unread and
  // the total messages ("Demo-Echo (JAM)   3/12").
  QString EntryText(int k) const;

  // Positions count from 1; 0 is "none" (the list is empty).
  int Count() const;
  int SelectedPosition() const;
  // Selects entry p (0 selects the first); false when there is no such entry.
  bool SelectPosition(int p);
  // The window has the stay-in-front style.
  bool StaysInFront() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Opens the selected entry, when there is one.
  void OpenSelected();
  // Selects the entry of the open area, when there is one.
  void SelectActiveArea();
  void SetStaysInFront(bool inFront);
  // The entries of an area whose count arrived.
  void ShowCount(const std::string& areaId);
  void ShowEntry(int k);
  void ShowProgress(int done, int asked);

  int32_t outlineColor_;
  FontSpec outlineFont_;
  // Name and AreaId of every entry, as the list was filled.
  std::vector<QString> names_;
  std::vector<std::string> ids_;
};

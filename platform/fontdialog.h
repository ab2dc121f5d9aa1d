// The font dialog: face, size in points and, with effects, colour,
// underline and strike-out. It offers no choice of style (bold, italic),
// as the program's font settings have none.
#pragma once

#include <QDialog>

#include "platform/fonts.h"
#include "platform/uiservices.h"

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QSpinBox;

class VFontDialog : public QDialog {
  Q_OBJECT
 public:
  VFontDialog(const FontSpec& font, const FontDialogOptions& options, QWidget* parent = nullptr);

  // The font as chosen; the face name stays as stored when the user did not
  // pick another face.
  FontSpec Chosen() const;

 private:
  void UpdatePreview();

  FontSpec initial_;
  QFontComboBox* face_ = nullptr;
  QSpinBox* size_ = nullptr;
  QComboBox* colour_ = nullptr;
  QCheckBox* underline_ = nullptr;
  QCheckBox* strikeOut_ = nullptr;
  QLabel* preview_ = nullptr;
};

// The sixteen colours the font dialog offers, with their German names.
struct NamedColour {
  const char* Name;
  int32_t Value;
};
const NamedColour* FontDialogColours(int* count);

/*
 * Lets the user edit a FontSpec and shows the result live. The constructor fills the controls from
 * the given font, and Chosen reads them back over a copy of it, so whatever the dialog does not
 * offer, such as bold and italic, passes through unchanged. Each change signal runs UpdatePreview,
 * which itself uses Chosen, so the preview shows what the caller would get.
 */
#include "platform/fontdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPixmap>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/colors.h"

// The values are in stored order with red in the low byte, so 0x000080 is dark red. The array is
// static: callers may keep the pointer and must not free it.
const NamedColour* FontDialogColours(int* count) {
  static const NamedColour kColours[] = {
      {"Schwarz", 0x000000},    {"Dunkelrot", 0x000080}, {"Grün", 0x008000},
      {"Oliv", 0x008080},       {"Marineblau", 0x800000}, {"Violett", 0x800080},
      {"Blaugrün", 0x808000},   {"Grau", 0x808080},      {"Silber", 0xC0C0C0},
      {"Rot", 0x0000FF},        {"Hellgrün", 0x00FF00},  {"Gelb", 0x00FFFF},
      {"Blau", 0xFF0000},       {"Fuchsia", 0xFF00FF},   {"Aqua", 0xFFFF00},
      {"Weiß", 0xFFFFFF},
  };
  *count = static_cast<int>(sizeof(kColours) / sizeof(kColours[0]));
  return kColours;
}

VFontDialog::VFontDialog(const FontSpec& font, const FontDialogOptions& options, QWidget* parent)
    : QDialog(parent), initial_(font) {
  setWindowTitle(options.Title);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  layout->addLayout(form);

  face_ = new QFontComboBox(this);
  if (options.FixedPitchOnly) face_->setFontFilters(QFontComboBox::MonospacedFonts);
  // Selects the family really shown, since a missing face such as "Terminal" may not be in the
  // list. Chosen relies on this same resolution to tell whether the user picked another face.
  face_->setCurrentFont(QFont(ResolveFontFamily(font.Name)));
  form->addRow("Schrift&art:", face_);

  size_ = new QSpinBox(this);
  size_->setRange(1, 500);
  // The box holds 1 to 500, so a stored 0 opens as 9 and a stored 600 as 500. Chosen returns the
  // box's value even when the user leaves it alone.
  size_->setValue(font.Size <= 0 ? 9 : std::min(font.Size, 500));
  form->addRow("&Größe:", size_);

  // Without effects these three controls stay null, and Chosen keeps the stored colour, underline
  // and strike-out.
  if (options.Effects) {
    colour_ = new QComboBox(this);
    int count = 0;
    const NamedColour* colours = FontDialogColours(&count);
    int current = -1;
    for (int i = 0; i < count; ++i) {
      QPixmap swatch(16, 12);
      swatch.fill(ColorFromValue(colours[i].Value));
      colour_->addItem(QIcon(swatch), QString::fromUtf8(colours[i].Name), colours[i].Value);
      if (colours[i].Value == font.Color) current = i;
    }
    // Without this entry a stored -9, for instance, would be replaced by one of the sixteen
    // colours on OK. It is added after them, at index 16, and carries the stored number as its
    // data.
    if (current < 0) {
      // A colour outside the sixteen stays selectable as it was stored.
      QPixmap swatch(16, 12);
      swatch.fill(ColorFromValue(font.Color));
      colour_->addItem(QIcon(swatch), "Benutzerdefiniert", font.Color);
      current = colour_->count() - 1;
    }
    colour_->setCurrentIndex(current);
    form->addRow("&Farbe:", colour_);

    underline_ = new QCheckBox("&Unterstrichen", this);
    underline_->setChecked(font.Underline);
    strikeOut_ = new QCheckBox("&Durchgestrichen", this);
    strikeOut_->setChecked(font.StrikeOut);
    form->addRow("Effekte:", underline_);
    form->addRow("", strikeOut_);
  }

  preview_ = new QLabel("AaBbYyZz 0123 äöüß", this);
  preview_->setMinimumHeight(48);
  preview_->setFrameShape(QFrame::StyledPanel);
  layout->addWidget(preview_);

  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton("OK", QDialogButtonBox::AcceptRole);
  buttons->addButton("Abbrechen", QDialogButtonBox::RejectRole);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  // Connected only after the controls have their starting values and preview_ exists, because
  // UpdatePreview uses them all. The first preview is therefore drawn by the direct call at the
  // end.
  connect(face_, &QFontComboBox::currentFontChanged, this, [this] { UpdatePreview(); });
  connect(size_, &QSpinBox::valueChanged, this, [this] { UpdatePreview(); });
  // The three effect controls are created together, so testing one covers them all.
  if (colour_ != nullptr) {
    connect(colour_, &QComboBox::currentIndexChanged, this, [this] { UpdatePreview(); });
    connect(underline_, &QCheckBox::toggled, this, [this] { UpdatePreview(); });
    connect(strikeOut_, &QCheckBox::toggled, this, [this] { UpdatePreview(); });
  }
  UpdatePreview();
}

FontSpec VFontDialog::Chosen() const {
  FontSpec font = initial_;
  const QString family = face_->currentFont().family();
  // Compares with the resolved name, not the stored one: if "Terminal" is shown as a substitute
  // and left alone, the name stays "Terminal". Picking that very substitute by hand also counts as
  // no change.
  if (family.compare(ResolveFontFamily(initial_.Name), Qt::CaseInsensitive) != 0) font.Name = family;
  font.Size = size_->value();
  if (colour_ != nullptr) {
    font.Color = colour_->currentData().toInt();
    font.Underline = underline_->isChecked();
    font.StrikeOut = strikeOut_->isChecked();
  }
  return font;
}

void VFontDialog::UpdatePreview() {
  const FontSpec font = Chosen();
  preview_->setFont(ToQFont(font));
  QPalette palette = preview_->palette();
  // A QFont carries no colour, so the label gets it through its palette.
  palette.setColor(QPalette::WindowText, ColorFromValue(font.Color));
  preview_->setPalette(palette);
}

#include "gui/form_controls.h"

#include "gui/ansi_text.h"
#include "gui/form_font.h"

namespace gui {

namespace {

template <typename Widget, typename Design>
Widget* Place(Widget* widget, const Design& design, int font_pixels) {
  widget->setGeometry(design.Left, design.Top, design.Width, design.Height);
  widget->setFont(FormFont(font_pixels));
  return widget;
}

// The font standing in for the form's may be wider than the form's own: a
// caption that would be cut at the control's designed width is condensed
// just enough to show whole.
template <typename Button>
Button* FitCaption(Button* button) {
  constexpr int kNarrowest = 70;
  QFont font = button->font();
  for (int stretch = 95; button->sizeHint().width() > button->width() && stretch >= kNarrowest;
       stretch -= 5) {
    font.setStretch(stretch);
    button->setFont(font);
  }
  return button;
}

}  // namespace

QPushButton* MakeFormButton(QWidget* parent, const shell::TButton& design, int font_pixels) {
  auto* button = Place(new QPushButton(FromAnsi(design.Caption), parent), design, font_pixels);
  // Enter in a field presses nothing by itself (no default button).
  button->setAutoDefault(false);
  button->setVisible(design.Visible);
  return button;
}

QGroupBox* MakeFormGroup(QWidget* parent, const shell::TGroupBox& design, int font_pixels) {
  return Place(new QGroupBox(FromAnsi(design.Caption), parent), design, font_pixels);
}

QCheckBox* MakeFormCheckBox(QWidget* parent, const shell::TCheckBox& design, int font_pixels) {
  return FitCaption(Place(new QCheckBox(FromAnsi(design.Caption), parent), design, font_pixels));
}

QRadioButton* MakeFormRadioButton(QWidget* parent, const shell::TRadioButton& design,
                                  int font_pixels) {
  auto* radio = Place(new QRadioButton(FromAnsi(design.Caption), parent), design, font_pixels);
  radio->setAutoExclusive(false);
  return FitCaption(radio);
}

QLineEdit* MakeFormEdit(QWidget* parent, const shell::TEdit& design, int font_pixels) {
  return Place(new QLineEdit(FromAnsi(design.Text), parent), design, font_pixels);
}

}  // namespace gui

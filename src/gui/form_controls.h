// Widgets built from a form's controls: push buttons, check boxes, radio
// buttons, group boxes and edit fields at the place and size the form gives,
// in the form's font. Radio buttons are not grouped by Qt: the form decides
// which others a check clears.
#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "shell/controls.h"

namespace gui {

QPushButton* MakeFormButton(QWidget* parent, const shell::TButton& design, int font_pixels);
QGroupBox* MakeFormGroup(QWidget* parent, const shell::TGroupBox& design, int font_pixels);
QCheckBox* MakeFormCheckBox(QWidget* parent, const shell::TCheckBox& design, int font_pixels);
QRadioButton* MakeFormRadioButton(QWidget* parent, const shell::TRadioButton& design,
                                  int font_pixels);
QLineEdit* MakeFormEdit(QWidget* parent, const shell::TEdit& design, int font_pixels);

}  // namespace gui

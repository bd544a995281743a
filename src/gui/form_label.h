// A label built from a form's design: its place, size and font as the form
// gives them, centred, plain text, never wrapped.
#pragma once

#include <QLabel>

#include "shell/wait_dlg.h"

namespace gui {

QLabel* MakeFormLabel(QWidget* parent, const shell::TLabel& design);

}  // namespace gui

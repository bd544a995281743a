// The forms' font: MS Sans Serif where it is installed, else the nearest sans
// face, always at the pixel size the form gives.
#pragma once

#include <QFont>

namespace gui {

QFont FormFont(int pixels);

}  // namespace gui

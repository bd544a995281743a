// Window frames as the forms describe them: a single fixed border with the
// system menu (and perhaps the minimise button), centred on the screen.
#pragma once

#include <QWidget>

namespace gui {

enum class BorderButtons { SystemMenuOnly, SystemMenuAndMinimise };

void SetFixedSingleBorder(QWidget* window, BorderButtons buttons);
// Moves a top-level window so that its frame is centred on its screen.
void CenterOnScreen(QWidget* window);

}  // namespace gui

// Window frames as the forms describe them: a single fixed border with the
// system menu (and perhaps the minimise button), centred on the screen.
#pragma once

#include <QWidget>

namespace gui {

enum class BorderButtons { SystemMenuOnly, SystemMenuAndMinimise };

void SetFixedSingleBorder(QWidget* window, BorderButtons buttons);
// Moves a top-level window so that its frame is centred on its screen.
void CenterOnScreen(QWidget* window);

// Where a window of frame size `size` goes by the frame `anchor` of another
// window within the screen's `area`: beside it on the right, else on the
// left, top edges level, when it fits there; otherwise centred on it. The
// place is kept inside the area as far as the size allows.
QPoint PlaceBeside(const QRect& anchor, const QSize& size, const QRect& area);

// The client size a window wanting `wanted` gets so that its frame (`frame`:
// the frame's size less the client's) fits into the screen's `area`: each
// side as wanted, or as much as the area leaves.
QSize FitInto(const QSize& wanted, const QSize& frame, const QRect& area);

}  // namespace gui

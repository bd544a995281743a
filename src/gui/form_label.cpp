/*
 * Creates a label from a form's design; the plain text format keeps Qt from reading tags in a
 * caption as markup, and callers may change alignment and wrapping afterwards.
 */
#include "gui/form_label.h"

#include "gui/ansi_text.h"
#include "gui/form_font.h"

namespace gui {

QLabel* MakeFormLabel(QWidget* parent, const shell::TLabel& design) {
  auto* label = new QLabel(FromAnsi(design.Caption), parent);
  label->setGeometry(design.Left, design.Top, design.Width, design.Height);
  label->setFont(FormFont(design.FontPixels));
  label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(false);
  return label;
}

}  // namespace gui

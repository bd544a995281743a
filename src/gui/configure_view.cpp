/*
 * Builds the widgets of the path dialog and keeps them in step with the form. Reflect copies the
 * form's texts into the fields before each showing, and typing travels back at once, so the form's
 * handlers read current text. Button clicks go through Run, which closes the dialog once a handler
 * has made the form invisible.
 */
#include "gui/configure_view.h"

#include "gui/ansi_text.h"
#include "gui/form_controls.h"
#include "gui/form_font.h"
#include "gui/form_label.h"

namespace gui {

using forms::TConfigureDlg;

namespace {

QLabel* MakeLeftLabel(QWidget* parent, const shell::TLabel& design, bool wrap) {
  QLabel* label = MakeFormLabel(parent, design);
  // MakeFormLabel centres its text and turns wrapping off, so both are set again after it.
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setWordWrap(wrap);
  return label;
}

}  // namespace

ConfigureView::ConfigureView(shell::App& app, TConfigureDlg& form, QWidget* parent)
    : FormDialog(app, form, &TConfigureDlg::CancelButtonClick, &TConfigureDlg::HelpRequest,
                 parent) {
  constexpr int px = TConfigureDlg::kFontPixels;
  label1_ = MakeLeftLabel(this, form_.Label1, true);
  MakeLeftLabel(this, form_.Label2, false);
  fat_ = MakeField(form_.CacheFatPath);
  MakeLeftLabel(this, form_.Label3, false);
  run_ = MakeField(form_.NavigatorPath);
  MakeLeftLabel(this, form_.Label4, false);
  bmf_ = MakeField(form_.BookmarkPath);
  config_ = MakeFormButton(this, form_.ConfigButton, px);
  accept_ = MakeFormButton(this, form_.AcceptButton, px);
  cancel_ = MakeFormButton(this, form_.CancelButton, px);
  connect(config_, &QPushButton::clicked, this, [this] { Run(&TConfigureDlg::ConfigButtonClick); });
  connect(accept_, &QPushButton::clicked, this, [this] { Run(&TConfigureDlg::AcceptButtonClick); });
  connect(cancel_, &QPushButton::clicked, this, [this] { Run(&TConfigureDlg::CancelButtonClick); });
}

QLineEdit* ConfigureView::MakeField(shell::TEdit& field) {
  QLineEdit* edit = MakeFormEdit(this, field, TConfigureDlg::kFontPixels);
  // textEdited fires for the user's typing but not for setText, so Reflect does not write back
  // into the form. The lambda holds a reference to the form's field, which must outlive the
  // widget.
  connect(edit, &QLineEdit::textEdited, this,
          [&field](const QString& text) { field.Text = ToAnsi(text); });
  return edit;
}

void ConfigureView::Reflect() {
  fat_->setText(FromAnsi(form_.CacheFatPath.Text));
  run_->setText(FromAnsi(form_.NavigatorPath.Text));
  bmf_->setText(FromAnsi(form_.BookmarkPath.Text));
  // Each opening starts in the first field.
  fat_->setFocus();
}

}  // namespace gui

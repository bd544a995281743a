/*
 * Presents the about form as a Qt dialog, joined to it by the form's RunModal hook. The button and
 * reject both call the form's OkButtonClick before the modal loop ends, so the form hears of the
 * close either way.
 */
#include "gui/about_view.h"

#include "gui/ansi_text.h"
#include "gui/form_font.h"
#include "gui/form_label.h"
#include "gui/window_frame.h"

namespace gui {

namespace {

// The about box's texts are black, whatever the desktop's colours say.
QLabel* MakeLabel(QWidget* parent, const shell::TLabel& design) {
  QLabel* label = MakeFormLabel(parent, design);
  QPalette black = label->palette();
  black.setColor(QPalette::WindowText, Qt::black);
  label->setPalette(black);
  return label;
}

}  // namespace

AboutView::AboutView(forms::TAboutBox& form, QWidget* parent) : QDialog(parent), form_(form) {
  setWindowTitle(FromAnsi(forms::TAboutBox::kCaption));
  SetFixedSingleBorder(this, BorderButtons::SystemMenuOnly);
  setFixedSize(forms::TAboutBox::kClientWidth, forms::TAboutBox::kClientHeight);
  setFont(FormFont(10));
  product_ = MakeLabel(this, form.ProductName);
  version_ = MakeLabel(this, form.Version);
  const shell::TButton& ok = form.OkButton;
  ok_ = new QPushButton(FromAnsi(ok.Caption), this);
  ok_->setGeometry(ok.Left, ok.Top, ok.Width, ok.Height);
  ok_->setFont(FormFont(13));
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, [this] {
    form_.OkButtonClick();
    accept();
  });
  form_.RunModal = [this](forms::TAboutBox&) { RunModal(); };
}

// The hook captures this view, so it must not stay in the form after the view is gone. The form
// has to outlive the view.
AboutView::~AboutView() { form_.RunModal = nullptr; }

void AboutView::RunModal() {
  // Centred again at each opening, wherever the box was dragged before.
  CenterOnScreen(this);
  exec();
}

void AboutView::reject() {
  form_.OkButtonClick();
  QDialog::reject();
}

}  // namespace gui

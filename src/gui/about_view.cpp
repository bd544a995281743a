#include "gui/about_view.h"

#include "gui/ansi_text.h"
#include "gui/form_font.h"
#include "gui/window_frame.h"

namespace gui {

namespace {

QLabel* MakeLabel(QWidget* parent, const shell::TLabel& design) {
  auto* label = new QLabel(FromAnsi(design.Caption), parent);
  label->setGeometry(design.Left, design.Top, design.Width, design.Height);
  label->setFont(FormFont(design.FontPixels));
  label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  label->setTextFormat(Qt::PlainText);
  QPalette black = label->palette();
  black.setColor(QPalette::WindowText, Qt::black);
  label->setPalette(black);
  return label;
}

}  // namespace

AboutView::AboutView(shell::TAboutBox& form, QWidget* parent) : QDialog(parent), form_(form) {
  setWindowTitle(FromAnsi(shell::TAboutBox::kCaption));
  SetFixedSingleBorder(this, BorderButtons::SystemMenuOnly);
  setFixedSize(shell::TAboutBox::kClientWidth, shell::TAboutBox::kClientHeight);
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
  form_.RunModal = [this](shell::TAboutBox&) { RunModal(); };
}

AboutView::~AboutView() { form_.RunModal = nullptr; }

void AboutView::RunModal() {
  CenterOnScreen(this);
  exec();
}

void AboutView::reject() {
  form_.OkButtonClick();
  QDialog::reject();
}

}  // namespace gui

#include "gui/save_view.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include "gui/ansi_text.h"
#include "gui/form_font.h"
#include "gui/window_frame.h"

namespace gui {

namespace {

template <class Control>
void Place(QWidget* widget, const Control& design) {
  widget->setGeometry(design.Left, design.Top, design.Width, design.Height);
}

QLabel* MakeLabel(QWidget* parent, const shell::TLabel& design) {
  auto* label = new QLabel(FromAnsi(design.Caption), parent);
  Place(label, design);
  label->setTextFormat(Qt::PlainText);
  return label;
}

QLineEdit* MakeEdit(QWidget* parent, const shell::TEdit& design) {
  auto* edit = new QLineEdit(FromAnsi(design.Text), parent);
  Place(edit, design);
  return edit;
}

template <class Box>
Box* MakeBox(QWidget* parent, const shell::TCheckBox& design) {
  auto* box = new Box(FromAnsi(design.Caption), parent);
  Place(box, design);
  return box;
}

QPushButton* MakeButton(QWidget* parent, const shell::TButton& design) {
  auto* button = new QPushButton(FromAnsi(design.Caption), parent);
  Place(button, design);
  return button;
}

}  // namespace

SaveView::SaveView(forms::TSaveDlg& form, QWidget* parent) : QDialog(parent), form_(form) {
  setWindowTitle(FromAnsi(forms::TSaveDlg::kCaption));
  SetFixedSingleBorder(this, BorderButtons::SystemMenuOnly);
  setFixedSize(forms::TSaveDlg::kClientWidth, forms::TSaveDlg::kClientHeight);
  setFont(FormFont(forms::TSaveDlg::kFontPixels));
  MakeLabel(this, form.Label1);
  addr_ = MakeEdit(this, form.AddrLine);
  MakeLabel(this, form.Label2);
  dir_ = MakeEdit(this, form.DirLine);
  copy_ = MakeBox<QRadioButton>(this, form.CopyButton);
  move_ = MakeBox<QRadioButton>(this, form.MoveButton);
  delete_ = MakeBox<QRadioButton>(this, form.DeleteButton);
  del_exist_ = MakeBox<QCheckBox>(this, form.DelExistBox);
  follow_ = MakeBox<QCheckBox>(this, form.FollowBox);
  do_save_ = MakeButton(this, form.DoSaveButton);
  help_ = MakeButton(this, form.DoHelpSaveButton);
  cancel_ = MakeButton(this, form.SaveCancelButton);
  do_save_->setDefault(true);

  connect(addr_, &QLineEdit::textEdited, this, [this](const QString& text) {
    form_.AddrLine.Text = ToAnsi(text);
    form_.AddrLineChange();
    dir_->setText(FromAnsi(form_.DirLine.Text));
  });
  // The address line's exit: the focus moves to another control of the
  // dialog (not to a message box or another window).
  addr_->installEventFilter(this);
  connect(dir_, &QLineEdit::textEdited, this,
          [this](const QString& text) { form_.DirLine.Text = ToAnsi(text); });
  auto radio = [this](QRadioButton* button, shell::TRadioButton forms::TSaveDlg::*control) {
    connect(button, &QRadioButton::toggled, this, [this, control](bool on) {
      if (on) form_.Choose(control);
    });
  };
  radio(copy_, &forms::TSaveDlg::CopyButton);
  radio(move_, &forms::TSaveDlg::MoveButton);
  radio(delete_, &forms::TSaveDlg::DeleteButton);
  connect(del_exist_, &QCheckBox::toggled, this,
          [this](bool on) { form_.DelExistBox.Checked = on; });
  connect(follow_, &QCheckBox::toggled, this, [this](bool on) { form_.FollowBox.Checked = on; });
  connect(do_save_, &QPushButton::clicked, this, [this] {
    form_.DoSaveButtonClick();
    Refresh();
    if (!form_.Visible) accept();
  });
  connect(help_, &QPushButton::clicked, this, [this] { form_.DoHelpSaveButtonClick(); });
  connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });

  form_.RunModal = [this](forms::TSaveDlg&) {
    Refresh();
    addr_->setFocus();
    exec();
  };
  form_.Repaint = [this](forms::TSaveDlg&) {
    Refresh();
    repaint();
  };
}

SaveView::~SaveView() {
  form_.RunModal = nullptr;
  form_.Repaint = nullptr;
}

void SaveView::Refresh() {
  addr_->setText(FromAnsi(form_.AddrLine.Text));
  dir_->setText(FromAnsi(form_.DirLine.Text));
  copy_->setChecked(form_.CopyButton.Checked);
  move_->setChecked(form_.MoveButton.Checked);
  delete_->setChecked(form_.DeleteButton.Checked);
  del_exist_->setChecked(form_.DelExistBox.Checked);
  follow_->setChecked(form_.FollowBox.Checked);
}

bool SaveView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == addr_ && event->type() == QEvent::FocusOut) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
      form_.AddrLineExit();
      dir_->setText(FromAnsi(form_.DirLine.Text));
    }
  }
  return QDialog::eventFilter(watched, event);
}

void SaveView::reject() {
  form_.SaveCancelButtonClick();
  QDialog::reject();
}

void SaveView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    form_.DoHelpSaveButtonClick();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace gui

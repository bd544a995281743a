/*
 * Shows the save dialog's form and carries edits both ways. Typing and clicks are written into the
 * form first, its handlers then run, and the lines or buttons they may have changed are read back,
 * in full by Reflect. The form also calls back through its Repaint hook, which the view sets on
 * creation and clears on destruction.
 */
#include "gui/save_view.h"

#include <QFocusEvent>
#include <QLabel>

#include "gui/ansi_text.h"
#include "gui/form_controls.h"
#include "gui/form_font.h"

namespace gui {

using forms::TSaveDlg;

namespace {

// The captions of the two lines stand left-aligned above them.
QLabel* MakeCaption(QWidget* parent, const shell::TLabel& design) {
  auto* label = new QLabel(FromAnsi(design.Caption), parent);
  label->setGeometry(design.Left, design.Top, design.Width, design.Height);
  label->setFont(FormFont(design.FontPixels));
  label->setTextFormat(Qt::PlainText);
  return label;
}

}  // namespace

SaveView::SaveView(shell::App& app, TSaveDlg& form, QWidget* parent)
    : FormDialog(app, form, &TSaveDlg::SaveCancelButtonClick, &TSaveDlg::DoHelpSaveButtonClick,
                 parent, DialogPlace::PlatformDefault) {
  constexpr int px = TSaveDlg::kFontPixels;
  MakeCaption(this, form.Label1);
  addr_ = MakeFormEdit(this, form.AddrLine, px);
  MakeCaption(this, form.Label2);
  dir_ = MakeFormEdit(this, form.DirLine, px);
  copy_ = MakeFormRadioButton(this, form.CopyButton, px);
  move_ = MakeFormRadioButton(this, form.MoveButton, px);
  delete_ = MakeFormRadioButton(this, form.DeleteButton, px);
  del_exist_ = MakeFormCheckBox(this, form.DelExistBox, px);
  follow_ = MakeFormCheckBox(this, form.FollowBox, px);
  do_save_ = MakeFormButton(this, form.DoSaveButton, px);
  help_ = MakeFormButton(this, form.DoHelpSaveButton, px);
  cancel_ = MakeFormButton(this, form.SaveCancelButton, px);
  do_save_->setDefault(true);

  // textEdited fires for the user's typing but not for setText, so refreshing a line from the form
  // does not come back here. Just the directory line is rewritten, since setText on the address
  // line would move the caret to its end while the user types.
  connect(addr_, &QLineEdit::textEdited, this, [this](const QString& text) {
    form_.AddrLine.Text = ToAnsi(text);
    form_.AddrLineChange();
    dir_->setText(FromAnsi(form_.DirLine.Text));
  });
  addr_->installEventFilter(this);
  connect(dir_, &QLineEdit::textEdited, this,
          [this](const QString& text) { form_.DirLine.Text = ToAnsi(text); });
  auto radio = [this](QRadioButton* button, shell::TRadioButton TSaveDlg::*control) {
    // The form makes the choice and Reflect then shows its state on the three radio buttons.
    connect(button, &QRadioButton::clicked, this, [this, control] {
      form_.Choose(control);
      Reflect();
    });
  };
  radio(copy_, &TSaveDlg::CopyButton);
  radio(move_, &TSaveDlg::MoveButton);
  radio(delete_, &TSaveDlg::DeleteButton);
  // Unlike textEdited, toggled also fires when Reflect calls setChecked; that does no harm, as the
  // value written back is the one just read from the form.
  connect(del_exist_, &QCheckBox::toggled, this,
          [this](bool on) { form_.DelExistBox.Checked = on; });
  connect(follow_, &QCheckBox::toggled, this, [this](bool on) { form_.FollowBox.Checked = on; });
  connect(do_save_, &QPushButton::clicked, this, [this] {
    Run(&TSaveDlg::DoSaveButtonClick);
    Reflect();
  });
  connect(help_, &QPushButton::clicked, this, [this] { Run(&TSaveDlg::DoHelpSaveButtonClick); });
  connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });
  // The run after "&Do it!" is synchronous: the changed directory line shows
  // before it starts.
  form_.Repaint = [this](TSaveDlg&) {
    Reflect();
    // Paints at once; update() would wait for the event loop, which does not turn during the run.
    repaint();
  };
}

// The hook captures this view, and the form can live longer, so it must not stay set.
SaveView::~SaveView() { form_.Repaint = nullptr; }

void SaveView::Reflect() {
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
    // Not when a message box or another window takes the focus.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // Leaving the line with Tab, for example, runs AddrLineExit and shows the resulting directory;
    // switching to another window and back leaves both lines alone.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
      form_.AddrLineExit();
      dir_->setText(FromAnsi(form_.DirLine.Text));
    }
  }
  // The event is passed on even when handled above, so the line edit still gets its own focus
  // handling.
  return FormDialog::eventFilter(watched, event);
}

}  // namespace gui

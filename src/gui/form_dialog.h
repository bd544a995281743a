// The part of a dialog view that every modal form shares: it is the form's
// way of running modally (RunModal), runs the form's handlers through the
// application's error handler and closes once the form has closed; Esc and
// the close box are the form's cancel handler, F1 its help handler, and Enter
// presses the focused button (in a field it presses nothing: the forms have
// no default button). The window takes the form's caption, client size and
// font, and opens centred on the screen unless it is to open where the
// platform puts a dialog of its main window.
#pragma once

#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>

#include "gui/ansi_text.h"
#include "gui/event_boundary.h"
#include "gui/form_font.h"
#include "gui/qt_ui.h"
#include "gui/window_frame.h"
#include "shell/app.h"
#include "shell/messages.h"

namespace gui {

// Where a dialog opens each time it is shown.
enum class DialogPlace { CentredOnScreen, PlatformDefault };

template <typename Form>
class FormDialog : public QDialog {
 public:
  using Handler = void (Form::*)();

 protected:
  FormDialog(shell::App& app, Form& form, Handler cancel, Handler help, QWidget* parent,
             DialogPlace place = DialogPlace::CentredOnScreen)
      : QDialog(parent), app_(app), form_(form), cancel_(cancel), help_(help) {
    setWindowTitle(FromAnsi(Form::kCaption));
    SetFixedSingleBorder(this, BorderButtons::SystemMenuOnly);
    setFixedSize(Form::kClientWidth, Form::kClientHeight);
    setFont(FormFont(Form::kFontPixels));
    // Modal to the main window only: the help window opened from the dialog
    // is a window of its own, as a help program is, and can be read, scrolled
    // and closed while the dialog stays open.
    setWindowModality(Qt::WindowModal);
    form_.RunModal = [this, place](Form&) {
      Reflect();
      // Left alone, Qt places a dialog over its parent window.
      if (place == DialogPlace::CentredOnScreen) CenterOnScreen(this);
      exec();
      // A fatal box in the dialog's loop ends the program: on to main.
      if (auto* ui = dynamic_cast<QtUi*>(&app_.ui)) ui->ThrowIfEnding();
    };
  }
  ~FormDialog() override { form_.RunModal = nullptr; }

  // Shows the form's state in the widgets before the dialog appears.
  virtual void Reflect() = 0;

  // Runs a handler of the form; the dialog closes when the form has closed.
  void Run(Handler handler) {
    Form& form = form_;
    shell::App& app = app_;
    if (!FromEventLoop(
            [&app, &form, handler] { shell::RunCommand(app, [&] { (form.*handler)(); }); }))
      return;  // the program ends
    if (!form_.Visible) accept();
  }
  void reject() override {
    Run(cancel_);
    if (isVisible()) QDialog::reject();
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_F1) {
      Run(help_);
      return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      // A focused button without auto default leaves the key to its dialog.
      if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
        if (button->isEnabled()) button->click();
        return;
      }
    }
    QDialog::keyPressEvent(event);
  }

  shell::App& app_;
  Form& form_;

 private:
  Handler cancel_;
  Handler help_;
};

}  // namespace gui

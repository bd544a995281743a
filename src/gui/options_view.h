// The view of the options dialog (TOptionsDlg): its group boxes with one
// check box or radio button per option letter, and the four buttons. Every
// click goes to the form, which decides what else changes; Esc is "&Cancel",
// F1 is "&Help [F1]".
#pragma once

#include <QAbstractButton>
#include <QDialog>
#include <QPushButton>
#include <map>
#include <string>
#include <vector>

#include "forms/options_dlg.h"
#include "shell/app.h"

namespace gui {

class OptionsView : public QDialog {
 public:
  OptionsView(shell::App& app, forms::TOptionsDlg& form, QWidget* parent = nullptr);
  ~OptionsView() override;

  // Runs the dialog modally; installed as the form's RunModal.
  void RunModal();

  // A control by its name on the form ("HttpBox", "OptionsOkButton").
  QAbstractButton* control(const std::string& name) const;

 protected:
  void reject() override;  // Esc or the close box
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Runs a handler of the form; the dialog closes when the form has closed.
  void Run(void (forms::TOptionsDlg::*handler)());
  void Clicked(const forms::TOptionsDlg::Control& control, bool checked);
  // Shows the form's check marks.
  void Reflect();

  shell::App& app_;
  forms::TOptionsDlg& form_;
  std::vector<std::pair<const forms::TOptionsDlg::Control*, QAbstractButton*>> boxes_;
  std::map<std::string, QAbstractButton*> controls_;
};

}  // namespace gui

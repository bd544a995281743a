// The view of the options dialog (TOptionsDlg): its group boxes with one
// check box or radio button per option letter, and the four buttons. Every
// click goes to the form, which decides what else changes; Esc is "&Cancel",
// F1 is "&Help [F1]".
#pragma once

#include <QAbstractButton>
#include <QPushButton>
#include <map>
#include <string>
#include <vector>

#include "forms/options_dlg.h"
#include "gui/form_dialog.h"
#include "shell/app.h"

namespace gui {

class OptionsView : public FormDialog<forms::TOptionsDlg> {
 public:
  OptionsView(shell::App& app, forms::TOptionsDlg& form, QWidget* parent = nullptr);

  // A control by its name on the form ("HttpBox", "OptionsOkButton").
  QAbstractButton* control(const std::string& name) const;

 private:
  void Clicked(const forms::TOptionsDlg::Control& control, bool checked);
  // Shows the form's check marks.
  void Reflect() override;

  std::vector<std::pair<const forms::TOptionsDlg::Control*, QAbstractButton*>> boxes_;
  std::map<std::string, QAbstractButton*> controls_;
};

}  // namespace gui

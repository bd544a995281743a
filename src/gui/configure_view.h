// The view of the configure dialog (TConfigureDlg): the text above, the three
// labelled path fields and the three buttons. Typing goes to the form's
// fields; Esc is "&Cancel", F1 shows the dialog's help topic.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <string>

#include "forms/configure_dlg.h"
#include "gui/form_dialog.h"
#include "shell/app.h"

namespace gui {

class ConfigureView : public FormDialog<forms::TConfigureDlg> {
 public:
  ConfigureView(shell::App& app, forms::TConfigureDlg& form, QWidget* parent = nullptr);

  QLabel* label1() const { return label1_; }
  QLineEdit* navigatorPath() const { return run_; }
  QLineEdit* bookmarkPath() const { return bmf_; }
  QPushButton* configButton() const { return config_; }
  QPushButton* acceptButton() const { return accept_; }
  QPushButton* cancelButton() const { return cancel_; }

 private:
  // The fields show what FormActivate put into the form.
  void Reflect() override;
  QLineEdit* MakeField(shell::TEdit& field);

  QLabel* label1_;
  QLineEdit* fat_;
  QLineEdit* run_;
  QLineEdit* bmf_;
  QPushButton* config_;
  QPushButton* accept_;
  QPushButton* cancel_;
};

}  // namespace gui

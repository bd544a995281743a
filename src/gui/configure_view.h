// The view of the configure dialog (TConfigureDlg): the text above, the three
// labelled path fields and the three buttons. Typing goes to the form's
// fields; Esc is "&Cancel", F1 shows the dialog's help topic.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <string>

#include "forms/configure_dlg.h"
#include "shell/app.h"

namespace gui {

class ConfigureView : public QDialog {
 public:
  ConfigureView(shell::App& app, forms::TConfigureDlg& form, QWidget* parent = nullptr);
  ~ConfigureView() override;

  // Runs the dialog modally; installed as the form's RunModal.
  void RunModal();

  QLabel* label1() const { return label1_; }
  QLineEdit* cacheFatPath() const { return fat_; }
  QLineEdit* navigatorPath() const { return run_; }
  QLineEdit* bookmarkPath() const { return bmf_; }
  QPushButton* configButton() const { return config_; }
  QPushButton* acceptButton() const { return accept_; }
  QPushButton* cancelButton() const { return cancel_; }

 protected:
  void reject() override;  // Esc or the close box
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Run(void (forms::TConfigureDlg::*handler)());
  QLineEdit* MakeField(shell::TEdit& field);

  shell::App& app_;
  forms::TConfigureDlg& form_;
  QLabel* label1_;
  QLineEdit* fat_;
  QLineEdit* run_;
  QLineEdit* bmf_;
  QPushButton* config_;
  QPushButton* accept_;
  QPushButton* cancel_;
};

}  // namespace gui

// The view of the save dialog (TSaveDlg): the address and directory lines,
// the three radio buttons, the two check boxes and the three buttons, placed
// as the form gives them. Every change goes to the form's state and handlers;
// the view shows what the form holds. Esc is "&Cancel", F1 "&Help [F1]".
#pragma once

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "forms/save_dlg.h"
#include "gui/form_dialog.h"
#include "shell/app.h"

namespace gui {

class SaveView : public FormDialog<forms::TSaveDlg> {
 public:
  SaveView(shell::App& app, forms::TSaveDlg& form, QWidget* parent = nullptr);
  ~SaveView() override;

  QLineEdit* addrLine() const { return addr_; }
  QLineEdit* dirLine() const { return dir_; }
  QRadioButton* copyButton() const { return copy_; }
  QRadioButton* moveButton() const { return move_; }
  QRadioButton* deleteButton() const { return delete_; }
  QCheckBox* delExistBox() const { return del_exist_; }
  QCheckBox* followBox() const { return follow_; }
  QPushButton* doSaveButton() const { return do_save_; }
  QPushButton* cancelButton() const { return cancel_; }

 protected:
  // The address line's exit (the focus moves to another control).
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Shows what the form holds.
  void Reflect() override;

  QLineEdit* addr_;
  QLineEdit* dir_;
  QRadioButton* copy_;
  QRadioButton* move_;
  QRadioButton* delete_;
  QCheckBox* del_exist_;
  QCheckBox* follow_;
  QPushButton* do_save_;
  QPushButton* help_;
  QPushButton* cancel_;
};

}  // namespace gui

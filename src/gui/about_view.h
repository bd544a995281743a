// The view of the about box (TAboutBox): its two lines and the "&Ok" button,
// which also answers Escape.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include "forms/about_box.h"

namespace gui {

class AboutView : public QDialog {
 public:
  AboutView(forms::TAboutBox& form, QWidget* parent = nullptr);
  ~AboutView() override;

  // Runs the box modally; installed as the form's RunModal.
  void RunModal();

  QLabel* productName() const { return product_; }
  QLabel* version() const { return version_; }
  QPushButton* okButton() const { return ok_; }

 protected:
  void reject() override;  // Escape or the close box

 private:
  forms::TAboutBox& form_;
  QLabel* product_;
  QLabel* version_;
  QPushButton* ok_;
};

}  // namespace gui

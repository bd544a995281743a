// What every dialog form shown modally shares: its visibility, the front
// end's way of running it, and ShowModal, which makes it visible, runs its
// FormActivate and returns once a handler has closed it (Visible false).
#pragma once

#include <functional>

namespace forms {

template <typename Form>
class TModalForm {
 public:
  bool Visible = false;

  // How the front end runs the dialog modally: called by ShowModal once the
  // dialog is visible and active, returns when it has closed. Without one,
  // ShowModal returns at once.
  std::function<void(Form&)> RunModal;

  // Shows the dialog (FormActivate runs) and returns when it is closed.
  void ShowModal() {
    Form& form = static_cast<Form&>(*this);
    Visible = true;
    form.FormActivate();
    if (RunModal) RunModal(form);
    Visible = false;
  }
};

}  // namespace forms

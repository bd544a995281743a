/*
 * Holds Visible true while the front end's RunModal runs; the button only clears the flag, which
 * the callback has to notice.
 */
#include "forms/about_box.h"

namespace forms {

void TAboutBox::ShowModal() {
  Visible = true;
  if (RunModal) RunModal(*this);
  Visible = false;
}

void TAboutBox::OkButtonClick() { Visible = false; }

std::string TAboutBox::Text() const { return ProductName.Caption + "\n" + Version.Caption; }

}  // namespace forms

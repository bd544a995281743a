/*
 * Option letters travel between app_.settings and the check marks through one table, so a new
 * option needs its control and a row here. FormActivate reads the letters into the controls, "&Ok"
 * writes them back, and "&Save" does the same and then stores the settings. Until one of these
 * runs, clicks live only in the controls.
 */
#include "forms/options_dlg.h"

#include "shell/settings.h"
#include "win/stores/help.h"

namespace forms {

namespace {

using D = TOptionsDlg;

// Set numbers start at 1 because SetChecked takes 0 for a plain check box.
constexpr int kSortSet = 1;
constexpr int kPageStyleSet = 2;

// The letters a save request adds for one run; they are never stored.
constexpr const char* kSaveLetters = "lmjro";

// The order of rows matters within a radio set, since FormActivate lets a later row win over an
// earlier one.
constexpr D::Control kControls[] = {
    {"HttpBox", &D::HttpBox, 'h', 0, &D::GroupBox1},
    {"ftpBox", &D::ftpBox, 'f', 0, &D::GroupBox1},
    {"GopherBox", &D::GopherBox, 'g', 0, &D::GroupBox1},
    {"ListPicturesBox", &D::ListPicturesBox, 'p', 0, &D::GroupBox1},
    {"ExactIndexBox", &D::ExactIndexBox, 'e', 0, &D::GroupBox1},
    {"RecordsReportBox", &D::RecordsReportBox, 'v', 0, &D::GroupBox1},
    {"ShowTitlesBox", &D::ShowTitlesBox, 't', 0, &D::GroupBox2},
    {"ShowAdressBox", &D::ShowAdressBox, 'a', 0, &D::GroupBox2},
    {"SeparationBox", &D::SeparationBox, 's', 0, &D::GroupBox2},
    {"NewWindowBox", &D::NewWindowBox, 'w', 0, &D::GroupBox2},
    {"SortServerButton", &D::SortServerButton, 'n', kSortSet, &D::RadioGroup1},
    {"SortDateButton", &D::SortDateButton, 'd', kSortSet, &D::RadioGroup1},
    {"SortUnsortedButton", &D::SortUnsortedButton, 'u', kSortSet, &D::RadioGroup1},
    {"BackPaperButton", &D::BackPaperButton, 'b', kPageStyleSet, &D::GroupBox3},
    {"ColoredButton", &D::ColoredButton, 'c', kPageStyleSet, &D::GroupBox3},
    {"WhiteButton", &D::WhiteButton, 'i', kPageStyleSet, &D::GroupBox3},
    {"AutoCloseBox", &D::AutoCloseBox, 'z', 0, &D::GroupBox3},
    {"AutoSaveBox", &D::AutoSaveBox, 'x', 0, &D::GroupBox3},
    {"DDEBox", &D::DDEBox, 'y', 0, &D::GroupBox3},
    {"HostLinksBox", &D::HostLinksBox, 'q', 0, &D::GroupBox3},
    {"KeepLinksBox", &D::KeepLinksBox, 'k', 0, &D::GroupBox4},
};

}  // namespace

std::span<const TOptionsDlg::Control> TOptionsDlg::Controls() { return kControls; }

// The pointer returned leads into the static table, so the caller never frees it.
const TOptionsDlg::Control* TOptionsDlg::ControlOf(char letter) {
  for (const Control& c : kControls) {
    if (c.Letter == letter) return &c;
  }
  return nullptr;
}

void TOptionsDlg::SetChecked(const Control& control, bool on) {
  (this->*control.Box).Checked = on;
  // Unchecking stops here, so a radio set can end up with no button checked.
  if (!on || control.RadioSet == 0) return;
  for (const Control& other : kControls) {
    if (other.RadioSet == control.RadioSet && other.Box != control.Box) {
      (this->*other.Box).Checked = false;
    }
  }
}

void TOptionsDlg::FormActivate() {
  // If the string holds both n and d, SortServerButton is checked first, then SortDateButton
  // checks itself and clears it. With none of n, d and u, all three stay unchecked.
  for (const Control& c : kControls) SetChecked(c, shell::HasLetter(app_.settings, c.Letter));
  // Every occurrence goes: a string edited by hand to hold "ll" must not keep
  // one "l" and turn every later scan into a save request.
  for (const char* l = kSaveLetters; *l != '\0'; ++l) {
    while (shell::HasLetter(app_.settings, *l)) shell::SetLetter(app_.settings, false, *l);
  }
}

// Only letters that have a row are written. An unchecked control passes false, which takes its
// letter out.
void TOptionsDlg::OptionsOkButtonClick() {
  for (const Control& c : kControls) shell::SetLetter(app_.settings, Checked(c), c.Letter);
  Visible = false;
}

// "&Ok" must come first: it puts the check marks into app_.settings, which is what gets stored.
void TOptionsDlg::OptionsSaveButtonClick() {
  OptionsOkButtonClick();
  shell::SaveSettings(app_, app_.settings);
}

// The settings keep their option letters, but the save letters that FormActivate removed do not
// come back.
void TOptionsDlg::OptionsCancelButtonClick() { Visible = false; }

void TOptionsDlg::HelpButtonClick() {
  if (app_.help != nullptr) app_.help->HelpContext(kHelpContext);
}

}  // namespace forms

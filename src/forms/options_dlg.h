// The options dialog (form "OptionsDlg", unit OptionsU): one check box or
// radio button per option letter of OptionString, and the buttons "&Ok",
// "&Save", "&Help [F1]" and "&Cancel". It knows nothing of what the letters
// do; it shows the string with HasLetter and changes it with SetLetter.
#pragma once

#include <span>

#include "forms/modal_form.h"
#include "shell/app.h"
#include "shell/controls.h"

namespace forms {

class TOptionsDlg : public TModalForm<TOptionsDlg> {
 public:
  explicit TOptionsDlg(shell::App& app) : app_(app) {}

  static constexpr const char* kCaption = "Set options";
  static constexpr int kClientWidth = 472;
  static constexpr int kClientHeight = 316;
  static constexpr int kHelpContext = 38;
  static constexpr int kFontPixels = 11;

  shell::TGroupBox GroupBox1{8, 8, 148, 142, "Filter cache"};
  shell::TCheckBox HttpBox{10, 18, 132, 17, "http (WWW)"};
  shell::TCheckBox ftpBox{10, 38, 132, 17, "ftp"};
  shell::TCheckBox GopherBox{10, 58, 132, 17, "Gopher"};
  shell::TCheckBox ListPicturesBox{10, 78, 132, 17, "list pictures"};
  // Takes the cache index from an exact reading of the index file.
  shell::TCheckBox ExactIndexBox{10, 98, 132, 17, "exact index"};
  // Writes cache.csv beside CACHE.HTM: a row for every record of each scan.
  shell::TCheckBox RecordsReportBox{10, 118, 132, 17, "records report"};

  shell::TGroupBox GroupBox2{162, 8, 148, 142, "Show items in output list"};
  shell::TCheckBox ShowTitlesBox{10, 18, 132, 17, "page titles"};
  shell::TCheckBox ShowAdressBox{10, 38, 132, 17, "addresses"};
  shell::TCheckBox SeparationBox{10, 58, 132, 17, "server separation"};
  shell::TCheckBox NewWindowBox{10, 78, 132, 17, "new window"};

  // A frame with no items of its own around the three sort buttons.
  shell::TGroupBox RadioGroup1{316, 8, 148, 142, "Sort cache index list"};
  shell::TRadioButton SortServerButton{10, 18, 132, 17, "by server address"};
  shell::TRadioButton SortDateButton{10, 38, 132, 17, "by surfing date"};
  shell::TRadioButton SortUnsortedButton{10, 58, 132, 17, "unsorted"};

  shell::TGroupBox GroupBox3{8, 157, 302, 102, "General options"};
  shell::TRadioButton BackPaperButton{10, 18, 132, 17, "back paper"};
  shell::TRadioButton ColoredButton{10, 38, 132, 17, "colored"};
  shell::TRadioButton WhiteButton{10, 58, 132, 17, "white list"};
  shell::TCheckBox AutoCloseBox{160, 18, 132, 17, "auto close"};
  shell::TCheckBox AutoSaveBox{160, 38, 132, 17, "auto save"};
  shell::TCheckBox DDEBox{160, 58, 132, 17, "use DDE"};
  // The pages' file addresses as this computer's browsers open them.
  shell::TCheckBox HostLinksBox{10, 78, 282, 17, "links open on this computer"};

  shell::TGroupBox GroupBox4{316, 157, 148, 102, "Saving pages"};
  // Links of saved pages that no local copy answers point at the web.
  shell::TCheckBox KeepLinksBox{10, 18, 132, 17, "keep links working"};

  shell::TButton OptionsOkButton{8, 272, 106, 29, "&Ok"};
  shell::TButton OptionsSaveButton{124, 272, 106, 29, "&Save"};
  shell::TButton HelpButton{240, 272, 106, 29, "&Help [F1]"};
  shell::TButton OptionsCancelButton{356, 272, 106, 29, "&Cancel"};  // also Esc

  // One row per check box or radio button, in the order FormActivate and
  // "&Ok" go through them.
  struct Control {
    const char* Name;
    shell::TCheckBox TOptionsDlg::*Box;
    char Letter;
    int RadioSet;  // 0: a check box; radio buttons of one set share a number
    shell::TGroupBox TOptionsDlg::*Group;
  };
  static std::span<const Control> Controls();
  // The row of a letter; null when no control stands for it.
  static const Control* ControlOf(char letter);

  // Sets a control's check mark as a click or an assignment does: checking a
  // radio button unchecks the others of its set; unchecking touches nothing
  // else.
  void SetChecked(const Control& control, bool on);
  bool Checked(const Control& control) const { return (this->*control.Box).Checked; }

  // Events.
  void FormActivate();
  void OptionsOkButtonClick();
  void OptionsSaveButtonClick();
  void OptionsCancelButtonClick();  // also Esc
  void HelpButtonClick();           // also F1

 private:
  shell::App& app_;
};

}  // namespace forms

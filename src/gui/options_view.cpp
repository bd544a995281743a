/*
 * Builds the options dialog from the form's control table and keeps what it shows in step with the
 * form. A click on a box goes to Clicked, which stores the new state in the form and then has
 * Reflect copy the form's check marks back to the boxes, so whatever else the form changed shows
 * at once. The push buttons run their form handlers through Run instead.
 */
#include "gui/options_view.h"

#include <algorithm>

#include "gui/ansi_text.h"
#include "gui/form_controls.h"
#include "gui/form_font.h"

namespace gui {

using forms::TOptionsDlg;

OptionsView::OptionsView(shell::App& app, TOptionsDlg& form, QWidget* parent)
    : FormDialog(app, form, &TOptionsDlg::OptionsCancelButtonClick, &TOptionsDlg::HelpButtonClick,
                 parent) {
  constexpr int px = TOptionsDlg::kFontPixels;
  // Member pointers have no order: the few groups are looked up one by one.
  std::vector<std::pair<shell::TGroupBox TOptionsDlg::*, QGroupBox*>> groups;
  for (const TOptionsDlg::Control& c : TOptionsDlg::Controls()) {
    // Finds the group box already made for this control's group; the first control of a group
    // creates it.
    auto found = std::find_if(groups.begin(), groups.end(),
                              [&c](const auto& g) { return g.first == c.Group; });
    if (found == groups.end()) {
      groups.emplace_back(c.Group, MakeFormGroup(this, form_.*c.Group, px));
      // Growing the vector can move its elements, so the iterator from the search is no longer
      // valid and is taken anew.
      found = groups.end() - 1;
    }
    QGroupBox* group = found->second;
    const shell::TCheckBox& design = form_.*c.Box;
    QAbstractButton* box = c.RadioSet == 0
                               ? static_cast<QAbstractButton*>(MakeFormCheckBox(group, design, px))
                               : MakeFormRadioButton(group, design, px);
    box->setObjectName(QString::fromLatin1(c.Name));
    // The lambda holds a reference to the table entry and boxes_ its address, so the table must
    // outlive the view. The signal is clicked, which setChecked does not emit.
    connect(box, &QAbstractButton::clicked, this,
            [this, &c](bool checked) { Clicked(c, checked); });
    boxes_.emplace_back(&c, box);
    controls_[c.Name] = box;
  }
  struct ButtonRow {
    const char* name;
    shell::TButton TOptionsDlg::*design;
    void (TOptionsDlg::*handler)();
  };
  const ButtonRow buttons[] = {
      {"OptionsOkButton", &TOptionsDlg::OptionsOkButton, &TOptionsDlg::OptionsOkButtonClick},
      {"OptionsSaveButton", &TOptionsDlg::OptionsSaveButton, &TOptionsDlg::OptionsSaveButtonClick},
      {"HelpButton", &TOptionsDlg::HelpButton, &TOptionsDlg::HelpButtonClick},
      {"OptionsCancelButton", &TOptionsDlg::OptionsCancelButton,
       &TOptionsDlg::OptionsCancelButtonClick},
  };
  for (const ButtonRow& row : buttons) {
    QPushButton* button = MakeFormButton(this, form_.*row.design, px);
    button->setObjectName(QString::fromLatin1(row.name));
    // Copied by value, because the local array is gone by the time a click arrives.
    auto handler = row.handler;
    connect(button, &QPushButton::clicked, this, [this, handler] { Run(handler); });
    controls_[row.name] = button;
  }
}

QAbstractButton* OptionsView::control(const std::string& name) const {
  auto found = controls_.find(name);
  return found == controls_.end() ? nullptr : found->second;
}

void OptionsView::Clicked(const TOptionsDlg::Control& control, bool checked) {
  // A click on a radio button checks it, as on the platform, even when it was
  // checked already.
  form_.SetChecked(control, control.RadioSet != 0 || checked);
  Reflect();
}

void OptionsView::Reflect() {
  for (const auto& [control, box] : boxes_) {
    // Keeps setChecked from emitting toggled while form state is copied in; the earlier blocking
    // state is put back afterwards.
    const bool blocked = box->blockSignals(true);
    box->setChecked(form_.Checked(*control));
    box->blockSignals(blocked);
  }
}

}  // namespace gui

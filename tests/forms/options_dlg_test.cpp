// The options dialog opened from the main window's "&Set options": how the
// option string shows, what each button does to it, the two radio sets, and
// the save letters that never stay in the stored string.
#include "forms/options_dlg.h"

#include <gtest/gtest.h>

#include <functional>

#include "cacheindex/save_request.h"
#include "forms/main_win.h"
#include "support/test_world.h"
#include "win/stores/help.h"

namespace {

using forms::TOptionsDlg;

constexpr const char* kConfig = "C:\\SURFKEEP\\Surfkeep.CFG";

// A world whose main window opens the dialog and lets the test act in it.
struct OptionsWorld : testing_support::TestWorld {
  cacheindex::NoSaving saving;
  forms::TMainWin win{app, saving};

  // Opens the dialog with the option string, runs act inside it, and
  // returns once it closed.
  void Open(const std::string& options, const std::function<void(TOptionsDlg&)>& act) {
    app.settings.OptionString = options;
    app.settings.OptionsChanged = false;
    win.OptionsDlg.RunModal = [&](TOptionsDlg& dlg) {
      EXPECT_TRUE(dlg.Visible);
      act(dlg);
    };
    win.SetOptions1Click();
    EXPECT_FALSE(win.OptionsDlg.Visible);
  }
};

std::string CheckedLetters(const TOptionsDlg& dlg) {
  std::string letters;
  for (const TOptionsDlg::Control& c : TOptionsDlg::Controls()) {
    if (dlg.Checked(c)) letters += c.Letter;
  }
  return letters;
}

void Click(TOptionsDlg& dlg, char letter, bool on = true) {
  dlg.SetChecked(*TOptionsDlg::ControlOf(letter), on);
}

TEST(OptionsDlgTest, EveryLetterHasOneControlInItsGroup) {
  const std::string letters = "hfgpevtaswndubcizxyqk";
  std::string seen;
  for (const TOptionsDlg::Control& c : TOptionsDlg::Controls()) seen += c.Letter;
  EXPECT_EQ(seen, letters);
  testing_support::TestWorld w;
  TOptionsDlg dlg(w.app);
  EXPECT_EQ((dlg.*TOptionsDlg::ControlOf('e')->Group).Caption, "Filter cache");
  EXPECT_EQ((dlg.*TOptionsDlg::ControlOf('e')->Box).Caption, "exact index");
  EXPECT_EQ((dlg.*TOptionsDlg::ControlOf('v')->Group).Caption, "Filter cache");
  EXPECT_EQ((dlg.*TOptionsDlg::ControlOf('v')->Box).Caption, "records report");
  EXPECT_EQ((dlg.*TOptionsDlg::ControlOf('k')->Box).Caption, "keep links working");
  EXPECT_EQ((dlg.*TOptionsDlg::ControlOf('n')->Group).Caption, "Sort cache index list");
  EXPECT_EQ((dlg.*TOptionsDlg::ControlOf('y')->Box).Caption, "use DDE");
  EXPECT_EQ((dlg.*TOptionsDlg::ControlOf('q')->Group).Caption, "General options");
  EXPECT_EQ((dlg.*TOptionsDlg::ControlOf('q')->Box).Caption, "links open on this computer");
  for (char save_letter : std::string("lmjro"))
    EXPECT_EQ(TOptionsDlg::ControlOf(save_letter), nullptr);
}

TEST(OptionsDlgTest, DefaultStringShowsItsControlsAndOkChangesNothing) {
  OptionsWorld w;
  w.Open("hfgtasnb", [](TOptionsDlg& dlg) {
    EXPECT_EQ(CheckedLetters(dlg), "hfgtasnb");
    EXPECT_TRUE(dlg.HttpBox.Checked && dlg.SortServerButton.Checked && dlg.BackPaperButton.Checked);
    EXPECT_FALSE(dlg.ListPicturesBox.Checked || dlg.ColoredButton.Checked || dlg.DDEBox.Checked);
    dlg.OptionsOkButtonClick();
  });
  EXPECT_EQ(w.app.settings.OptionString, "hfgtasnb");
  EXPECT_FALSE(w.app.settings.OptionsChanged);
  EXPECT_FALSE(w.Exists(kConfig));
}

TEST(OptionsDlgTest, OkAppliesTheClicksInTableOrder) {
  struct Case {
    const char* before;
    std::vector<std::pair<char, bool>> clicks;
    const char* after;
  };
  const Case cases[] = {
      {"hfgtasnb", {{'p', true}}, "hfgtasnbp"},
      {"hfgtasnb", {{'c', true}}, "hfgtasnc"},  // b goes, c is appended
      {"hfgtasndb", {}, "hfgtasdb"},            // opened on d; n goes
      {"hfgtasnb", {{'n', false}}, "hfgtasb"},  // unchecking leaves the set empty
      {"hfgtasnb", {{'k', true}, {'e', true}}, "hfgtasnbek"},
      {"hfgtasnbq7", {{'h', false}}, "fgtasnbq7"},  // letters with no control stay
      {"", {{'u', true}, {'i', true}, {'z', true}}, "uiz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    OptionsWorld w;
    w.Open(c.before, [&](TOptionsDlg& dlg) {
      for (auto [letter, on] : c.clicks) Click(dlg, letter, on);
      dlg.OptionsOkButtonClick();
    });
    EXPECT_EQ(w.app.settings.OptionString, c.after);
    EXPECT_EQ(w.app.settings.OptionsChanged, std::string(c.before) != c.after);
  }
}

TEST(OptionsDlgTest, RadioSetsKeepTheLastLetterOfTheirOrderAndForgetEarlierMarks) {
  OptionsWorld w;
  w.Open("ucnbi", [](TOptionsDlg& dlg) {
    // n, d, u in that order: u is the last present; b, c, i: i.
    EXPECT_EQ(CheckedLetters(dlg), "ui");
    Click(dlg, 'd');
    Click(dlg, 'c');
    EXPECT_EQ(CheckedLetters(dlg), "dc");
    dlg.OptionsCancelButtonClick();
  });
  EXPECT_EQ(w.app.settings.OptionString, "ucnbi");
  w.Open("hd", [](TOptionsDlg& dlg) {
    EXPECT_EQ(CheckedLetters(dlg), "hd");  // nothing of the cancelled clicks
    dlg.OptionsCancelButtonClick();
  });
  w.Open("h", [](TOptionsDlg& dlg) {
    EXPECT_EQ(CheckedLetters(dlg), "h");  // no letter of a set: none checked
    dlg.OptionsCancelButtonClick();
  });
}

TEST(OptionsDlgTest, OpeningRemovesEverySaveLetterEvenWhenCancelled) {
  struct Case {
    const char* before;
    const char* after;
  };
  for (const Case c : {Case{"hfgtasnbl", "hfgtasnb"}, Case{"hllfgoo", "hfg"}, Case{"lmjroljm", ""},
                       Case{"rhfgtasnbm", "hfgtasnb"}}) {
    SCOPED_TRACE(c.before);
    OptionsWorld w;
    w.Open(c.before, [](TOptionsDlg& dlg) { dlg.OptionsCancelButtonClick(); });
    EXPECT_EQ(w.app.settings.OptionString, c.after);
    EXPECT_TRUE(w.app.settings.OptionsChanged);
  }
}

TEST(OptionsDlgTest, SaveWritesTheSettingsFileAndHelpShowsItsTopic) {
  OptionsWorld w;
  w.WriteFile("C:\\SURFKEEP\\Surfkeep.hlp", "38=options38.htm\n18=configure18.htm\n");
  w.WriteFile("C:\\SURFKEEP\\options38.htm", "<p>38</p>");
  w.WriteFile("C:\\SURFKEEP\\configure18.htm", "<p>18</p>");
  struct Viewer : win::HelpViewer {
    std::vector<std::string> shown;
    void ShowPage(const std::filesystem::path& page) override {
      shown.push_back(page.filename().string());
    }
    void CloseHelp() override {}
  } viewer;
  win::Help help(w.env, viewer);
  help.SetSearchDirs({"C:\\SURFKEEP\\"});
  help.HelpFile = "Surfkeep.hlp";
  w.app.help = &help;
  w.Open("hfgtasnb", [](TOptionsDlg& dlg) {
    dlg.HelpButtonClick();
    EXPECT_TRUE(dlg.Visible);  // help leaves the dialog open
    Click(dlg, 'y');
    dlg.OptionsSaveButtonClick();
  });
  EXPECT_EQ(viewer.shown, std::vector<std::string>{"options38.htm"});
  EXPECT_NE(w.ReadFile(kConfig).find("\r\nOPT=hfgtasnby\r\n"), std::string::npos);
  EXPECT_FALSE(w.app.settings.OptionsChanged);
  // The configure dialog's F1 shows its own topic.
  w.win.ConfigureDlg.HelpRequest();
  EXPECT_EQ(viewer.shown.back(), "configure18.htm");
}

}  // namespace

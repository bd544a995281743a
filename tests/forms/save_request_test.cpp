// The save dialog and a save request from end to end: FAT.DB scanned, the
// pages saved by the saving subsystem, the result question and SAVED.HTM.
#include <gtest/gtest.h>

#include "cacheindex/scan_command.h"
#include "forms/main_win.h"
#include "forms/save_dlg.h"
#include "saving/save_pages.h"
#include "support/navigator_world.h"

namespace {

using ScanWorld = nav_world::NavigatorWorld;

// The expected names show the mapping. Surrounding spaces are trimmed, lower-case letters become
// capitals, '.' becomes '_', ',' becomes '&', and '/', ':' and a tab become '-'. Capitals typed by
// the user also come out as '-', so "NEWS" gives "----" where "news" gives "NEWS". The part before
// ".H" is cut at 20 characters, so the long address ends in "EXAMPLE_O". An empty or blank address
// gives LOCAL.H, as "/" does.
TEST(TSaveDlgTest, ProposedDirectoryNames) {
  struct Case {
    const char* address;
    const char* dir;
  } cases[] = {
      {"/", "LOCAL.H"},
      {"", "LOCAL.H"},
      {"   ", "LOCAL.H"},
      {"abc.de/x,y", "ABC_DE-X&Y.H"},
      {"NEWS", "----.H"},
      {"  news  ", "NEWS.H"},
      {"http://www.example.org/long/path", "HTTP---WWW_EXAMPLE_O.H"},
      {"\tx", "-X.H"},  // only blanks are trimmed
  };
  for (const Case& c : cases) EXPECT_EQ(forms::TSaveDlg::ProposedDirName(c.address), c.dir);
}

// A dialog of a main window that records what the scan command is asked.
struct DialogWorld : ScanWorld {
  // Must stay declared before dlg, which refers into it; members are initialised in order of
  // declaration.
  forms::TMainWin win{app, saving};
  forms::TSaveDlg& dlg = win.SaveDlg;
  std::string letters;
  std::string local_dir;
  std::string save_address;
  DialogWorld() {
    WriteNavigator(Pages(2));
    // The real naming code runs here, so the directory that the next hook records is the one a
    // true save would use.
    saving.form_local_dir = [](const shell::Services& a, const std::string& name) {
      return ::saving::SavePages().FormLocalDir(a, name);
    };
    // Takes the place of the step that makes the local directory. It copies what the dialog put
    // into the run and then declines, so the hook itself leaves nothing on disk. An empty
    // local_dir afterwards means the request never got this far.
    saving.prepare_local_dir = [this](shell::Services&, cacheindex::ScanRun& run,
                                      const std::string& dir) {
      letters = run.Letters.Text;
      save_address = run.Save.SaveAddress;
      local_dir = dir;
      return static_cast<int>(cacheindex::kScanDeclined);
    };
  }
};

// The stored letters hfgtasnb arrive as capitals with L added. Move then adds M, Delete adds J,
// followed links add R and deleting existing files adds O, so the third case ends in LJRO. Delete
// ignores the address when it names the directory and uses DELETE.H.
TEST(TSaveDlgTest, DoItMakesTheSaveLettersAndTheRequest) {
  struct Case {
    // A pointer to member lets the table name a button before the dialog of that case exists.
    shell::TRadioButton forms::TSaveDlg::*mode;
    bool follow, del_exist;
    const char* letters;
    const char* dir;
  } cases[] = {
      {&forms::TSaveDlg::CopyButton, false, false, "HFGTASNBL", "C:\\SURFKEEP\\WWW0_EXAMPLE.H"},
      {&forms::TSaveDlg::MoveButton, true, false, "HFGTASNBLMR", "C:\\SURFKEEP\\WWW0_EXAMPLE.H"},
      {&forms::TSaveDlg::DeleteButton, true, true, "HFGTASNBLJRO", "C:\\SURFKEEP\\DELETE.H"},
  };
  for (const auto& c : cases) {
    // A new world for each case keeps recorded strings and ticked boxes from leaking into the next
    // one.
    DialogWorld w;
    // Plays the user while the dialog is open: SavePages1Click calls it where the modal loop would
    // run, so the request is complete when that click returns.
    w.dlg.RunModal = [&](forms::TSaveDlg& d) {
      EXPECT_TRUE(d.CopyButton.Checked);  // every activation chooses Copy
      // The blanks around the address are there to be trimmed; neither the request nor the
      // directory name may show them.
      d.TypeAddress(" www0.example ");
      d.Choose(c.mode);
      d.FollowBox.Checked = c.follow;
      d.DelExistBox.Checked = c.del_exist;
      d.DoSaveButtonClick();
      EXPECT_FALSE(d.Visible);
    };
    w.win.SavePages1Click();
    EXPECT_EQ(w.letters, c.letters);
    EXPECT_EQ(w.local_dir, c.dir);
    EXPECT_EQ(w.save_address, "WWW0.EXAMPLE");
    EXPECT_EQ(w.app.settings.OptionString, "hfgtasnb");  // the save letters are not stored
  }
}

// Two ways to leave the dialog without a request: a blank address, which brings up a message, and
// Cancel, which does not.
TEST(TSaveDlgTest, EmptyAddressAndCancelStartNothing) {
  DialogWorld w;
  w.dlg.RunModal = [](forms::TSaveDlg& d) {
    // Delete is chosen before the blank address is typed, so DirLine must still read DELETE.H and
    // not LOCAL.H.
    d.Choose(&forms::TSaveDlg::DeleteButton);
    d.TypeAddress("  ");
    d.DoSaveButtonClick();
  };
  w.win.SavePages1Click();
  ASSERT_EQ(w.ui.boxes.size(), 1u);
  EXPECT_EQ(w.ui.boxes[0].text, "Incomplete entry - fill the URL address field!");
  EXPECT_EQ(w.dlg.DirLine.Text, "DELETE.H");
  EXPECT_TRUE(w.local_dir.empty());
  // Escape or "&Cancel"; the lines and boxes stay for the next opening.
  w.dlg.RunModal = [](forms::TSaveDlg& d) {
    d.TypeAddress("abc");
    d.FollowBox.Checked = true;
    d.SaveCancelButtonClick();
  };
  w.win.SavePages1Click();
  EXPECT_TRUE(w.local_dir.empty());
  // ABC.H also shows that the second opening went back to Copy; with Delete still chosen the line
  // would read DELETE.H.
  EXPECT_EQ(w.dlg.DirLine.Text, "ABC.H");
  EXPECT_TRUE(w.dlg.FollowBox.Checked);
  // Still the one box of the first attempt, so Cancel added none.
  EXPECT_EQ(w.ui.boxes.size(), 1u);
}

// Two pages linking to each other and a picture, in a real FAT.DB.
navfixture::Profile LinkedSite() {
  navfixture::Profile p;
  // Adds a record and its cache file together under the same cache name, which is what ties the
  // two lists to each other.
  auto add = [&p](const std::string& url, const std::string& type, const std::string& bytes) {
    navfixture::CacheRecord r;
    r.url = url;
    // The number comes from the list size before the push, so the first record gets 1.
    r.cache_name = navfixture::CacheNameFor(static_cast<unsigned>(p.records.size() + 1), url);
    r.content_type = type;
    p.records.push_back(r);
    p.cache_files.push_back({r.cache_name, bytes});
  };
  // The two pages link to each other, so following links has to cope with a circle as well as with
  // a picture.
  add("http://s.org/doc/index.html", "text/html",
      navfixture::HtmlPage("Start", "<A HREF=\"next.html\">next</A> <IMG SRC=\"logo.gif\">"));
  add("http://s.org/doc/next.html", "text/html",
      navfixture::HtmlPage("Next", "<A HREF=\"index.html\">back</A>"));
  add("http://s.org/doc/logo.gif", "image/gif", navfixture::TinyGif());
  return p;
}

TEST(SaveRequestTest, CopyWithFollowedLinksThenMove) {
  ScanWorld w;
  saving::SavePages pages;
  forms::TMainWin win(w.app, pages);
  w.WriteNavigator(LinkedSite());
  w.ui.answers = {shell::IdNo};  // the result question: the address to the clipboard
  win.SaveDlg.RunModal = [](forms::TSaveDlg& d) {
    d.TypeAddress("index.html");
    d.FollowBox.Checked = true;
    d.DoSaveButtonClick();
  };
  // Cleared first, so that finding it true later proves this run set it.
  win.SaveDlg.SaveDone = false;
  win.SaveButtonClick();
  ASSERT_FALSE(w.ui.boxes.empty());
  // The address names one page; following its links brings in next.html and logo.gif, which makes
  // the three files.
  EXPECT_EQ(w.ui.boxes.back().text,
            "3 files transfered.\r\n\r\nIndex of saved pages is :\r\n"
            "C:\\SURFKEEP\\INDEX_HTML.H\\_INDEX0a.HTM\r\n\r\nSend the index to Navigator now ? "
            "\r\n(Click No to Copy address to clipboard!)");
  EXPECT_TRUE(win.SaveDlg.SaveDone);
  // The clipboard gets the URL form of the path: the drive colon becomes '|' and backslashes
  // become slashes.
  EXPECT_EQ(w.clipboard.GetText(), "file:///C|/SURFKEEP/INDEX_HTML.H/_INDEX0a.HTM");
  const std::string dir = "C:\\SURFKEEP\\INDEX_HTML.H\\";
  // The link now points to the saved file's name, and its text has gained an asterisk.
  EXPECT_NE(w.ReadFile(dir + "index0.htm").find("<A HREF=\"next.htm\">*next</A>"),
            std::string::npos);
  EXPECT_NE(w.ReadFile(dir + "index0.htm").find("<IMG SRC=\"logo.gif\">"), std::string::npos);
  EXPECT_EQ(w.ReadFile(dir + "logo.gif"), navfixture::TinyGif());
  const std::string saved = w.ReadFile("C:\\SURFKEEP\\SAVED.HTM");
  EXPECT_NE(saved.find("<p>INDEX_HTML.H\r\n<LI><A HREF=\"INDEX_HTML.H/_INDEX0a.HTM\"> <b>* Save: "
                       "INDEX.HTML *</b></A>"),
            std::string::npos)
      << saved;
  // Every cache file is still there after a copy; a move of "/" empties the
  // cache (after the existing files question: delete them).
  for (const auto& f : LinkedSite().cache_files) {
    EXPECT_TRUE(w.Exists(std::string("C:\\NETSCAPE\\CACHE\\") + f.name));
  }
  // Emptied so that the search at the end sees the boxes of the move and none from the copy.
  w.ui.boxes.clear();
  w.ui.answers = {shell::IdYes, shell::IdCancel};
  win.SaveDlg.RunModal = [](forms::TSaveDlg& d) {
    d.TypeAddress("/");
    d.Choose(&forms::TSaveDlg::MoveButton);
    d.DoSaveButtonClick();
  };
  win.SavePages1Click();
  // LinkedSite builds the same names on each call, so a new copy can stand for the profile written
  // above.
  for (const auto& f : LinkedSite().cache_files) {
    EXPECT_FALSE(w.Exists(std::string("C:\\NETSCAPE\\CACHE\\") + f.name)) << f.name;
  }
  EXPECT_TRUE(w.Exists("C:\\SURFKEEP\\LOCAL.H\\next.htm"));
  bool emptied = false;
  // Looks through the whole list because the position of this box among the others does not matter
  // here.
  for (const auto& b : w.ui.boxes) emptied |= b.text.starts_with("Cache is emptied!");
  EXPECT_TRUE(emptied);
}

}  // namespace

// Local file names: the name a URL proposes, and the unique name in the
// local directory.
#include "saving/local_name.h"

#include <gtest/gtest.h>

#include "save_world.h"

namespace saving {
namespace {

// The base runs to the first dot and is cut to seven characters, and the extension is taken after
// the last dot: Report.Final.PDF gives Report.PDF. For "query?x=1" the "?" and "=" become "_", and
// the cut of "query_x_1" leaves query_x. The letters t, g and j set the extension themselves; with
// "a" the URL's own is kept, or ufo used if it has none. Only index.htm in small letters becomes
// index0.htm.
TEST(LocalFileNameTest, NamesFromUrlAndContentLetter) {
  struct Case {
    const char* url;
    const char* letter;
    const char* name;
  } cases[] = {
      {"http://s.org/", "t", "index_0.htm"},
      {"http://s.org/", "g", "index_0.gif"},
      {"http://s.org", "t", "index_0.htm"},
      {"http://s.org/dir/", "t", "index_0.htm"},
      {"http://s.org/dir/page.html", "t", "page.htm"},
      {"http://s.org/cgi-bin/query?x=1", "t", "query_x.htm"},
      {"http://s.org/Report.Final.PDF", "a", "Report.PDF"},
      {"http://s.org/download", "a", "downloa.ufo"},
      {"http://s.org/index.htm", "t", "index0.htm"},
      {"http://s.org/INDEX.HTM", "t", "INDEX.htm"},
      {"http://s.org/very_long_file_name.gif", "g", "very_lo.gif"},
      {"http://s.org/photo.jpeg", "j", "photo.jpg"},
      {"http://s.org/notes.txt", "p", "notes.txt"},
      {"http://s.org/a.tar.gz", "a", "a.gz"},
      {"http://s.org/x.", "a", "x.ufo"},
      // Every character a file name cannot hold becomes "_", the double
      // quote included; blanks and bytes above 127 stay.
      {"http://s.org/a*,b:;<", "t", "a__b___.htm"},
      {"http://s.org/=>?[\\]|\"", "t", "_______.htm"},
      {"http://s.org/a b\xE9", "t", "a b\xE9.htm"},
      // A name that would climb out of the folder cannot.
      {"http://s.org/..", "t", ".htm"},
      {"http://s.org/..\\..\\x", "a", "._x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LocalFileName(c.url, c.letter), c.name) << c.url;
  }
}

// The name is passed in and changed in place. A free name stays; a taken one gets two characters
// before the extension, the last running from b to z before the first moves on.
TEST(MakeUniqueNameTest, AlternativesInOrder) {
  saving_test::SaveWorld w;
  std::string name = "page.htm";
  MakeUniqueName(w.app, *w.run, name);
  EXPECT_EQ(name, "page.htm");
  const std::string dir = std::string(saving_test::kLocalDir) + "\\";
  w.WriteFile(dir + "PAGE.HTM", "");  // the search is case-blind
  MakeUniqueName(w.app, *w.run, name);
  EXPECT_EQ(name, "page0b.htm");
  w.WriteFile(dir + "page0b.htm", "");
  // Set back, so that the search starts from the proposed name again and has to pass page0b.htm.
  name = "page.htm";
  MakeUniqueName(w.app, *w.run, name);
  EXPECT_EQ(name, "page0c.htm");
  w.WriteFile(dir + "verylon.htm", "");
  name = "verylon.htm";
  MakeUniqueName(w.app, *w.run, name);
  // The base is cut to six characters, so that with the two added it stays within eight.
  EXPECT_EQ(name, "verylo0b.htm");
  for (char c = 'b'; c <= 'z'; ++c) w.WriteFile(dir + "_INDEX0" + c + ".HTM", "");
  // The proposed name must itself be taken, or no alternative would be tried. With 0b to 0z used
  // up, the next is 1b.
  w.WriteFile(dir + "_INDEX0a.HTM", "");
  name = "_INDEX0a.HTM";
  MakeUniqueName(w.app, *w.run, name);
  EXPECT_EQ(name, "_INDEX1b.HTM");
}

TEST(MakeUniqueNameTest, FatalBoxAfterNineHundredAlternatives) {
  saving_test::SaveWorld w;
  const std::string dir = std::string(saving_test::kLocalDir) + "\\";
  w.WriteFile(dir + "p.htm", "");
  const char* highs = "0123456789abcdefghijklmnopqrstuvwxyz";
  // 36 first characters times 25 letters from b to z make the 900 alternatives, and all are taken
  // here.
  for (const char* h = highs; *h != 0; ++h) {
    for (char low = 'b'; low <= 'z'; ++low) w.WriteFile(dir + "p" + *h + low + ".htm", "");
  }
  std::string name = "p.htm";
  try {
    MakeUniqueName(w.app, *w.run, name);
    // Reached only if the call returns; the fatal box is expected to leave it by throwing.
    FAIL() << "no fatal box";
  } catch (const shell::ProgramEnded& e) {
    EXPECT_EQ(e.code, 1);
  }
  ASSERT_EQ(w.ui.boxes.size(), 1u);
  EXPECT_EQ(w.ui.boxes[0].text, "Duplicate file names (too many files in local directory)");
  // With one alternative free, the last one, it is found.
  std::filesystem::remove(w.Host(dir + "pzz.htm"));
  // "zz" is the last pair tried, so finding it shows that the search covers the whole range before
  // it gives up.
  name = "p.htm";
  MakeUniqueName(w.app, *w.run, name);
  EXPECT_EQ(name, "pzz.htm");
}

}  // namespace
}  // namespace saving

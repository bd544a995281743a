// The desktop clipboard is a boundary to the host: the program's DOS file URLs
// become host file URLs there, other texts pass as they are, and the program
// reads back what it put there until another program replaces it.
#include "gui/desktop_clipboard.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include "support/test_world.h"

namespace {

TEST(DesktopClipboard, DosFileUrlsBecomeHostUrlsOtherTextsStay) {
  testing_support::TestWorld w;
  w.WriteFile("C:\\Surf Keep\\Cache.htm", "x");
  const std::string drive_c = std::filesystem::canonical(w.Host("C:\\")).string();
  struct Case {
    std::string program_text;
    std::string desktop_text;
  };
  const Case cases[] = {
      // Case-blind on the host, blanks encoded, a fragment kept.
      {"file:///C|/SURF KEEP/CACHE.HTM#top", "file://" + drive_c + "/Surf%20Keep/Cache.htm#top"},
      {"file:///Q|/NO/DRIVE.HTM", "file:///Q|/NO/DRIVE.HTM"},
      {"http://host/a.htm", "http://host/a.htm"},
      {"C:\\SURFKEEP\\CACHE.HTM", "C:\\SURFKEEP\\CACHE.HTM"},
  };
  gui::DesktopClipboard clipboard(w.env);
  for (const Case& c : cases) {
    clipboard.SetText(c.program_text);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), c.desktop_text);
    EXPECT_EQ(clipboard.GetText(), c.program_text);
  }
  // Once another program put its own text there, that text is read.
  QGuiApplication::clipboard()->setText(QStringLiteral("pasted elsewhere"));
  EXPECT_EQ(clipboard.GetText(), "pasted elsewhere");
}

}  // namespace

// The addresses handed to host programs: the program's DOS file URLs become
// host file URLs, and a host file URL that arrived with raw blanks (a page
// path split into words and joined again) is made a well-formed one.
#include "win/paths/file_url.h"

#include <gtest/gtest.h>

#include "support/test_world.h"

namespace {

TEST(HostAddress, DosUrlsGoThroughTheDrivesHostUrlsAreEncodedOthersStay) {
  testing_support::TestWorld w;
  w.WriteFile("C:\\Surf Keep\\Cache.htm", "x");
  const std::string drive_c = std::filesystem::canonical(w.Host("C:\\")).string();
  struct Case {
    std::string text;
    std::string address;
  };
  const Case cases[] = {
      {"file:///C|/SURF KEEP/CACHE.HTM", "file://" + drive_c + "/Surf%20Keep/Cache.htm"},
      {"file://" + drive_c + "/Surf Keep/Cache.htm#top",
       "file://" + drive_c + "/Surf%20Keep/Cache.htm#top"},
      // Escapes and the characters a path may hold in a URL stay as they are.
      {"file:///a%20b/c,d;e=f(1)", "file:///a%20b/c,d;e=f(1)"},
      {"file:///a\"b<c>d", "file:///a%22b%3Cc%3Ed"},
      {"file:///Q|/NO/DRIVE.HTM", "file:///Q|/NO/DRIVE.HTM"},
      {"http://host/a b", "http://host/a b"},
      {"C:\\SURFKEEP\\CACHE.HTM", "C:\\SURFKEEP\\CACHE.HTM"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(win::HostAddress(w.env, c.text), c.address) << c.text;
  }
}

}  // namespace

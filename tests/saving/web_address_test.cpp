// Resolution of relative references for links that keep working.
#include "saving/web_address.h"

#include <gtest/gtest.h>

namespace saving {
namespace {

TEST(ResolveReferenceTest, StandardExamples) {
  // The normal and abnormal examples of the standard for relative references.
  const char* base = "http://a/b/c/d;p?q";
  // A relative path replaces what follows the last slash of the base path, so "g" joins /b/c/ and
  // the base query is dropped. Steps above the root are discarded: "../../../g" uses up c and b,
  // and the third ".." has no effect, giving /g.
  struct Case {
    const char* ref;
    const char* target;
  } cases[] = {
      {"g:h", "g:h"},
      {"g", "http://a/b/c/g"},
      {"./g", "http://a/b/c/g"},
      {"g/", "http://a/b/c/g/"},
      {"/g", "http://a/g"},
      {"//g", "http://g"},
      {"?y", "http://a/b/c/d;p?y"},
      {"g?y", "http://a/b/c/g?y"},
      {"#s", "http://a/b/c/d;p?q#s"},
      {"g#s", "http://a/b/c/g#s"},
      {";x", "http://a/b/c/;x"},
      {"", "http://a/b/c/d;p?q"},
      {".", "http://a/b/c/"},
      {"./", "http://a/b/c/"},
      {"..", "http://a/b/"},
      {"../", "http://a/b/"},
      {"../g", "http://a/b/g"},
      {"../..", "http://a/"},
      {"../../g", "http://a/g"},
      {"../../../g", "http://a/g"},
      {"../../../../g", "http://a/g"},
      {"/./g", "http://a/g"},
      {"/../g", "http://a/g"},
      {"g.", "http://a/b/c/g."},
      {"..g", "http://a/b/c/..g"},
      {"./../g", "http://a/b/g"},
      {"./g/.", "http://a/b/c/g/"},
      {"g/./h", "http://a/b/c/g/h"},
      {"g/../h", "http://a/b/c/h"},
      {"g;x=1/../y", "http://a/b/c/y"},
  };
  for (const Case& c : cases) EXPECT_EQ(ResolveReference(base, c.ref), c.target) << c.ref;
}

TEST(WorkingLinkTest, OnlyRelativeReferencesChange) {
  const char* page = "http://s.org/a/b/page.htm";
  // An empty result means that the link needs no change. Quotes around a link are kept around the
  // resolved address, and a scheme is recognised in capitals too.
  struct Case {
    const char* link;
    const char* web;
  } cases[] = {
      {"x.htm", "http://s.org/a/b/x.htm"},
      {"../../../x.htm", "http://s.org/x.htm"},
      {"/root.htm", "http://s.org/root.htm"},
      {"'q.htm'", "'http://s.org/a/b/q.htm'"},
      {"#frag", ""},
      {"mailto:me@s.org", ""},
      {"javascript:go()", ""},
      {"http://o.net/", ""},
      {"FTP://o.net/", ""},
  };
  // The page's folder is /a/b/, so "../../../x.htm" climbs one step more than there are folders
  // and ends at the root.
  for (const Case& c : cases) EXPECT_EQ(WorkingLink(page, c.link), c.web) << c.link;
  // A page address without a path counts as the root, so a slash is put between host and name.
  EXPECT_EQ(WorkingLink("http://s.org", "x.htm"), "http://s.org/x.htm");
}

}  // namespace
}  // namespace saving

// The link rewriting of one page, over bytes: resolving, value extraction,
// chunking, swapping and the address line.
#include "saving/link_rewrite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace saving {
namespace {

// Checks link rewriting from its parts up to whole pages, all on bytes in memory. A page is read
// in chunks, link values are cut out of each chunk and resolved against the page address, and a
// decision callback then says whether a link is kept, swapped for a local name or replaced by
// other text. The page tests drive this through Rewrite and MapDecision, which holds the known
// local files and a record of the links asked about. Expected pages also contain the address line
// that the rewriting adds.
constexpr const char* kPage = "http://s.org/a/b/page.htm";
constexpr const char* kHidden = "<!- HREF=\"http://s.org/a/b/page.htm\" original URL->";

TEST(PageAddressTest, PagePathAndServer) {
  struct Case {
    const char* url;
    const char* page_path;
    const char* server;
  } cases[] = {
      {kPage, "http://s.org/a/b", "http://s.org"},
      {"http://s.org/page.htm", "http://s.org", "http://s.org"},
      {"http://s.org/", "http://s.org", "http://s.org"},
      {"http://s.org", "http://s.org", "http://s.org"},
      {"ftp://f.net/pub/x/", "ftp://f.net/pub/x", "ftp://f.net"},
  };
  for (const Case& c : cases) {
    PageAddress a = PageAddressOf(c.url);
    EXPECT_EQ(a.page_path, c.page_path) << c.url;
    EXPECT_EQ(a.server, c.server) << c.url;
  }
}

// A plain link is joined to the page path, one with a leading slash to the server, and one with
// "://" anywhere in it stays as it is. A leading "../" takes one level off the path. From /a/b,
// "../../../x.htm" uses up b and a, and the third "../" is left in the text.
TEST(ResolveLinkTest, RowsInOrder) {
  struct Case {
    const char* page;
    const char* link;
    const char* resolved;
  } cases[] = {
      {kPage, "x.htm", "http://s.org/a/b/x.htm"},
      {kPage, "./x.htm", "http://s.org/a/b/x.htm"},
      {kPage, "../x.htm", "http://s.org/a/x.htm"},
      {kPage, "../../x.htm", "http://s.org/x.htm"},
      {kPage, "/x.htm", "http://s.org/x.htm"},
      {kPage, "http://o.net/y.htm", "http://o.net/y.htm"},
      {kPage, "see ftp://f.net/", "see ftp://f.net/"},
      {kPage, "#part", "http://s.org/a/b/#part"},
      {kPage, "mailto:me@s.org", "http://s.org/a/b/mailto:me@s.org"},
      // Never above the server.
      {"http://s.org/page.htm", "../x.htm", "http://s.org/x.htm"},
      {"http://s.org/page.htm", "../../x.htm", "http://s.org/x.htm"},
      {"http://s.org/a/page.htm", "../../x.htm", "http://s.org/x.htm"},
      // Only the first two levels go.
      {kPage, "../../../x.htm", "http://s.org/../x.htm"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ResolveLink(c.link, PageAddressOf(c.page)), c.resolved) << c.page << " " << c.link;
  }
}

// Positions count from 1: in A="x y.htm" the quote is character 3, where the search begins, and
// the value starts at 4. A quoted value runs to its closing quote and loses leading blanks; a bare
// one stops at the first blank or at the end character, which has to be present.
TEST(ExtractLinkValueTest, QuotedBareAndMissing) {
  struct Case {
    const char* text;
    long p;
    char end;
    long start;
    const char* value;
  } cases[] = {
      {"A=\"x y.htm\">", 3, '>', 4, "x y.htm"},
      {"A=\"  x.htm\">", 3, '>', 6, "x.htm"},
      {"A=x.htm width=3>", 3, '>', 3, "x.htm"},
      {"A=x.htm>", 3, '>', 3, "x.htm"},
      {"A=\"x.htm>", 3, '>', 0, ""},         // no closing quote
      {"A=x.gif", 3, ' ', 0, ""},            // no end character
      {"A='x.htm'>", 3, '>', 3, "'x.htm'"},  // single quotes stay
      {"A=\"\">", 3, '>', 0, ""},
  };
  for (const Case& c : cases) {
    LinkValue v = ExtractLinkValue(c.text, c.p, c.end);
    EXPECT_EQ(v.text, c.value) << c.text;
    // Empty text means that no value was found, and an empty pair of quotes counts as that. The
    // start has no meaning then.
    if (!v.text.empty()) {
      EXPECT_EQ(v.start, c.start) << c.text;
    }
  }
}

std::vector<std::string> Chunks(const std::string& bytes) {
  std::vector<std::string> out;
  ChunkReader r(bytes);
  // Reads before asking for the end, so even an empty page gives one chunk. The empty page further
  // down likewise comes out with one empty line.
  do out.push_back(r.Next());
  while (!r.AtEnd());
  return out;
}

TEST(ChunkReaderTest, LinesSplitsAndNormalisation) {
  EXPECT_EQ(Chunks("a\r\nb\nc"), (std::vector<std::string>{"a", "b", "c"}));
  // A lone CR is dropped without ending the line.
  EXPECT_EQ(Chunks("a\rb\r\n"), (std::vector<std::string>{"ab"}));
  // Blanks after "=" go everywhere, but a blank before it goes only after SRC and HREF: "a ="
  // keeps its own. Two blanks before "=" stay as well.
  EXPECT_EQ(Chunks("a =  b SRC =x HREF =y src  =z"),
            (std::vector<std::string>{"a =b SRC=x HREF=y src  =z"}));
  // Past 200 characters a ">" ends the chunk; 255 is the hard limit.
  std::string tags = std::string(199, 'x') + ">" + "<b>" + "rest";
  // The first ">" is character 200 and so not yet past the limit. The one that closes the b tag is
  // character 203 and ends the chunk.
  EXPECT_EQ(Chunks(tags), (std::vector<std::string>{std::string(199, 'x') + "><b>", "rest"}));
  std::string long_line(600, 'y');
  // 600 characters without a ">" split into 255, 255 and 90.
  EXPECT_EQ(Chunks(long_line),
            (std::vector<std::string>{std::string(255, 'y'), std::string(255, 'y'),
                                      std::string(90, 'y')}));
  // NUL and Ctrl-Z are bytes like any other.
  std::string binary(
      "a\0b\x1A"
      "c\r\nd",
      8);
  // The lengths are given because a plain literal would end at the NUL. The literal is split after
  // the Ctrl-Z because the hex escape would otherwise take in the "c".
  EXPECT_EQ(Chunks(binary), (std::vector<std::string>{std::string("a\0b\x1A"
                                                                  "c",
                                                                  5),
                                                      "d"}));
}

TEST(LocalNameLinkTest, BytesABrowserWouldReadOtherwiseAreEscaped) {
  struct Case {
    std::string name;
    const char* link;
  } cases[] = {
      {"page20b.htm", "page20b.htm"},
      {"x~y!$'()+@-_.gif", "x~y!$'()+@-_.gif"},
      {"a%20b.htm", "a%2520b.htm"},  // a browser would look for "a b.htm"
      {"c#d.htm", "c%23d.htm"},
      {"a&lt.htm", "a%26lt.htm"},
      {"my pa.htm", "my%20pa.htm"},
      {"caf\xE9.htm", "caf%E9.htm"},
      {std::string("n\0\x1A.ufo", 7), "n%00%1A.ufo"},
  };
  // The link may stand without quotes in the page, where a blank would cut it short, and "&" could
  // begin an entity. A percent sign is escaped too, so that the browser decodes back to the real
  // file name.
  for (const Case& c : cases) EXPECT_EQ(LocalNameLink(c.name), c.link) << c.name;
}

// A decision that swaps the resolved URLs of a map, keeps the others, and
// records every link asked about.
struct MapDecision {
  // From the resolved address, not the link as written, to the local file name.
  std::map<std::string, std::string> local;
  std::vector<std::string> asked;
  // The returned function holds a pointer to this object, so the object must outlive it and must
  // not be moved.
  LinkDecision Fn() {
    return [this](const std::string& link, const std::string& resolved) {
      asked.push_back(link + "|" + resolved);
      auto f = local.find(resolved);
      // A default LinkChange keeps the link as it is.
      if (f == local.end()) return LinkChange{};
      return LinkChange{LinkChange::kLocal, f->second};
    };
  }
};

// False asks for the hidden address line, true for a visible reload link in its place.
std::string Rewrite(const std::string& page, MapDecision& d, const char* url = kPage) {
  return RewritePageLinks(page, PageAddressOf(url), false, d.Fn());
}

TEST(RewritePageLinksTest, SwapsMarkAndPositions) {
  // A swapped HREF gets a "*" after the character that ends the value: behind the closing bracket
  // in most rows, but before "target" where a blank ends it. Images get no mark. A link with "#p"
  // resolves to an address the map lacks, so it stays.
  MapDecision d;
  d.local = {{"http://s.org/a/b/page2.htm", "page20b.htm"},
             {"http://s.org/a/b/pic.gif", "pic0b.gif"},
             {"http://s.org/x.htm", "x.htm"}};
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"<A HREF=page2.htm>Next</A>", "<A HREF=page20b.htm>*Next</A>"},
      {"<A HREF=\"page2.htm\">Next</A>", "<A HREF=\"page20b.htm\">*Next</A>"},
      {"<a href=page2.htm target=x>N</a>", "<a href=page20b.htm *target=x>N</a>"},
      {"<IMG SRC=\"pic.gif\"><IMG SRC=pic.gif>", "<IMG SRC=\"pic0b.gif\"><IMG SRC=pic0b.gif>"},
      {"<IMG SRC = \"pic.gif\">", "<IMG SRC=\"pic0b.gif\">"},
      {"<A HREF=\"../../x.htm\">X</A> <A HREF=\"page2.htm#p\">",
       "<A HREF=\"x.htm\">*X</A> <A HREF=\"page2.htm#p\">"},
      // BACKGROUND= is taken first; what stands before it stays.
      {"<A HREF=page2.htm><BODY BACKGROUND=pic.gif >",
       "<A HREF=page2.htm><BODY BACKGROUND=pic0b.gif >"},
      // Without a blank after it the bare value is not found, and the scan ends.
      {"<BODY BACKGROUND=pic.gif><IMG\tSRC=pic.gif>",
       "<BODY BACKGROUND=pic.gif><IMG\tSRC=pic.gif>"},
      // A blank further on ends the bare value there.
      {"<BODY BACKGROUND=pic.gif><IMG SRC=pic.gif>",
       "<BODY BACKGROUND=pic.gif><IMG SRC=pic0b.gif>"},
      {"a = b", "a =b"},
  };
  for (const Case& c : cases) {
    // Each input is a single line and therefore the last one, which puts the address line in front
    // of it.
    EXPECT_EQ(Rewrite(c.in, d), std::string(kHidden) + "\r\n" + c.out + "\r\n") << c.in;
  }
}

TEST(RewritePageLinksTest, AddressLinePlacementBaseHrefAndEmptyPage) {
  MapDecision d;
  // The address line goes before the closing BODY line, or before the last line where there is
  // none.
  EXPECT_EQ(Rewrite("a\r\nb\r\n</BODY>\r\n</HTML>\r\n", d),
            "a\r\nb\r\n" + std::string(kHidden) + "\r\n</BODY>\r\n</HTML>\r\n");
  EXPECT_EQ(Rewrite("a\r\nb\r\nc", d), "a\r\nb\r\n" + std::string(kHidden) + "\r\nc\r\n");
  // The whole chunk with the BASE tag is emptied, x and y included, but its line end stays.
  EXPECT_EQ(Rewrite("x<BASE HREF=\"http://s.org/\">y\r\nz", d),
            "\r\n" + std::string(kHidden) + "\r\nz\r\n");
  EXPECT_EQ(Rewrite("", d), std::string(kHidden) + "\r\n\r\n");
  EXPECT_EQ(RewritePageLinks("</html>", PageAddressOf(kPage), true, d.Fn()),
            "<p><A HREF=\"http://s.org/a/b/page.htm\"><CENTER><h5>reload</h5></CENTER></A>\r\n"
            "</html>\r\n");
}

TEST(RewritePageLinksTest, KeepsEveryByteAfterCtrlZAndNul) {
  MapDecision d;
  d.local = {{"http://s.org/a/b/pic.gif", "pic0b.gif"}};
  const std::string page("<p>\x1A\0tail<IMG SRC=pic.gif>\x1A more\r\n</BODY>", 41);
  const std::string out = Rewrite(page, d);
  // 36 is the 34 bytes up to the first line end plus the two that pic0b.gif is longer than
  // pic.gif.
  EXPECT_EQ(out, std::string("<p>\x1A\0tail<IMG SRC=pic0b.gif>\x1A more\r\n", 36) + kHidden +
                     "\r\n</BODY>\r\n");
}

TEST(RewritePageLinksTest, ReplaceKindPutsTextWithoutMark) {
  LinkDecision web = [](const std::string& link, const std::string&) {
    return LinkChange{LinkChange::kReplace, "http://w.org/" + link};
  };
  EXPECT_EQ(
      RewritePageLinks("<A HREF=a.htm>A</A><A HREF=\"b.htm\">", PageAddressOf(kPage), false, web),
      std::string(kHidden) +
          "\r\n<A HREF=http://w.org/a.htm>A</A><A HREF=\"http://w.org/b.htm\">\r\n");
}

TEST(RewritePageLinksTest, HostilePagesEndAndRewriteOnce) {
  MapDecision d;
  d.local = {{"http://s.org/a/b/x", "x.htm"}};
  // Unterminated quotes, a 10 MB line, thousands of links, links to the page
  // itself: each ends, and each link is asked about once.
  EXPECT_EQ(Rewrite("<A HREF=\"x", d), std::string(kHidden) + "\r\n<A HREF=\"x\r\n");
  std::string huge(10 * 1024 * 1024, 'z');
  // Each chunk gains a line end of two bytes. 10485760 / 255 is 41120 with 160 left over, so there
  // are 41121 chunks; the last 2 belong to the address line.
  EXPECT_EQ(Rewrite(huge, d).size(),
            huge.size() + (huge.size() / 255 + 1) * 2 + 2 + std::string(kHidden).size());
  std::string many;
  for (int i = 0; i < 5000; ++i) many += "<A HREF=x>.</A>\n";
  d.asked.clear();
  const std::string out = Rewrite(many, d);
  // A new value is not scanned again: if it were, x.htm would be asked about too and the count
  // would pass 5000.
  EXPECT_EQ(d.asked.size(), 5000u);
  EXPECT_NE(out.find("<A HREF=x.htm>*.</A>"), std::string::npos);
}

// Pages of lines of every length, CR runs, blanks around "=", links, BASE
// HREF and page ends, sized to end near block edges: read block by block
// they rewrite to the same bytes, with the same links asked about, as read
// whole; and the rewrite goes out while the page is read, never more than a
// few blocks behind.
TEST(RewritePageLinksTest, StreamedPagesRewriteAsWholeOnesWithinAFewBlocks) {
  constexpr long kBlock = ChunkReader::kBlockSize;
  const char* pieces[] = {"<A HREF=\"page2.htm\">",
                          "<IMG SRC = pic.gif>",
                          "= ",
                          "\r",
                          "\n",
                          "\r\n",
                          ">",
                          "\r\r\r\r",
                          "BACKGROUND=pic.gif ",
                          "<BASE HREF=\"x\">",
                          "</BODY>",
                          "HREF =x.htm>"};
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t below) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % below;
  };
  for (const long size :
       {0L, 1L, kBlock - 1, kBlock, kBlock + 1, 3 * kBlock - 200, 3 * kBlock + 7, 5 * kBlock}) {
    std::string page;
    while (static_cast<long>(page.size()) < size) {
      if (next(3) == 0) {
        page += pieces[next(sizeof pieces / sizeof pieces[0])];
      } else {
        page += std::string(next(next(8) == 0 ? 700 : 40), static_cast<char>('a' + next(26)));
      }
    }
    page.resize(static_cast<size_t>(size));
    MapDecision whole;
    MapDecision streamed;
    whole.local = streamed.local = {{"http://s.org/a/b/page2.htm", "page20b.htm"},
                                    {"http://s.org/a/b/pic.gif", "pic0b.gif"}};
    const std::string expected = Rewrite(page, whole);
    if (size > kBlock) {
      EXPECT_NE(expected.find("page20b.htm"), std::string::npos) << "links were swapped";
    }

    size_t read = 0;
    size_t largest_lag = 0;
    std::string out;
    ChunkReader reader([&](char* buffer, long count) {
      EXPECT_EQ(count, kBlock);
      const size_t take = std::min(page.size() - read, static_cast<size_t>(count));
      page.copy(buffer, take, read);
      read += take;
      return static_cast<long>(take);
    });
    RewritePageLinks(reader, PageAddressOf(kPage), false, streamed.Fn(),
                     [&](std::string_view bytes) {
                       out += bytes;
                       // Compared with what went out, every line end written as CR LF.
                       if (read > out.size())
                         largest_lag = std::max(largest_lag, read - out.size());
                     });
    EXPECT_EQ(out, expected) << size;
    EXPECT_EQ(streamed.asked, whole.asked) << size;
    EXPECT_EQ(read, page.size());
    EXPECT_LE(largest_lag, static_cast<size_t>(2 * kBlock)) << size;
  }
}

}  // namespace
}  // namespace saving

// The demo profile: a small Navigator user folder of a lake-side hiking club
// fan, with pages, pictures and text files this project wrote, on several
// servers and protocols, and the awkward cases a real cache holds.
#include <initializer_list>

#include "navfixture.h"
#include "pictures.h"
#include "time_bytes.h"

namespace navfixture {
namespace {

// Ends each line with CR LF, the last one included, and an empty entry gives a blank line. The
// views are only read during the call, so callers may pass temporary strings, as BookmarkFile does
// with the results of `mark`.
std::string Lines(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (auto line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

// What becomes of a document of the demo.
enum class Fate {
  kCached,       // record and cache file
  kFileMissing,  // record whose cache file is gone
};

// An aggregate filled by position, so the order of the fields matters to the braces in Documents.
// The fields with defaults come last, which lets an ordinary document stop after `hour`.
// DemoProfile turns each one into a cache record and, unless its fate says otherwise, a cache
// file.
struct Doc {
  std::string url;
  std::string type;
  std::string bytes;
  // Also sets the last-modified date, which DemoProfile derives from it.
  int day;  // of June 1998
  // In UTC; DemoProfile puts the access at a quarter past this hour.
  int hour;
  Fate fate = Fate::kCached;
  int method = kGet;
  // Copied to the record as it is. Nothing derives it from the address, so an https document has
  // to set it itself.
  bool ssl = false;
};

// `which` shifts the stripes sideways, so the values 0 to 3 used below give four different
// pictures.
std::string Picture(int which) {
  // Small pictures in a few colours: a 16x16 GIF of stripes, a JPEG row of
  // grey blocks.
  const std::vector<uint32_t> palette = {0x1E5A8C, 0x8CC8F0, 0x2E8B57, 0xF0E68C};
  std::vector<uint8_t> pixels;
  // Pixels go in row by row. Stripes are four pixels wide, and rows 11 to 15 use the colour two
  // places further on. With `which` 0, x = 5 gives colour 1 in row 0 and colour 3 in row 11. The
  // final `% 4` keeps the index inside the palette: `which` 3 at x = 15 gives 18 / 4 = 4, which
  // wraps to 0.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      pixels.push_back(static_cast<uint8_t>(((x + which) / 4 + (y > 10 ? 2 : 0)) % 4));
  return detail::EncodeGif(16, 16, palette, pixels);
}

// Rotates the same four greys: `which` 0 gives 60, 105, 150, 195 and `which` 1 gives 105, 150,
// 195, 60. Levels stay between 60 and 195, and the pattern repeats after four, so 4 would give the
// same row as 0.
std::string GreyRow(int which) {
  std::vector<int> levels;
  for (int i = 0; i < 4; ++i) levels.push_back(60 + ((i + which) * 45) % 180);
  return detail::FlatJpeg(4, levels);
}

// The order is part of the result. DemoProfile numbers the cache names in this order, so a
// document inserted in the middle renames the ones after it. The first entry is also what its
// `find` returns when no address matches.
std::vector<Doc> Documents() {
  const std::string club = "http://www.example.com/";
  const std::string guide = "http://docs.example.org/guide/";
  const std::string news = "http://news.example.net/";
  const std::string anna = "http://www.example.net/~anna/";
  std::vector<Doc> d;
  auto page = [&](std::string url, std::string title, std::string body, int day, int hour) {
    // Fate, method and SSL flag keep their defaults here. A document that needs another type, a
    // missing file or its own exact markup is pushed directly instead.
    d.push_back({std::move(url), "text/html", HtmlPage(title, body), day, hour});
  };

  // The club's server: pages linking to each other, pictures, plain text.
  page(club, "Lakeside Hiking Club",
       Lines({"<H1>Lakeside Hiking Club</H1>",
              "<P>Walks around the lake every weekend. See the <A HREF=\"trails.html\">trails</A>,",
              "the <A HREF=\"events.html\">events of June</A> and the <A "
              "HREF=\"photos.html\">photo album</A>.",
              "<P><IMG SRC=\"images/logo.gif\" ALT=\"club logo\">", "<UL>",
              "<LI><A HREF=\"notes.txt\">Notes for new walkers</A>",
              "<LI><A HREF=\"members/join.html\">Join the club</A>",
              "<LI><A HREF=\"http://docs.example.org/guide/index.html\">Field guide to lake "
              "birds</A>",
              "<LI><A HREF=\"ftp://ftp.example.org/pub/maps/\">Maps to download</A>",
              "<LI><A HREF=\"gopher://gopher.example.net/\">Ferry information (gopher)</A>",
              "<LI><A HREF=\"http://news.example.net/\">Lake Gazette</A>", "</UL>"}),
       1, 9);
  page(club + "trails.html", "Trails around the lake",
       Lines({"<H1>Trails</H1>", "<IMG SRC=\"http://www.example.com/images/map.gif\">",
              "<P><A HREF=\"trails/north-ridge.html\">North Ridge</A> (long, steep)",
              "<P><A HREF=\"trails/south-shore.html\">South Shore</A> (easy)",
              "<P><A HREF=\"/\">Back to the club page</A>"}),
       1, 10);
  // The adjacent literals join into one long title without a line break.
  page(club + "trails/north-ridge.html",
       "North Ridge Trail: a full day's walk from the boat house over the ridge to the old fire "
       "tower and back along the creek",
       Lines({"<H1>North Ridge</H1>", "<P>Start at the boat house; allow eight hours.",
              "<P><A HREF=\"../trails.html\">All trails</A>"}),
       2, 14);
  // This picture address, seen from the trails folder, and the one in the photo album resolve to
  // the same address, so a single record serves both pages.
  page(club + "trails/south-shore.html", "South Shore Walk",
       Lines({"<H1>South Shore</H1>", "<P><IMG SRC=\"../images/lake.jpg\"> Flat and shady.",
              "<P><A HREF=\"../trails.html\">All trails</A> - <A "
              "HREF=\"http://www.example.net/~anna/index.html\">Anna's photos of the shore</A>"}),
       2, 15);
  page(club + "events.html", "Events in June 1998",
       Lines({"<H1>June 1998</H1>",
              "<UL><LI>6 June: North Ridge (see <A "
              "HREF=\"trails/north-ridge.html\">trail</A>)",
              "<LI>20 June: trail cleanup, see <A "
              "HREF=\"http://news.example.net/1998/06/19.html\">the Gazette</A></UL>"}),
       3, 8);
  // Home points to index.html, whereas the club page is recorded under the bare server address, so
  // the link and the record differ as strings.
  page(club + "photos.html", "Photo album",
       Lines({"<H1>Photos</H1>", "<IMG SRC=\"images/summit.jpg\" ALT=\"summit\">",
              "<IMG SRC=\"images/lake.jpg\" ALT=\"lake\">", "<P><A HREF=\"index.html\">Home</A>"}),
       4, 19);
  // A picture carries the day and hour of a page that shows it: the logo those of the club page,
  // the map those of the trails page.
  d.push_back({club + "images/logo.gif", "image/gif", Picture(0), 1, 9});
  d.push_back({club + "images/map.gif", "image/gif", Picture(2), 1, 10});
  d.push_back({club + "images/summit.jpg", "image/jpeg", GreyRow(0), 4, 19});
  // Shown on two pages, the shore walk on 2 June and the album on 4 June; the later visit counts
  // as the last access.
  d.push_back({club + "images/lake.jpg", "image/jpeg", GreyRow(1), 4, 19});
  d.push_back({club + "notes.txt", "text/plain",
               Lines({"Notes for new walkers", "", "Bring water, a map and a rain coat.",
                      "Meet at the boat house at 9 o'clock."}),
               5, 11});
  // A page without a TITLE tag.
  page(club + "members/join.html", "",
       Lines({"<H1>Join the club</H1>", "<P>Write to the secretary; membership is free.",
              "<P><A HREF=\"../index.html\">Home</A>"}),
       5, 12);
  // The index of the cache still names this page, but its file is gone.
  d.push_back({club + "old/calendar.html", "text/html",
               HtmlPage("Calendar 1997", "<P>Last year's walks."), 6, 9, Fate::kFileMissing});

  // A field guide on a documentation server.
  page(guide + "index.html", "Field Guide to Lake Birds",
       Lines({"<H1>Field Guide</H1>", "<OL><LI><A HREF=\"chapter1.html\">Water birds</A>",
              "<LI><A HREF=\"chapter2.html\">Birds of the reeds</A></OL>",
              "<P><A HREF=\"glossary.txt\">Glossary</A> - <A HREF=\"heron.gif\">a heron</A>",
              "<P><A HREF=\"http://www.example.com/\">Lakeside Hiking Club</A>"}),
       7, 20);
  page(guide + "chapter1.html", "Chapter 1: Water birds",
       Lines({"<H1>Water birds</H1>", "<P><IMG SRC=\"heron.gif\"> The grey heron.",
              "<P><A HREF=\"chapter2.html\">Next chapter</A>"}),
       7, 20);
  // A TABLE tag before the TITLE tag: the page counts as untitled.
  d.push_back({guide + "chapter2.html", "text/html",
               Lines({"<HTML>", "<TABLE WIDTH=100%><TR><TD>Field Guide</TD></TR></TABLE>",
                      "<HEAD><TITLE>Chapter 2: Birds of the reeds</TITLE></HEAD>",
                      "<BODY><H1>Birds of the reeds</H1>",
                      "<P><A HREF=\"index.html\">Contents</A></BODY>", "</HTML>"}),
               7, 21});
  d.push_back({guide + "glossary.txt", "text/plain",
               Lines({"Glossary", "", "Heron - a tall wading bird.", "Reed - a tall grass."}), 7,
               21});
  d.push_back({guide + "heron.gif", "image/gif", Picture(1), 7, 21});
  // An address with a query and no file extension.
  page(guide + "search?q=heron", "Search results for heron",
       Lines({"<P>1. <A HREF=\"chapter1.html\">Water birds</A>"}), 8, 10);

  // A local newspaper.
  page(news, "Lake Gazette",
       Lines({"<H1>Lake Gazette</H1>",
              "<P><A HREF=\"1998/06/12.html\">Water level rises after storm</A>",
              "<P><A HREF=\"1998/06/19.html\">Trail cleanup weekend</A>",
              "<P><A HREF=\"weather.html\">Weather</A> - <A HREF=\"cafe.html\">Pier cafe</A>"}),
       12, 7);
  // Two steps up from /1998/06/ lead to the root of the news server.
  page(news + "1998/06/12.html", "Water level rises after storm",
       Lines({"<P>The lake rose by half a metre.",
              "<P><A HREF=\"../../index.html\">Front "
              "page</A>"}),
       12, 7);
  // The ampersand in the title is already written as an entity.
  page(news + "1998/06/19.html", "Trail cleanup weekend &amp; picnic",
       Lines({"<P>Volunteers meet on Saturday; see the <A "
              "HREF=\"http://www.example.com/events.html\">club's events</A>."}),
       19, 8);
  // Lower-case tags and a title split over two lines.
  d.push_back({news + "weather.html", "text/html",
               Lines({"<html><head><title>Weather", "for the weekend</title></head>",
                      "<body><p>Sunny, light wind from the west.</p></body></html>"}),
               20, 6});
  // A title with a Latin-1 letter.
  page(news + "cafe.html", "Caf\xE9 by the pier reopens", Lines({"<P>Open daily from 8 to 6."}), 20,
       7);

  // A personal page on another server.
  page(anna + "index.html", "Anna's lake photos",
       Lines({"<H1>Photos by Anna</H1>", "<P><IMG SRC=\"sunset.jpg\"> Sunset over the south shore.",
              "<P>I walk with the <A HREF=\"http://www.example.com/\">Lakeside Hiking Club</A>."}),
       14, 21);
  d.push_back({anna + "sunset.jpg", "image/jpeg", GreyRow(2), 14, 21});

  // ftp: a directory listing, a read-me without extension, a picture.
  page("ftp://ftp.example.org/pub/maps/", "Directory of /pub/maps/",
       Lines({"<H2>Directory of /pub/maps/</H2>", "<PRE>",
              "<A HREF=\"README\">README</A>          1 Kb",
              "<A HREF=\"lake-map.gif\">lake-map.gif</A>    2 Kb", "</PRE>"}),
       9, 16);
  // The address has no extension, so only the content type tells that this is text.
  d.push_back({"ftp://ftp.example.org/pub/maps/README", "text/plain",
               Lines({"Maps of the lake trails, drawn by club members.", "Free to copy."}), 9, 16});
  d.push_back({"ftp://ftp.example.org/pub/maps/lake-map.gif", "image/gif", Picture(3), 9, 16});

  // gopher: a menu (shown as HTML), a text document, a sub-menu.
  page("gopher://gopher.example.net/", "Gopher menu",
       Lines({"<UL><LI><A HREF=\"gopher://gopher.example.net/00/ferry-times.txt\">Ferry "
              "times</A>",
              "<LI><A HREF=\"gopher://gopher.example.net/11/clubs/\">Clubs</A></UL>"}),
       10, 13);
  // In a gopher address the first character after the host's slash is the item type: 0 for a text,
  // as here, and 1 for a menu, as in the clubs address below.
  d.push_back({"gopher://gopher.example.net/00/ferry-times.txt", "text/plain",
               Lines({"Ferry times, summer 1998", "", "Mon-Fri  7:00  9:00 12:00 17:00",
                      "Sat-Sun  9:00 13:00 18:00"}),
               10, 13});
  page("gopher://gopher.example.net/11/clubs/", "Clubs",
       Lines({"<UL><LI><A HREF=\"http://www.example.com/\">Lakeside Hiking Club</A></UL>"}), 10,
       14);

  // Records the byte pattern does not find: a POST answer, an SSL page and
  // an address too long for the address search.
  Doc post{"http://news.example.net/forms/subscribe.cgi", "text/html",
           HtmlPage("Thank you for subscribing", "<P>The Gazette will come by mail."), 21, 9};
  post.method = kPost;
  d.push_back(post);
  Doc secure{"https://shop.example.com/account.html", "text/html",
             HtmlPage("Your account", "<P>Orders: none."), 22, 10};
  secure.ssl = true;
  d.push_back(secure);
  // 122 characters in all, 30 of them from `guide`. Shortening the query could lose the case this
  // entry is for.
  page(guide +
           "search?q=heron+egret+bittern+grebe+coot+moorhen+kingfisher&chapter=all&"
           "format=long&sort=name",
       "Search results for seven birds", Lines({"<P>No results."}), 23, 11);
  return d;
}

std::string BookmarkFile() {
  // A bookmark line as Navigator writes it; `inner` for lines inside a folder.
  auto mark = [](std::string_view url, std::string_view title, std::string_view date,
                 bool inner = true) {
    // Eight spaces inside a folder, four at the top level, to match the indentation of the literal
    // lines below.
    std::string line = inner ? "        <DT><A HREF=\"" : "    <DT><A HREF=\"";
    line += url;
    // One date, in Unix seconds, serves for all three attributes. The club page's 896691600 is 1
    // June 1998, 09:00 UTC, the hour of its visit in Documents.
    line += "\" ADD_DATE=\"";
    line += date;
    line += "\" LAST_VISIT=\"";
    line += date;
    line += "\" LAST_MODIFIED=\"";
    line += date;
    line += "\">";
    line += title;
    line += "</A>";
    return line;
  };
  // The strings made by `mark` live until this whole expression ends, so the views handed to Lines
  // stay valid. Storing such views in a variable first would leave them dangling.
  return Lines(
      {"<!DOCTYPE NETSCAPE-Bookmark-file-1>",
       "<!-- Bookmarks of the demo profile, made by surfkeep-make-profile. -->",
       "<TITLE>Bookmarks for Lake Walker</TITLE>",
       "<H1>Bookmarks for Lake Walker</H1>",
       "",
       "<DL><p>",
       "    <DT><H3 ADD_DATE=\"896688000\">Lake club</H3>",
       "    <DL><p>",
       mark("http://www.example.com/", "Lakeside Hiking Club", "896691600"),
       mark("http://www.example.com/trails.html", "Trails around the lake", "896695200"),
       mark("http://www.example.com/images/summit.jpg", "Summit picture", "896958000"),
       mark("https://shop.example.com/account.html", "Club shop account", "898506000"),
       "    </DL><p>",
       "    <DT><H3 ADD_DATE=\"897177600\">Reference</H3>",
       "    <DD>Books and maps",
       "    <DL><p>",
       mark("http://docs.example.org/guide/index.html", "Field Guide to Lake Birds", "897249600"),
       mark("ftp://ftp.example.org/pub/maps/", "Directory of /pub/maps/", "897408000"),
       mark("gopher://gopher.example.net/", "Gopher menu", "897480000"),
       mark("file:///C|/MYDOCS/TRIP.HTM", "My trip notes", "897487200"),
       "    </DL><p>",
       "    <HR>",
       mark("http://news.example.net/", "Lake Gazette", "897634800", false),
       mark("http://www.example.net/~anna/index.html", "Anna's lake photos", "897858000", false),
       mark("http://www.example.org/not-in-cache.html", "A page never cached", "898000000", false),
       "</DL><p>"});
}

std::string PrefsJs() {
  return Lines({"// Navigator preferences of the demo profile.", "",
                "user_pref(\"browser.cache.check_doc_frequency\", 0);",
                "user_pref(\"browser.cache.disk_cache_size\", 5000);",
                "user_pref(\"browser.startup.homepage\", \"http://www.example.com/\");"});
}

}  // namespace

// Turns the documents into records and cache files first, because the leftovers are copied from
// the finished records, then adds the user's own files.
Profile DemoProfile() {
  Profile profile;
  unsigned serial = 1553700000;  // names like "M0PP...", as Navigator made them in 1998
  for (const Doc& doc : Documents()) {
    CacheRecord r;
    r.url = doc.url;
    r.content_type = doc.type;
    r.cache_name = CacheNameFor(serial, doc.url);
    // The step gives every document its own serial. After the loop the value is one step past the
    // last document, and the ghost below uses it.
    serial += 7919;
    // Falls on 20 to 29 May, before any access in June: day 14 gives 24 May, day 20 gives 20 May.
    r.last_modified = detail::AvoidNameBytes(UtcTime(1998, 5, 20 + doc.day % 10, 8));
    r.last_accessed = detail::AvoidNameBytes(UtcTime(1998, 6, doc.day, doc.hour, 15));
    // Set even when the cache file is missing; the record then states the length of bytes that are
    // not in the profile.
    r.content_length = static_cast<int32_t>(doc.bytes.size());
    r.method = doc.method;
    r.ssl = doc.ssl;
    if (doc.fate == Fate::kCached)
      profile.cache_files.push_back({r.cache_name, doc.bytes, r.last_accessed});
    // Outside the condition, so a document whose file is gone still gets its record.
    profile.records.push_back(r);
  }
  // Returns a reference into `profile.records`, good only while that vector does not grow. The
  // pushes below go to the leftovers, a different vector.
  auto find = [&](std::string_view url) -> const CacheRecord& {
    for (const auto& r : profile.records)
      if (r.url == url) return r;
    // An address that matches nothing yields the first record, the club page, so the addresses
    // passed in must match Documents exactly.
    return profile.records.front();
  };
  // Leftover copies on old pages: an exact duplicate, an older record of the
  // same cache file with a longer address, and a ghost whose file is gone.
  profile.fat_options.leftovers.push_back(find("http://www.example.com/trails.html"));
  // A copy, so the longer address leaves the live record alone while the cache name stays shared.
  CacheRecord older = find("http://www.example.com/events.html");
  older.url += "?month=june";
  profile.fat_options.leftovers.push_back(older);
  // Built from scratch and kept out of both `records` and `cache_files`, so the leftover is its
  // only trace.
  CacheRecord ghost;
  ghost.url = "http://www.example.com/old/news.html";
  ghost.cache_name = CacheNameFor(serial, ghost.url);
  ghost.last_accessed = detail::AvoidNameBytes(UtcTime(1998, 5, 2, 10));
  ghost.last_modified = ghost.last_accessed;
  ghost.content_length = 812;
  // BuildFatDb adds leftovers after the live records, in the order they were pushed here.
  profile.fat_options.leftovers.push_back(ghost);

  // A genuine hash file, as Navigator's was.
  profile.fat_options.hash_file = true;
  // Later than the last visit in Documents, on 23 June, as an index written after all of them
  // would be.
  profile.fat_mtime = UtcTime(1998, 6, 28, 18);
  profile.bookmark_file = BookmarkFile();
  profile.prefs_js = PrefsJs();
  // Tab-separated cookie fields: domain, subdomain flag, path, secure flag, expiry, name and
  // value. The expiry is the last second of 1999 in UTC.
  profile.user_files.push_back({"cookies.txt",
                                Lines({"# Cookies of the demo profile.",
                                       ".example.com\tTRUE\t/\tFALSE\t946684799\tmember\tguest"}),
                                profile.fat_mtime});
  return profile;
}

}  // namespace navfixture

namespace navfixture {

// Same documents, cache names and bookmarks as the demo profile; only the record format and the
// preferences differ. A change to DemoProfile therefore shows up here too.
Profile CommunicatorProfile() {
  Profile profile = DemoProfile();
  for (CacheRecord& r : profile.records) r.format = 5;
  // The leftovers are separate copies, so the loop above does not reach them; without this one the
  // index would mix two formats.
  for (CacheRecord& r : profile.fat_options.leftovers) r.format = 5;
  // Replaces the demo preferences entirely, so a setting added to PrefsJs has to be repeated here.
  profile.prefs_js = Lines({"// Netscape User Preferences", "",
                            "user_pref(\"browser.cache.check_doc_frequency\", 0);",
                            "user_pref(\"browser.cache.disk_cache_size\", 7680);",
                            "user_pref(\"browser.startup.homepage\", \"http://www.example.com/\");",
                            "user_pref(\"mail.identity.username\", \"Demo\");"});
  return profile;
}

}  // namespace navfixture

/*
 * Checks what a LinePass writes for given lines and how many bookmarks it counts. Every test goes
 * through RunPass, which parses the run letters, hands the lines to Take in order and returns the
 * collected text with the count. Parameter tables cover the rewriting of a listed bookmark line
 * and the filters that drop one. The single tests cover lines without a bookmark, the header and
 * rule around title and heading, and the trace marks.
 */
#include "bookmarks/line_pass.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "list_fixture.h"

namespace {

using bookmarks::LinePass;
using bookmarks::ListLetters;
using bookmarks::ParseListLetters;

// Runs lines through a pass and keeps what it wrote.
struct PassRun {
  // All pieces in the order written, including the CR LF after each line and any header or rule.
  std::string out;
  int32_t count = 0;
};

// The lines come without line ends, as the pass adds CR LF itself. A null trace gives the pass a
// Trace without a file, so tests that do not look at marks need not supply one.
PassRun RunPass(const std::string& letters, const std::vector<std::string>& lines,
                shell::Trace* trace = nullptr) {
  PassRun run;
  shell::Trace silent(nullptr);
  // The short header text makes its place in the output easy to compare. Each piece is appended at
  // once because a string_view does not own its bytes.
  LinePass pass(
      ParseListLetters(letters), "[HEADER]", [&](std::string_view piece) { run.out.append(piece); },
      trace ? *trace : silent);
  for (const std::string& line : lines) pass.Take(line);
  run.count = pass.Count();
  return run;
}

// Ends right behind the quote and ">" that close the tag, so an expected line can be written as
// kLead plus what the pass puts there. Of its two quoted values the first one is the address.
// kNavigatorLine is built from it and must stay below, since globals of one file are initialised
// in order.
const std::string kLead = "    <DT><A HREF=\"http://home.example.com/\" ADD_DATE=\"9\">";
const std::string kNavigatorLine = kLead + "Home Page</A>";

struct RewriteCase {
  const char* name;
  std::string letters;
  std::string line;
  std::string expected;  // without the final CR LF
};
// Names the case in test output instead of dumping its bytes.
void PrintTo(const RewriteCase& c, std::ostream* os) { *os << c.name; }

class BookmarkRewriteTest : public ::testing::TestWithParam<RewriteCase> {};

// A dropped line would give no output and a count of 0, so each case has to use letters that let
// its line through.
TEST_P(BookmarkRewriteTest, WritesTheLineAsExpected) {
  const RewriteCase& c = GetParam();
  PassRun run = RunPass(c.letters, {c.line});
  EXPECT_EQ(run.out, c.expected + "\r\n");
  EXPECT_EQ(run.count, 1);
}

// With T and A the bold tag opens behind the tag end, and everything from the closing anchor on is
// replaced by the address and a new closing anchor, which is why a tail is lost. T alone leaves
// the line as it is. Without T the title is deleted, and "[]" takes its place when A is absent
// too. Positions count from 1 and the text goes in at the mark plus 2, so a mark counted as 0 puts
// it at position 2, behind the first "<".
INSTANTIATE_TEST_SUITE_P(
    NavigatorLines, BookmarkRewriteTest,
    ::testing::Values(
        RewriteCase{"titles_and_addresses", "HTA", kNavigatorLine,
                    kLead + "<b>Home Page</b>  ...http://home.example.com/</A>"},
        RewriteCase{"titles_only", "HT", kNavigatorLine, kNavigatorLine},
        RewriteCase{"addresses_only", "HA", kNavigatorLine,
                    kLead + "<b></b> http://home.example.com/</A>"},
        RewriteCase{"neither", "H", kNavigatorLine, kLead + "<b>[]</b></A>"},
        // Text after the anchor is lost when addresses are shown, kept otherwise.
        RewriteCase{"tail_with_addresses", "HTA", kNavigatorLine + " tail",
                    kLead + "<b>Home Page</b>  ...http://home.example.com/</A>"},
        RewriteCase{"tail_without_addresses", "H", kNavigatorLine + " tail",
                    kLead + "<b>[]</b></A> tail"},
        // The address is the first quoted value, whatever attribute it is.
        RewriteCase{"address_not_first", "HTA",
                    "<DT><A LAST_MODIFIED=\"117\" FEEDURL=\"http://f/\">Feed</A>",
                    "<DT><A LAST_MODIFIED=\"117\" FEEDURL=\"http://f/\"><b>Feed</b>  ...117</A>"}),
    [](const auto& info) { return std::string(info.param.name); });

// Lines not in Navigator's form: the missing mark counts as position 0.
INSTANTIATE_TEST_SUITE_P(
    MissingMarks, BookmarkRewriteTest,
    ::testing::Values(
        // No "\">" (a blank before ">"): "<b>" lands at position 2.
        RewriteCase{"no_tag_end_both", "HTA", "<DT><A HREF=\"http://x/\" >T</A>",
                    "<<b>DT><A HREF=\"http://x/\" >T</b>  ...http://x/</A>"},
        // Without titles the deletion runs from position 2 up to the "</A>".
        RewriteCase{"no_tag_end_neither", "H", "<DT><A HREF=\"http://x/\" >T</A>",
                    "<<b>[]</b></A>"},
        // No upper-case "</A>": nothing of the line is copied before "</b> ".
        RewriteCase{"no_anchor_end_both", "HTA", "<dt><a href=\"http://x/\">T</a>",
                    "</b>  ...http://x/</A>"},
        RewriteCase{"no_anchor_end_titles", "HT", "<dt><a href=\"http://x/\">T</a>",
                    "<dt><a href=\"http://x/\">T</a>"},
        RewriteCase{"no_anchor_end_neither", "H", "<dt><a href=\"http://x/\">T</a>",
                    "<dt><a href=\"http://x/\"><b>[]</b>T</a>"},
        // A quote that never closes gives an empty address.
        RewriteCase{"unclosed_quote", "HTA", "<DT><A HREF=\"http://x/>T</A>",
                    "<<b>DT><A HREF=\"http://x/>T</b>  ...</A>"},
        RewriteCase{"no_quotes", "HA", "<A HREF=http://x/>T</A>", "<<b></b> </A>"},
        // Neither mark: nothing is deleted, the bracket goes in at position 2.
        RewriteCase{"no_marks_neither", "H", "<A HREF=http://x/>T", "<<b>[]</b>A HREF=http://x/>T"},
        // "</A>" before the "\">": a negative count deletes nothing.
        RewriteCase{"anchor_end_first", "H", "<A HREF=\"http://x/\"</A>\">T",
                    "<A HREF=\"http://x/\"</A>\"><b>[]</b>T"}),
    [](const auto& info) { return std::string(info.param.name); });

// Whether one line passes the protocol and picture filters. The letters leave out T, which the
// test adds itself; A must not be among them, or a kept line would be rewritten.
struct FilterCase {
  const char* name;
  std::string letters;
  std::string line;
  bool kept;
};
// Names the case in test output instead of dumping its bytes.
void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }

class BookmarkFilterTest : public ::testing::TestWithParam<FilterCase> {};

// T without A copies a kept line unchanged, so the output can be compared with the input itself. A
// dropped line must leave nothing, not even its CR LF.
TEST_P(BookmarkFilterTest, KeepsOrDropsTheLine) {
  const FilterCase& c = GetParam();
  PassRun run = RunPass(c.letters + "T", {c.line});
  EXPECT_EQ(run.count, c.kept ? 1 : 0);
  EXPECT_EQ(run.out, c.kept ? c.line + "\r\n" : "");
}

INSTANTIATE_TEST_SUITE_P(
    Filters, BookmarkFilterTest,
    ::testing::Values(
        FilterCase{"http_with_h", "H", "<A HREF=\"http://a/\">x</A>", true},
        FilterCase{"http_lower_case_mark", "H", "<a href=\"HtTp://a/\">x</A>", true},
        FilterCase{"http_without_h", "GF", "<A HREF=\"http://a/\">x</A>", false},
        FilterCase{"https_is_not_http", "HGF", "<A HREF=\"https://a/\">x</A>", false},
        FilterCase{"https_with_http_elsewhere", "H", "<A HREF=\"https://a/?u=http://b/\">x</A>",
                   true},
        FilterCase{"gopher_with_g", "G", "<A HREF=\"gopher://a/\">x</A>", true},
        FilterCase{"gopher_without_g", "HF", "<A HREF=\"gopher://a/\">x</A>", false},
        FilterCase{"ftp_with_f", "F", "<A HREF=\"ftp://a/\">x</A>", true},
        FilterCase{"ftp_without_f", "HG", "<A HREF=\"ftp://a/\">x</A>", false},
        FilterCase{"file_always", "", "<A HREF=\"file:///C|/a.htm\">x</A>", true},
        FilterCase{"no_protocol_mark", "HGF", "<A HREF=\"place:sort=8\">x</A>", false},
        FilterCase{"mailto", "HGF", "<A HREF=\"mailto:a@b\">x</A>", false},
        FilterCase{"gif_address", "H", "<A HREF=\"http://a/b.gif\">x</A>", false},
        FilterCase{"gif_with_p", "HP", "<A HREF=\"http://a/b.gif\">x</A>", true},
        FilterCase{"jpg_in_title", "H", "<A HREF=\"http://a/\">my .Jpg</A>", false},
        FilterCase{"jpg_in_title_with_p", "HP", "<A HREF=\"http://a/\">my .Jpg</A>", true},
        FilterCase{"picture_file_url", "", "<A HREF=\"file:///C|/a.GIF\">x</A>", false},
        FilterCase{"jpeg_is_no_picture_mark", "H", "<A HREF=\"http://a/b.jpeg\">x</A>", true}),
    [](const auto& info) { return std::string(info.param.name); });

// None of these lines has an anchor tag, so neither filters nor rewriting touch them, whatever
// letters are set. The quotes in the description are not taken for an address, and the empty line
// still yields its CR LF.
TEST(PlainLinesTest, CopiedUnchangedAndNotCounted) {
  const std::vector<std::string> lines = {"<!DOCTYPE NETSCAPE-Bookmark-file-1>",
                                          "<DL><p>",
                                          "    <DT><H3 ADD_DATE=\"1\">Folder</H3>",
                                          "<DD>A description with \"quotes\"",
                                          "    </DL><p>",
                                          "",
                                          "<HR>"};
  PassRun run = RunPass("HGFTA", lines);
  std::string expected;
  for (const std::string& l : lines) expected += l + "\r\n";
  EXPECT_EQ(run.out, expected);
  EXPECT_EQ(run.count, 0);
}

// The header is not limited to the first title: the lower-case second one gets it again, and its
// end tag keeps its case. The rule follows the heading line after an empty line, hence the two CR
// LF in a row.
TEST(PlainLinesTest, HeaderGoesBeforeEachTitleLineWithAStarBeforeTheTitleEnd) {
  PassRun run = RunPass("HTA", {"<TITLE>Bookmarks for Joe</TITLE>", "<H1>Bookmarks for Joe</H1>",
                                "<title>second</title>"});
  EXPECT_EQ(run.out,
            "[HEADER]<TITLE>Bookmarks for Joe * </TITLE>\r\n"
            "<H1>Bookmarks for Joe</H1>\r\n\r\n<HR size=5 width=100%>\r\n"
            "[HEADER]<title>second * </title>\r\n");
}

// Both additions apply to the same line: the header goes in front, and the empty line and rule
// come after its end.
TEST(PlainLinesTest, TitleAndHeadingOnOneLineGetHeaderAndRule) {
  PassRun run = RunPass("H", {"<TITLE>t</TITLE><h1>h</h1>"});
  EXPECT_EQ(run.out, "[HEADER]<TITLE>t * </TITLE><h1>h</h1>\r\n\r\n<HR size=5 width=100%>\r\n");
}

// Being a bookmark line takes precedence over the title mark, so there is neither header nor star,
// and the line counts as 1.
TEST(PlainLinesTest, ABookmarkLineWithATitleMarkGetsNoHeader) {
  PassRun run = RunPass("HT", {"<TITLE>x</TITLE><A HREF=\"http://a/\">x</A>"});
  EXPECT_EQ(run.out, "<TITLE>x</TITLE><A HREF=\"http://a/\">x</A>\r\n");
  EXPECT_EQ(run.count, 1);
}

// A mark needs both "!" and A among the letters. Of the four lines only the two http bookmarks are
// listed, so the dropped https line and the plain line add nothing to "##".
TEST(LinePassTraceTest, OneMarkPerListedBookmarkWithAddressesOnly) {
  bookmarks_test::CapturedTrace captured;
  shell::Trace trace(captured.file());
  const std::string http = "<A HREF=\"http://a/\">x</A>";
  const std::string https = "<A HREF=\"https://a/\">x</A>";
  PassRun with_a = RunPass("!HA", {http, https, http, "<DL>"}, &trace);
  EXPECT_EQ(with_a.count, 2);
  EXPECT_EQ(captured.Text(), "##");
  // The later passes write to the same trace, so the text staying at "##" shows that neither added
  // a mark: this one lacks A, the next lacks "!".
  PassRun without_a = RunPass("!HT", {http}, &trace);
  EXPECT_EQ(without_a.count, 1);
  PassRun no_trace_letter = RunPass("HA", {http}, &trace);
  EXPECT_EQ(captured.Text(), "##");
}

}  // namespace

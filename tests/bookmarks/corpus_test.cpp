// The list over real bookmark files written by Navigator and later browsers.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "bookmarks/bookmark_list.h"
#include "list_fixture.h"
#include "shell/strings.h"

namespace {

using bookmarks::BuildBookmarkList;
using bookmarks_test::ExpectedFooter;
using bookmarks_test::ExpectedHeader;
using bookmarks_test::ListWorld;

std::filesystem::path CorpusDir() {
  const char* source = std::getenv("SURFKEEP_SOURCE_DIR");
  if (source == nullptr) return {};
  return std::filesystem::path(source) / ".." / "shared" / "corpus" / "bookmarks";
}

std::string ReadHostFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every LF becomes CR LF (CR LF stays as it is).
std::string WithCrLf(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

std::vector<std::string> SplitCrLf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2) {
    lines.push_back(text.substr(start, at - start));
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

bool IsBookmarkLine(const std::string& line) {
  return shell::UpperAscii(line).find("<A ") != std::string::npos;
}

struct CorpusCase {
  const char* file;
  bool crlf_on_disk;
  int listed;  // bookmarks the protocol and picture filters keep (letters H, G, F)
  // Listed secure bookmarks: kept only where "http://" stands elsewhere in the line.
  int secure_listed;
};

void PrintTo(const CorpusCase& c, std::ostream* os) { *os << c.file; }

class BookmarkCorpusTest : public ::testing::TestWithParam<CorpusCase> {
 protected:
  void SetUp() override {
    path_ = CorpusDir() / GetParam().file;
    if (CorpusDir().empty() || !std::filesystem::exists(path_)) {
      GTEST_SKIP() << "corpus file not found: " << path_;
    }
    bytes_ = ReadHostFile(path_);
  }
  std::filesystem::path path_;
  std::string bytes_;
};

// With titles only, a kept bookmark line is copied unchanged, so the list is
// the file's own lines in order: the header before the title line, the rule
// after the heading, and nothing else but the dropped bookmark lines missing.
TEST_P(BookmarkCorpusTest, ListKeepsTheFileStructureInCrLfForm) {
  const CorpusCase& c = GetParam();
  const std::string file = WithCrLf(bytes_);
  ListWorld w;
  w.WriteBookmarks(file);
  ASSERT_EQ(BuildBookmarkList(w.app, bookmarks_test::ListRunOf(w.app, "hfgt")), c.listed);

  const std::string list = w.List();
  const std::string footer = ExpectedFooter(c.listed);
  ASSERT_GE(list.size(), footer.size());
  ASSERT_EQ(list.substr(list.size() - footer.size()), footer);
  const std::vector<std::string> out = SplitCrLf(list.substr(0, list.size() - footer.size()));
  const std::vector<std::string> header = SplitCrLf(ExpectedHeader());

  std::vector<std::string> in = SplitCrLf(file);
  size_t j = 0;
  int dropped = 0, bookmarks_in = 0, headers = 0;
  for (const std::string& line : in) {
    if (IsBookmarkLine(line)) ++bookmarks_in;
    std::string expected = line;
    size_t title_end = shell::UpperAscii(line).find("</TITLE>");
    if (!IsBookmarkLine(line) && title_end != std::string::npos) {
      ASSERT_LE(j + header.size(), out.size());
      ASSERT_EQ(std::vector<std::string>(out.begin() + j, out.begin() + j + header.size()), header);
      j += header.size();
      ++headers;
      expected.insert(title_end, " * ");
    }
    if (j < out.size() && out[j] == expected) {
      ++j;
      if (!IsBookmarkLine(line) && shell::UpperAscii(line).find("</H1>") != std::string::npos) {
        ASSERT_LE(j + 2, out.size());
        EXPECT_EQ(out[j], "");
        EXPECT_EQ(out[j + 1], "<HR size=5 width=100%>");
        j += 2;
      }
    } else {
      // Only a bookmark line may be missing from the list.
      ASSERT_TRUE(IsBookmarkLine(line)) << "line lost: " << line;
      ++dropped;
    }
  }
  EXPECT_EQ(j, out.size()) << "lines in the list that the file does not have";
  EXPECT_EQ(headers, 1);
  EXPECT_EQ(bookmarks_in - dropped, c.listed);
}

TEST_P(BookmarkCorpusTest, DefaultOptionsListTitlesAndAddresses) {
  const CorpusCase& c = GetParam();
  ListWorld w;
  w.WriteBookmarks(WithCrLf(bytes_));
  ASSERT_EQ(BuildBookmarkList(w.app, bookmarks_test::ListRunOf(w.app, shell::kDefaultOptions)),
            c.listed);
  const std::string list = w.List();
  // Each listed entry shows its title in bold, " ..." and its address.
  size_t entries = 0;
  for (const std::string& line : SplitCrLf(list)) {
    if (IsBookmarkLine(line) && line.find("</b>  ...") != std::string::npos) ++entries;
  }
  EXPECT_EQ(entries, static_cast<size_t>(c.listed));
  int secure = 0;
  for (size_t at = 0; (at = list.find("HREF=\"https://", at)) != std::string::npos; ++at) ++secure;
  EXPECT_EQ(secure, c.secure_listed);
}

// Most of these files end their lines with LF alone (written on Linux): as
// stored, each gives the same list as its CR LF form, with its real count.
TEST_P(BookmarkCorpusTest, FileAsStoredGivesItsRealList) {
  const CorpusCase& c = GetParam();
  ListWorld crlf;
  crlf.WriteBookmarks(WithCrLf(bytes_));
  ASSERT_EQ(
      BuildBookmarkList(crlf.app, bookmarks_test::ListRunOf(crlf.app, shell::kDefaultOptions)),
      c.listed);
  ListWorld w;
  w.WriteBookmarks(bytes_);
  EXPECT_EQ(bytes_.find("\r\n") != std::string::npos, c.crlf_on_disk);
  EXPECT_EQ(BuildBookmarkList(w.app, bookmarks_test::ListRunOf(w.app, shell::kDefaultOptions)),
            c.listed);
  const std::string list = w.List();
  EXPECT_NE(list.find("<BODY "), std::string::npos);
  EXPECT_TRUE(list == crlf.List()) << "the two lists differ";
}

INSTANTIATE_TEST_SUITE_P(
    Corpus, BookmarkCorpusTest,
    ::testing::Values(CorpusCase{"netscape4.05_bookmarks.html", false, 6, 0},
                      CorpusCase{"netscape4_Bookmarks.html", false, 11, 0},
                      CorpusCase{"netscape4.76_Bookmarks4.7.html", false, 110, 0},
                      CorpusCase{"firefox1.0_mozbookmarks.html", false, 15, 0},
                      CorpusCase{"firefox2_bookmarks.preplaces.html", false, 9, 0},
                      // One secure bookmark has an http ICON_URI and stays listed.
                      CorpusCase{"firefox46_firefox_nested.htm", false, 18, 1},
                      CorpusCase{"ie11_internet_explorer_11_nested.htm", false, 21, 0},
                      // 7 http and 11 https links: only the http ones are listed.
                      CorpusCase{"chromium51_chromium_nested.htm", true, 7, 0}),
    [](const auto& info) {
      std::string name = info.param.file;
      for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

}  // namespace

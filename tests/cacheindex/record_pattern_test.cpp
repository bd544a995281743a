// The byte pattern that finds records in FAT.DB, on small byte strings.
#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "byte_source.h"

namespace {

using literal_scan::Record;
using scan_testing::Fast;
using scan_testing::Literal;
using scan_testing::RunnableForms;
using Records = std::vector<Record>;

std::string Z(size_t n) { return std::string(n, '\0'); }

// The search reads ahead and works on the buffer while a record's whole reach
// is there, and byte by byte near the end of the data: zero bytes after an
// input put all of it on the first road.
std::string Padded(const std::string& bytes) { return bytes + Z(2048); }

// Every form of the search against the step-by-step one.
void ExpectSameAsLiteral(const std::string& bytes, long block, const std::string& what) {
  const Records literal = Literal(bytes, block);
  for (auto form : RunnableForms()) {
    EXPECT_EQ(Fast(bytes, block, form), literal)
        << what << ", form " << static_cast<int>(form) << ", block " << block;
  }
}

// Every input starts with one byte that the scan drops.
std::string In(const std::string& bytes) { return "\x01" + bytes; }

struct PatternCase {
  const char* what;
  std::string bytes;
  Records expected;
};

void PrintTo(const PatternCase& c, std::ostream* os) { *os << c.what; }

class RecordPattern : public ::testing::TestWithParam<PatternCase> {};

TEST_P(RecordPattern, FindsExactlyTheExpectedRecords) {
  const PatternCase& c = GetParam();
  EXPECT_EQ(Fast(c.bytes), c.expected) << c.what;
  for (auto form : RunnableForms()) EXPECT_EQ(Fast(c.bytes, 4096, form), c.expected) << c.what;
  EXPECT_EQ(Literal(c.bytes), c.expected) << c.what;
  for (long block : {4096L, 7L}) ExpectSameAsLiteral(Padded(c.bytes), block, c.what);
}

const std::string kAddr = "http://www.example.com/dir/page.htm";

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordPattern,
    ::testing::Values(
        PatternCase{"empty file", "", {}}, PatternCase{"one byte", "M", {}},
        PatternCase{"Navigator's GET layout (12-byte skip)",
                    In(scan_testing::Record("M0PP2P2H.HTM", "text/html", kAddr)),
                    {{"M0PP2P2H.HTM", "text/html", kAddr}}},
        PatternCase{"type as the 26th byte",
                    In(scan_testing::Record("M0ABCDEF", "text/plain", kAddr, 20, false)),
                    {{"M0ABCDEF", "text/plain", kAddr}}},
        PatternCase{"seven-character name is skipped",
                    In(scan_testing::Record("M0ABCDE", "text/html", kAddr)),
                    {}},
        PatternCase{"name stops at 12 characters; the 13th is the end byte",
                    In("M0ABCDEF.HTMX" + Z(25) + "text/html" + Z(10) + kAddr + Z(1)),
                    {{"M0ABCDEF.HTM", "text/html", kAddr}}},
        PatternCase{"lower-case letters end the name",
                    In(scan_testing::Record("M0abcdef", "text/html", kAddr)),
                    {}},
        PatternCase{"printable byte among the 25 field bytes",
                    In("M0ABCDEF" + Z(10) + "A" + Z(15) + "text/html" + Z(10) + kAddr + Z(1)),
                    {}},
        PatternCase{"38th byte outside 32..127",
                    In("M0ABCDEF" + Z(39) + "text/html" + Z(10) + kAddr + Z(1)),
                    {}},
        PatternCase{"html type gets t as its first character",
                    In(scan_testing::Record("M0ABCDEF", "application/xhtml", kAddr)),
                    {{"M0ABCDEF", "tpplication/xhtml", kAddr}}},
        PatternCase{"type is cut at 25 characters",
                    In(scan_testing::Record("M0ABCDEF", "application/x-surfkeep-long-type", kAddr)),
                    {{"M0ABCDEF", "application/x-surfkeep-lo", kAddr}}},
        PatternCase{"type shorter than 5 characters",
                    In(scan_testing::Record("M0ABCDEF", "text", kAddr)),
                    {}},
        PatternCase{"address start found with 148 bytes before it",
                    In(scan_testing::Record("M0ABCDEF", "text/html", "http://a/", 148)),
                    {{"M0ABCDEF", "text/html", "http://a/"}}},
        PatternCase{"search ends after 150 bytes: the address starts with the byte in front",
                    In(scan_testing::Record("M0ABCDEF", "text/html", "http://a/", 149)),
                    {{"M0ABCDEF", "text/html", std::string("\0http://a/", 10)}}},
        PatternCase{"gopher and ftp starts",
                    In(scan_testing::Record("M0AAAAAA.TXT", "text/plain", "gopher://g/1") +
                       scan_testing::Record("M0BBBBBB.GIF", "image/gif", "ftp://f/p.gif")),
                    {{"M0AAAAAA.TXT", "text/plain", "gopher://g/1"},
                     {"M0BBBBBB.GIF", "image/gif", "ftp://f/p.gif"}}},
        PatternCase{"the pairs' letters with the top bit set start no address",
                    In("M0ABCDEF" + Z(38) + "text/html" + Z(5) +
                       "\xe8\xf4\xe6\xf4\xe7\xef\xcd\xb0h\xf4\xe8t\xcd"
                       "0" +
                       Z(3) + kAddr + Z(1)),
                    {{"M0ABCDEF", "text/html", kAddr}}},
        PatternCase{"M0 met in the address search starts a new record there",
                    In("M0AAAAAA" + Z(38) + "text/html" + Z(30) +
                       scan_testing::Record("M0BBBBBB", "text/html", kAddr)),
                    {{"M0BBBBBB", "text/html", kAddr}}},
        PatternCase{
            "address cut at 256 characters",
            In(scan_testing::Record("M0ABCDEF", "text/html", "http://h/" + std::string(300, 'x'))),
            {{"M0ABCDEF", "text/html", "http://h/" + std::string(247, 'x')}}},
        PatternCase{"an address cut by the end of the file is kept",
                    In("M0ABCDEF" + Z(38) + "text/html" + Z(5) + "http://a.b/c"),
                    {{"M0ABCDEF", "text/html", "http://a.b/c"}}},
        PatternCase{"a record at offset 0 is never found",
                    scan_testing::Record("M0ABCDEF", "text/html", kAddr),
                    {}}),
    [](const ::testing::TestParamInfo<PatternCase>& info) {
      return "case" + std::to_string(info.index);
    });

TEST(RecordPatternBlocks, RecordsAcrossBlockBoundariesAreFoundTheSame) {
  std::string bytes = In(Z(4090) + scan_testing::Record("M0ABCDEF.HTM", "text/html", kAddr) +
                         Z(100) + scan_testing::Record("M0ABCDEG.GIF", "image/gif", kAddr));
  Records expected = {{"M0ABCDEF.HTM", "text/html", kAddr}, {"M0ABCDEG.GIF", "image/gif", kAddr}};
  for (long block : {4096L, 1L, 3L, 64L, 4095L}) {
    EXPECT_EQ(Fast(bytes, block), expected) << block;
    for (auto form : RunnableForms()) EXPECT_EQ(Fast(bytes, block, form), expected) << block;
    EXPECT_EQ(Literal(bytes, block), expected) << block;
  }
}

TEST(RecordPatternBlocks, AFailedReadEndsTheScanKeepingWhatWasFound) {
  std::string first = In(scan_testing::Record("M0ABCDEF", "text/html", kAddr));
  std::string bytes =
      first + Z(4096 - first.size() % 4096) + scan_testing::Record("M0ABCDEG", "text/html", kAddr);
  cacheindex::ByteReader r = scan_testing::StringReader(bytes, 4096, 4096);
  Records got;
  cacheindex::FindCacheRecords(r, [&](std::span<const cacheindex::RecordView> records) {
    for (const auto& f : records)
      got.push_back({std::string(f.name), std::string(f.type), std::string(f.address)});
  });
  EXPECT_EQ(got, (Records{{"M0ABCDEF", "text/html", kAddr}}));
  EXPECT_FALSE(r.Remains());
}

TEST(ByteReader, AfterTheEndEveryRequestGivesTheFirstByteOfTheLastBlock) {
  std::string bytes = "abcdef";
  cacheindex::ByteReader r = scan_testing::StringReader(bytes, 4);
  std::string got;
  for (int i = 0; i < 6; ++i) got += static_cast<char>(r.Next());
  EXPECT_EQ(got, "abcdef");
  EXPECT_TRUE(r.Remains());  // still true after the last byte was handed out
  EXPECT_EQ(r.Next(), 'e');  // this read returned 0
  EXPECT_FALSE(r.Remains());
  EXPECT_EQ(r.Next(), 'e');
}

TEST(ByteReader, NothingEverReadGivesZeroBytes) {
  std::string bytes;
  cacheindex::ByteReader r = scan_testing::StringReader(bytes);
  EXPECT_EQ(r.Next(), 0);
  EXPECT_FALSE(r.Remains());
  EXPECT_EQ(r.Next(), 0);
}

// Reading ahead changes when the file is read, never what is handed out: the
// same bytes, the same end, the same byte after the end, for files that end
// or fail at any point and any block size the reads return. The byte last
// handed out stays in front of the unread ones, also where the reader moves
// them to make room (files of several runs of blocks).
TEST(ByteReader, ReadingAheadHandsOutWhatTheLiteralReaderDoes) {
  struct ReaderCase {
    size_t size;
    long block;
    long fail_after;
  };
  const ReaderCase cases[] = {{0, 4096, -1},       {1, 4096, -1},      {5000, 4096, -1},
                              {9000, 1, -1},       {9000, 333, -1},    {12288, 4096, -1},
                              {20000, 4096, 8192}, {20000, 100, 5000}, {3000, 4096, 0},
                              {700000, 4096, -1},  {700000, 1000, -1}};
  std::mt19937 rng(11);
  for (const ReaderCase& c : cases) {
    std::string bytes;
    for (size_t i = 0; i < c.size; ++i) bytes += static_cast<char>(rng() % 256);
    literal_scan::Reader literal(scan_testing::StringSource(bytes, c.block, c.fail_after));
    cacheindex::ByteReader reader = scan_testing::StringReader(bytes, c.block, c.fail_after);
    const std::string what =
        std::to_string(c.size) + "/" + std::to_string(c.block) + "/" + std::to_string(c.fail_after);
    std::optional<unsigned char> last;  // the byte last handed out
    for (size_t i = 0; i < c.size + 10; ++i) {
      if (rng() % 7 == 0) {
        const long ahead = reader.Ahead(1 + static_cast<long>(rng() % 1024));
        ASSERT_GE(ahead, 0) << what;
        if (last) {
          ASSERT_EQ(reader.Unread()[-1], *last) << what << " at " << i;
        }
        if (ahead > 0 && rng() % 2 == 0) {
          // Bytes taken in bulk are the literal reader's next ones.
          const long n = 1 + static_cast<long>(rng() % static_cast<unsigned>(ahead));
          for (long j = 0; j < n; ++j, ++i) {
            ASSERT_EQ(reader.Unread()[j], literal.Next()) << what << " at " << i;
          }
          last = reader.Unread()[n - 1];
          reader.Skip(n);
        }
      }
      ASSERT_EQ(reader.Remains(), literal.Remains()) << what << " at " << i;
      const unsigned char next = reader.Next();
      ASSERT_EQ(next, literal.Next()) << what << " at " << i;
      if (reader.Remains()) last = next;
    }
    EXPECT_FALSE(reader.Remains()) << what;
    EXPECT_EQ(reader.Remains(), literal.Remains()) << what;
  }
}

// The fast paths skip bytes in bulk; on dense random inputs built from the
// pattern's own pieces they must find exactly what the step-by-step search
// finds, whatever the block size.
TEST(RecordPatternBlocks, FastPathsAgreeWithTheStepByStepSearch) {
  const std::vector<std::string> pieces = {std::string(1, '\0'),
                                           Z(25),
                                           Z(11),
                                           "M",
                                           "M0",
                                           "MA",
                                           "0",
                                           "X",
                                           "M0ABCDEF",
                                           "M0ABCDEF.HTM",
                                           "text/html",
                                           "image/gif",
                                           "h",
                                           "ht",
                                           "http://",
                                           "go",
                                           "ft",
                                           "g",
                                           "f",
                                           "://",
                                           "x/y",
                                           " ",
                                           "\x7f",
                                           "\x80",
                                           "\xff",
                                           Z(140)};
  std::mt19937 rng(7);
  int found = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string bytes;
    size_t len = rng() % 4000;
    while (bytes.size() < len) {
      if (rng() % 4 == 0) {
        bytes += static_cast<char>(rng() % 256);
      } else {
        bytes += pieces[rng() % pieces.size()];
      }
    }
    long block = std::vector<long>{4096, 1, 5, 128}[round % 4];
    Records lit = Literal(bytes, block);
    found += static_cast<int>(lit.size());
    ASSERT_EQ(Fast(bytes, block), lit) << "round " << round;
    for (auto form : RunnableForms()) {
      ASSERT_EQ(Fast(bytes, block, form), lit) << "round " << round << ", form " << int(form);
    }
  }
  EXPECT_GT(found, 100);  // the inputs do exercise the record path
}

// Every length of name and type that a record can have, in both forms,
// with the address after every gap the address search can meet and a
// little beyond: the masks that the search takes ahead of the type's end
// must give the same address start wherever the type ends.
TEST(RecordPatternBlocks, EveryRecordLayoutIsFoundTheSameInEveryForm) {
  const std::vector<std::string> addresses = {"http://a/b", "gopher://g", "ftp://f/", "M0ABCDEF"};
  std::string bytes = "\x01";
  int records = 0;
  for (size_t name = 8; name <= 12; ++name) {
    for (bool long_form : {false, true}) {
      for (size_t type : {5, 6, 15, 24, 25}) {
        for (size_t gap = 0; gap <= 152; ++gap) {
          const std::string address = addresses[(gap + name + type) % addresses.size()];
          bytes += scan_testing::Record("M" + std::string(name - 1, 'A'), std::string(type, 't'),
                                        address, gap, long_form);
          ++records;
        }
      }
    }
  }
  const Records literal = Literal(bytes);
  EXPECT_GT(literal.size(), static_cast<size_t>(records) / 2);  // an "M0" address takes two
  for (auto form : RunnableForms()) {
    EXPECT_EQ(Fast(bytes, 4096, form), literal) << "form " << static_cast<int>(form);
  }
}

// A long cache index: thousands of records, short and long, with junk
// between some of them, so that the search goes through many rounds and
// batches and records lie across the ends of its rounds.
TEST(RecordPatternBlocks, ALongIndexIsFoundTheSameInEveryForm) {
  std::mt19937 rng(5);
  const std::vector<std::string> types = {"text/html", "image/gif", "text/plain", "x/y"};
  std::string bytes = "\x01";
  for (int i = 0; i < 6000; ++i) {
    const std::string name = "M" + std::to_string(1000000 + i) + (i % 3 ? ".HTM" : "");
    std::string address = "http://www.example.com/" + std::string(rng() % 120, 'a' + i % 26);
    if (i % 7 == 0) address = "ftp://f/" + std::to_string(i);
    bytes += scan_testing::Record(name, types[rng() % types.size()], address, rng() % 140,
                                  rng() % 2 == 0);
    if (rng() % 5 == 0) bytes += std::string(rng() % 300, static_cast<char>(rng() % 256));
  }
  const Records literal = Literal(bytes);
  EXPECT_GT(literal.size(), 4000u);
  for (long block : {4096L, 1000L}) {
    for (auto form : RunnableForms()) {
      EXPECT_EQ(Fast(bytes, block, form), literal) << "form " << static_cast<int>(form);
    }
  }
}

// Records whose address search meets the next record's "M0": the search then
// goes on from that name at once, also where it lies in the last bytes read
// and the reader must move them to make room for the next run of blocks.
TEST(RecordPatternBlocks, NamesMetInTheAddressSearchAcrossTheReadersRunsAreFoundTheSame) {
  std::mt19937 rng(3);
  std::string bytes = "\x01";
  int i = 0;
  while (bytes.size() < (3u << 20)) {
    const std::string name = "M0" + std::to_string(100000 + i++);
    bytes += name + Z(38) + "text/html" + Z(rng() % 140);
    if (rng() % 3 == 0) bytes += std::string(rng() % 600, '\0');
  }
  bytes += scan_testing::Record("M0ZZZZZZ", "text/html", kAddr);
  const Records literal = Literal(bytes);
  ASSERT_FALSE(literal.empty());
  for (long block : {4096L, 1000L}) {
    for (auto form : RunnableForms()) {
      EXPECT_TRUE(Fast(bytes, block, form) == literal)
          << "form " << static_cast<int>(form) << ", block " << block;
    }
  }
}

}  // namespace

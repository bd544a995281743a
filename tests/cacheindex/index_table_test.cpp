// The index table: duplicates by cache file name, the two exchange sorts and
// which runs sort.
#include "cacheindex/index_table.h"

#include <gtest/gtest.h>
#include <utime.h>

#include <climits>
#include <functional>
#include <memory>
#include <random>

#include "cacheindex/cache_index_page.h"
#include "cacheindex/exchange_order.h"
#include "cacheindex/scan_run.h"
#include "support/test_world.h"
#include "win/files/files.h"

namespace {

using cacheindex::IndexTable;
using testing_support::TestWorld;

// Fills an IndexTable through AddEntry and reads rows back by number, to pin down how repeated
// cache names merge, when a file date is taken, how many rows fit and what order the sorts leave.
// The fixture gives each test its own world, run and allocated table; tests change run->Letters or
// run->Save before the calls that depend on them. Expected orders are spelled out for small tables
// and worked out by a plain pair of exchange loops for random ones, equal keys included.
class IndexTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    run = std::make_unique<cacheindex::ScanRun>(w.app, w.app.settings, w.app.cmdline, "");
    run->NavigatorDir = "C:\\NAV\\";
    ASSERT_TRUE(table.Allocate());
  }
  std::vector<std::string> Addresses() const {
    std::vector<std::string> out;
    for (int i = 1; i <= table.Count(); ++i) out.push_back(table[i].address.str());
    return out;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (int i = 1; i <= table.Count(); ++i) out.push_back(table[i].name.str());
    return out;
  }
  TestWorld w;
  std::unique_ptr<cacheindex::ScanRun> run;
  IndexTable table;
};

TEST_F(IndexTableTest, SameNameKeepsTheLongestAddressInTheFirstPlace) {
  EXPECT_TRUE(table.AddEntry(w.app, *run, "http://a/x", "M0AAAAAA.HTM", "text/html"));
  EXPECT_TRUE(table.AddEntry(w.app, *run, "http://b/", "M0BBBBBB.GIF", "image/gif"));
  // Twelve characters beat the ten stored for this name, so row 1 takes the new address and type
  // in place; false says that no row was added.
  EXPECT_FALSE(table.AddEntry(w.app, *run, "http://a/xyz", "M0AAAAAA.HTM", "text/plain"));
  // Nine characters lose to the twelve now in row 1, so the type is dropped along with the address
  // and the letter stays "p".
  EXPECT_FALSE(table.AddEntry(w.app, *run, "http://a/", "M0AAAAAA.HTM", "image/gif"));
  EXPECT_FALSE(
      table.AddEntry(w.app, *run, "http://b/", "M0BBBBBB.GIF", "text/html"));  // not longer
  // Same address, other name: a second entry. Names compare case-sensitively.
  EXPECT_TRUE(table.AddEntry(w.app, *run, "http://a/x", "m0aaaaaa.htm", "text/html"));
  ASSERT_EQ(table.Count(), 3);
  EXPECT_EQ(Addresses(), (std::vector<std::string>{"http://a/xyz", "http://b/", "http://a/x"}));
  EXPECT_EQ(table[1].type_letter.str(), "p");  // taken with the longer address
  EXPECT_EQ(table[2].type_letter.str(), "g");
  EXPECT_TRUE(table[1].save_state.empty());
}

TEST_F(IndexTableTest, LongerAddressLaterStillWins) {
  EXPECT_TRUE(table.AddEntry(w.app, *run, "http://a/xyz", "M0AAAAAA.HTM", "text/html"));
  EXPECT_FALSE(table.AddEntry(w.app, *run, "http://a/x", "M0AAAAAA.HTM", "text/html"));
  EXPECT_EQ(Addresses(), (std::vector<std::string>{"http://a/xyz"}));
}

TEST_F(IndexTableTest, AddressIsKeptTo150Characters) {
  // 9 characters and 200 of "x" make 209; the row keeps the first 150, which is the prefix and 141
  // of the "x".
  std::string address = "http://a/" + std::string(200, 'x');
  table.AddEntry(w.app, *run, address, "M0AAAAAA.HTM", "text/html");
  EXPECT_EQ(table[1].address.str(), address.substr(0, 150));
}

TEST_F(IndexTableTest, DateIsTakenOnlyForTheDateOrder) {
  std::filesystem::path host = w.WriteFile("C:\\NAV\\CACHE\\M0AAAAAA.HTM", "x");
  utimbuf t{900000000, 900000000};
  ASSERT_EQ(::utime(host.c_str(), &t), 0);
  run->Letters = shell::ParseRunLetters(w.app.cmdline, "hd");
  table.AddEntry(w.app, *run, "http://a/", "M0AAAAAA.HTM", "text/html");
  // No file of this name is written, so there is no time to take; the row is still added, with
  // date 0.
  table.AddEntry(w.app, *run, "http://b/", "M0GONE.HTM", "text/html");
  EXPECT_EQ(static_cast<uint32_t>(table[1].date), win::PackDosDateTime(900000000));
  EXPECT_EQ(table[2].date, 0);
  run->Letters = shell::ParseRunLetters(w.app.cmdline, "h");
  table.AddEntry(w.app, *run, "http://c/", "M0AAAAAA.HT", "text/html");
  EXPECT_EQ(table[3].date, 0);
}

TEST_F(IndexTableTest, HoldsExactly3000Entries) {
  for (int i = 0; i < 3000; ++i) {
    // Checked before each add, so Full() has to stay false up to 2999 rows and turn true with the
    // 3000th. The names M1000000 to M1002999 all differ; a repeated one would merge and leave the
    // count short.
    ASSERT_FALSE(table.Full());
    table.AddEntry(w.app, *run, "http://a/" + std::to_string(i), "M" + std::to_string(1000000 + i),
                   "text/html");
  }
  EXPECT_TRUE(table.Full());
  EXPECT_EQ(table.Count(), 3000);
  EXPECT_EQ(table[3000].name.str(), "M1002999");
  ASSERT_TRUE(table.Allocate());  // a new run starts empty
  EXPECT_EQ(table.Count(), 0);
}

// As unsigned bytes "B" (0x42) comes before "b" (0x62) and 0xE9 after both; read as signed it
// would be negative and put the last address ahead of the "www" ones. An address that is a prefix
// of another comes first.
TEST_F(IndexTableTest, SortByServerComparesUnsignedBytesWithoutCaseFolding) {
  for (const char* a : {"http://www.b.com/", "gopher://g/", "http://www.B.com/", "ftp://f/",
                        "http://www.b.com", "http://\xe9t\xe9/", "http://www.b.com/x"}) {
    table.AddEntry(w.app, *run, a, std::string("M0") + std::to_string(table.Count()) + "XXXXX",
                   "text/html");
  }
  table.SortByServer(table.Count());
  EXPECT_EQ(Addresses(), (std::vector<std::string>{"ftp://f/", "gopher://g/", "http://www.B.com/",
                                                   "http://www.b.com", "http://www.b.com/",
                                                   "http://www.b.com/x", "http://\xe9t\xe9/"}));
}

TEST_F(IndexTableTest, EqualKeysEndInTheOrderTheExchangeLoopsGive) {
  // Pass 1 carries the first "b" past the second by exchanging it with "a".
  table.AddEntry(w.app, *run, "http://b/", "M0FIRST", "text/html");
  table.AddEntry(w.app, *run, "http://b/", "M0SECOND", "text/html");
  table.AddEntry(w.app, *run, "http://a/", "M0THIRD", "text/html");
  table.SortByServer(3);
  // A stable sort would give M0THIRD, M0FIRST, M0SECOND, so putting one in place of the exchange
  // order breaks this check.
  EXPECT_EQ(Names(), (std::vector<std::string>{"M0THIRD", "M0SECOND", "M0FIRST"}));
}

TEST_F(IndexTableTest, SortByDateIsNewestFirstWithUnknownDatesLast) {
  const int32_t dates[] = {5, 0, 9, 5, 7, 0};
  for (int i = 0; i < 6; ++i) {
    table.AddEntry(w.app, *run, "http://x/", "M0NAME" + std::to_string(i), "text/html");
    table[i + 1].date = dates[i];
  }
  // Pass 1 brings the 9 to the front and sends M0NAME0 to place 3. Pass 2 first swaps M0NAME0 into
  // place 2, then swaps it with the 7 in place 5, behind M0NAME3, which is why the two 5s come out
  // reversed.
  table.SortByDate(6);
  std::vector<int32_t> got;
  for (int i = 1; i <= 6; ++i) got.push_back(table[i].date);
  EXPECT_EQ(got, (std::vector<int32_t>{9, 7, 5, 5, 0, 0}));
  EXPECT_EQ(Names(), (std::vector<std::string>{"M0NAME2", "M0NAME4", "M0NAME3", "M0NAME0",
                                               "M0NAME1", "M0NAME5"}));
}

TEST_F(IndexTableTest, SortsLeaveTablesOfOneOrNoEntryAlone) {
  table.SortByServer(0);
  table.SortByDate(0);
  table.AddEntry(w.app, *run, "http://x/", "M0ONLY", "text/html");
  table[1].date = 3;
  table.SortByServer(1);
  table.SortByDate(1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"M0ONLY"}));
}

// The loops as they stand, on plain vectors: the order the table must give,
// equal keys included, for many random tables with few distinct keys.
template <class Key, class Greater>
std::vector<int> ExchangeOrder(std::vector<Key> keys, Greater greater) {
  std::vector<int> ids(keys.size());
  for (size_t i = 0; i < ids.size(); ++i) ids[i] = static_cast<int>(i);
  // Written as i + 1 < size() because size() - 1 would wrap round for an empty vector, and a
  // random round can have no rows.
  for (size_t i = 0; i + 1 < keys.size(); ++i) {
    for (size_t j = i + 1; j < keys.size(); ++j) {
      // The comparison must be strict: equal keys are not exchanged, and the order expected among
      // them rests on that.
      if (greater(keys[i], keys[j])) {
        std::swap(keys[i], keys[j]);
        std::swap(ids[i], ids[j]);
      }
    }
  }
  return ids;
}

// Rounds with many equal keys, and rounds (every fourth and fifth) where no
// two keys are equal, in small tables and in full ones.
TEST_F(IndexTableTest, BothSortsMatchTheExchangeLoopsOnRandomTables) {
  std::mt19937 rng(11);
  for (int round = 0; round < 200; ++round) {
    ASSERT_TRUE(table.Allocate());
    // Rounds 2 and 3 of every four have distinct keys while odd or even picks the sort, so each
    // sort meets both kinds. The first four rounds of every fifty fill the table; the others have
    // 0 to 59 rows.
    const bool distinct = round % 4 >= 2;
    const int n = round % 50 < 4 ? IndexTable::kCapacity : static_cast<int>(rng() % 60);
    std::vector<std::string> addresses;
    std::vector<int32_t> dates;
    for (int i = 0; i < n; ++i) {
      addresses.push_back(std::string("http://") + static_cast<char>('a' + rng() % 4) + "/" +
                          std::string(rng() % 3, 'x') + (distinct ? std::to_string(i) : ""));
      // Since i stays below 3000, a multiple of 3000 plus i cannot repeat. The largest sum, 699999
      // * 3000 + 2999 = 2099999999, still fits in int32_t; the subtraction then moves the range to
      // -1050000000 up to 1049999999, so negative keys are sorted too.
      dates.push_back(distinct ? static_cast<int32_t>(rng() % 700000) * 3000 + i - 1050000000
                               : static_cast<int32_t>(rng() % 5));
      table.AddEntry(w.app, *run, addresses.back(), "M" + std::to_string(i), "text/html");
      table[i + 1].date = dates.back();
    }
    auto names_of = [](const std::vector<int>& ids) {
      std::vector<std::string> out;
      for (int id : ids) out.push_back("M" + std::to_string(id));
      return out;
    };
    if (round % 2 == 0) {
      table.SortByServer(n);
      EXPECT_EQ(Names(), names_of(ExchangeOrder(addresses, std::greater<>())));
    } else {
      table.SortByDate(n);
      EXPECT_EQ(Names(), names_of(ExchangeOrder(dates, std::less<>())));
    }
  }
}

// The order on keys alone, in full tables whose keys take each way of
// working it out: all different, a few groups of equal keys among many
// different ones, many groups, already in order, the widest keys.
TEST(ExchangeOrderTest, MatchesTheLoopsForEveryKindOfKeys) {
  const int n = IndexTable::kCapacity;
  std::mt19937 rng(29);
  const std::vector<std::pair<const char*, std::function<int32_t(int)>>> kinds = {
      {"distinct", [&](int i) { return static_cast<int32_t>(rng() % 500000) * 4000 + i; }},
      {"few groups", [&](int i) { return i % 300 == 0 ? 7 : static_cast<int32_t>(rng()); }},
      {"many groups", [&](int) { return static_cast<int32_t>(rng() % 500); }},
      {"rising", [&](int i) { return i - (i % 500 == 1 ? 1 : 0); }},
      {"falling", [&](int i) { return -i / 2; }},
      {"widest", [&](int) {
         // The gap between INT32_MIN and INT32_MAX does not fit in 32 bits, so an order worked out
         // by subtracting int32_t keys would go wrong here.
         const int32_t ends[] = {INT32_MIN, INT32_MAX, 0, -1};
         return ends[rng() % 4];
       }}};
  for (const auto& [kind, make] : kinds) {
    std::vector<int32_t> keys;
    for (int i = 0; i < n; ++i) keys.push_back(make(i));
    for (auto direction :
         {cacheindex::ExchangeDirection::kRising, cacheindex::ExchangeDirection::kFalling}) {
      std::vector<uint16_t> order(n);
      cacheindex::ExchangeOrder(keys.data(), n, direction, order.data());
      // Rising exchanges when the earlier key is greater, falling when it is less. The loops take
      // the keys by value, so both directions start from the same vector.
      const std::vector<int> expected = direction == cacheindex::ExchangeDirection::kRising
                                            ? ExchangeOrder(keys, std::greater<>())
                                            : ExchangeOrder(keys, std::less<>());
      EXPECT_EQ(std::vector<int>(order.begin(), order.end()), expected) << kind;
    }
  }
}

TEST_F(IndexTableTest, WhichRunsSort) {
  struct Case {
    const char* letters;
    const char* save_address;
    bool sorted;
  } cases[] = {
      {"h", "", true},      {"hd", "", true},     {"hu", "", false},     {"hl", "/", true},
      {"hld", "A,B", true}, {"hl", "ABC", false}, {"hld", "ABC", false}, {"hlu", "/", false},
  };
  for (const Case& c : cases) {
    // Without a fresh start the two names would merge into the rows left by the case before, and
    // the old order would carry over.
    ASSERT_TRUE(table.Allocate());
    run->Letters = shell::ParseRunLetters(w.app.cmdline, c.letters);
    run->Save.SaveAddress = c.save_address;
    table.AddEntry(w.app, *run, "http://b/", "M0FIRST", "text/html");
    table.AddEntry(w.app, *run, "http://a/", "M0SECOND", "text/html");
    // M0SECOND leads both by address ("a" before "b") and by date (2 is newer than 1), so the
    // first row tells sorted from unsorted whichever sort ran.
    table[1].date = 1;
    table[2].date = 2;
    cacheindex::SortForRun(*run, table);
    EXPECT_EQ(Names()[0], c.sorted ? "M0SECOND" : "M0FIRST") << c.letters << " " << c.save_address;
  }
}

}  // namespace

// The open-addressed table of a folder's names answers as a map does through
// any mix of additions and removals, its growths and reused slots included.
#include "win/paths/folded_names.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

namespace {

using win::detail::FoldedNames;

TEST(FoldedNamesTest, AnswersAsAMapThroughAddsErasesAndGrowth) {
  FoldedNames<int> table;
  std::map<std::string, int> model;
  std::mt19937 rng(7);
  // Few distinct keys, so that erased slots are met and taken again.
  auto key = [&] { return "K" + std::to_string(rng() % 700); };
  for (int step = 0; step < 40000; ++step) {
    const std::string k = key();
    switch (rng() % 3) {
      case 0: {
        const int value = step;
        auto [found, fresh] = table.Add(k, value);
        auto [it, model_fresh] = model.try_emplace(k, value);
        ASSERT_EQ(fresh, model_fresh) << k;
        ASSERT_EQ(*found, it->second) << k;
        break;
      }
      case 1:
        table.Erase(k);
        model.erase(k);
        break;
      default: {
        const int* found = table.Find(k);
        auto it = model.find(k);
        ASSERT_EQ(found != nullptr, it != model.end()) << k << " at step " << step;
        if (found != nullptr) {
          ASSERT_EQ(*found, it->second) << k;
        }
      }
    }
  }
  for (int i = 0; i < 700; ++i) {
    const std::string k = "K" + std::to_string(i);
    const int* found = table.Find(k);
    ASSERT_EQ(found != nullptr, model.count(k) == 1) << k;
  }
  // A value found can be changed in place.
  auto [v, fresh] = table.Add("NEW", 1);
  ASSERT_TRUE(fresh);
  *v = 5;
  EXPECT_EQ(*table.Find("NEW"), 5);
  EXPECT_EQ(table.Find(""), nullptr);
  FoldedNames<int> empty;
  EXPECT_EQ(empty.Find("X"), nullptr);
  empty.Erase("X");
}

// A name made and removed again and again (the page rewrite's temporary
// file) keeps the table small.
TEST(FoldedNames, ANameMadeAndRemovedAgainAndAgainDoesNotPileUp) {
  FoldedNames<int> table;
  table.Add("KEPT", 1);
  for (int i = 0; i < 100000; ++i) {
    ASSERT_TRUE(table.Add("@FILE.TMP", i).second);
    table.Erase("@FILE.TMP");
  }
  EXPECT_LE(table.Stored(), 32u);
  EXPECT_EQ(table.Find("@FILE.TMP"), nullptr);
  EXPECT_EQ(*table.Find("KEPT"), 1);
}

}  // namespace

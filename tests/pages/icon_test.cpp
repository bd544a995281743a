// The icon picture and its file.
#include "pages/icon.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "gif_check.h"
#include "support/host_limits.h"
#include "support/test_world.h"

namespace {

using testing_support::TestWorld;

TEST(IconFile, IsA32By32GifWith16ColoursOf351Bytes) {
  const auto& icon = pages::IconPicture();
  std::vector<uint8_t> bytes(icon.begin(), icon.end());
  ASSERT_EQ(bytes.size(), 351u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "GIF87a");
  std::optional<gif_check::Picture> pic = gif_check::Decode(bytes);
  ASSERT_TRUE(pic.has_value());
  EXPECT_EQ(pic->width, 32);
  EXPECT_EQ(pic->height, 32);
  EXPECT_EQ(pic->colours, 16);
  ASSERT_EQ(pic->pixels.size(), 32u * 32u);
  EXPECT_TRUE(
      std::all_of(pic->pixels.begin(), pic->pixels.end(), [](uint8_t p) { return p < 16; }));
  // A picture, not a blank square.
  std::vector<uint8_t> used = pic->pixels;
  std::sort(used.begin(), used.end());
  EXPECT_GE(std::unique(used.begin(), used.end()) - used.begin(), 8);
}

TEST(IconFile, WrittenWhenMissingAndNeverReplaced) {
  TestWorld w;
  pages::WriteIconFile(w.app.env, "C:\\SURFKEEP\\SURFKICO.GIF");
  std::string on_disk = w.ReadFile("C:\\SURFKEEP\\surfkico.gif");
  const auto& icon = pages::IconPicture();
  EXPECT_EQ(on_disk, std::string(icon.begin(), icon.end()));

  std::filesystem::create_directories(w.Host("C:\\SURFKEEP\\FULL.H"));
  w.WriteFile("C:\\SURFKEEP\\LOCAL.H\\surfkico.gif", "");
  pages::WriteIconFile(w.app.env, "C:\\SURFKEEP\\LOCAL.H\\surfkico.gif");
  EXPECT_EQ(w.ReadFile("C:\\SURFKEEP\\LOCAL.H\\surfkico.gif"), "");
  w.WriteFile("C:\\SURFKEEP\\OTHER.H\\surfkico.gif", "foreign");
  pages::WriteIconFile(w.app.env, "C:\\SURFKEEP\\OTHER.H\\SURFKICO.GIF");
  EXPECT_EQ(w.ReadFile("C:\\SURFKEEP\\OTHER.H\\surfkico.gif"), "foreign");

  // A disk too full for the whole picture leaves no icon at all (an empty
  // one would stay for ever); the next start writes it.
  {
    testing_support::ScopedLimit full_disk(RLIMIT_FSIZE, 100);
    pages::WriteIconFile(w.app.env, "C:\\SURFKEEP\\FULL.H\\surfkico.gif");
  }
  EXPECT_TRUE(w.Names("C:\\SURFKEEP\\FULL.H").empty());
  pages::WriteIconFile(w.app.env, "C:\\SURFKEEP\\FULL.H\\surfkico.gif");
  EXPECT_EQ(w.ReadFile("C:\\SURFKEEP\\FULL.H\\surfkico.gif"), on_disk);

  // No folder to put it in: nothing happens, nothing is reported.
  pages::WriteIconFile(w.app.env, "C:\\MISSING\\surfkico.gif");
  EXPECT_FALSE(w.Exists("C:\\MISSING\\surfkico.gif"));
  EXPECT_TRUE(w.ui.boxes.empty());
}

}  // namespace

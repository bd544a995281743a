// The clipboard kept in a host file: written whole, never through a link.
#include "win/stores/clipboard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/test_world.h"

namespace {

// SetText has to replace the name clip.txt and not open it, since opening would follow the link
// and overwrite victim. Reading the text back shows that the new file serves GetText as well.
TEST(FileClipboardTest, TextIsWrittenWholeInPlaceOfAPlantedLink) {
  testing_support::TempDir t;
  const std::filesystem::path victim = t.path() / "victim";
  std::ofstream(victim) << "untouched";
  std::filesystem::create_symlink(victim, t.path() / "clip.txt");
  win::FileClipboard clipboard((t.path() / "clip.txt").string());
  clipboard.SetText("file:///C|/SURFKEEP/CACHE.HTM");
  EXPECT_EQ(clipboard.GetText(), "file:///C|/SURFKEEP/CACHE.HTM");
  EXPECT_FALSE(std::filesystem::is_symlink(t.path() / "clip.txt"));
  std::ifstream in(victim);
  // Checked apart from the link test above, because a write through the link followed by its
  // replacement would pass that one.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "untouched");
}

}  // namespace

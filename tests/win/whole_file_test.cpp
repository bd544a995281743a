// Whole files read by DOS path: regular files only, whole, whatever their
// size, through the folder listings or without them.
#include "win/files/whole_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "support/device_nodes.h"
#include "support/test_world.h"
#include "win/paths/env.h"

namespace fs = std::filesystem;

namespace {

using testing_support::MakeSpecial;
using testing_support::Special;
using testing_support::TestWorld;

TEST(WholeFileTest, RegularFilesReadWholeTheRestRefused) {
  for (bool kept : {false, true}) {
    SCOPED_TRACE(kept ? "listings kept" : "no listings");
    TestWorld w;
    std::string big(200000, '\0');
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + i / 251);
    const std::pair<std::string, std::string> files[] = {
        {"C:\\D\\EMPTY.TXT", ""}, {"C:\\D\\ONE.TXT", "1"}, {"C:\\D\\BIG.BIN", big}};
    for (const auto& [dos, bytes] : files) w.WriteFile(dos, bytes);
    const fs::path folder = w.prefix() / "drive_c" / "D";
    ASSERT_TRUE(MakeSpecial(Special::kFifo, folder / "FIFO"));
    fs::create_directory(folder / "SUB");
    // Larger than a whole read takes (256 MB), without its bytes on disk.
    const fs::path huge = w.WriteFile("C:\\D\\HUGE.BIN", "");
    ASSERT_EQ(::truncate(huge.c_str(), (256 << 20) + 1), 0);
    std::optional<win::Env::ListingScope> listings;
    if (kept) listings.emplace(w.env);

    std::string out = "left over";
    for (const auto& [dos, bytes] : files) {
      EXPECT_TRUE(win::ReadWholeFile(w.env, dos, out)) << dos;
      EXPECT_EQ(out, bytes) << dos;
    }
    EXPECT_TRUE(win::ReadWholeFile(w.env, "c:\\d\\one.txt", out));  // any case
    EXPECT_EQ(out, "1");
    // A FIFO without a writer is refused at once, not waited on.
    for (const char* dos :
         {"C:\\D\\FIFO", "C:\\D\\SUB", "C:\\D\\NONE.TXT", "C:\\NO\\ONE.TXT", "C:\\D\\HUGE.BIN"}) {
      out = "left over";
      EXPECT_FALSE(win::ReadWholeFile(w.env, dos, out)) << dos;
      EXPECT_EQ(out, "") << dos;
    }
  }
}

}  // namespace

// The icon picture surfkico.gif that the generated pages show beside their
// links, written into the program's folder and every save folder.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace win {
class Env;
}

namespace pages {

// The icon picture: GIF87a, 32 x 32 pixels, 16 colours, 351 bytes.
inline constexpr std::size_t kIconSize = 351;
inline constexpr const char* kIconFileName = "surfkico.gif";
const std::array<std::uint8_t, kIconSize>& IconPicture();

// Makes sure the icon exists at dos_path: an existing file (whatever it holds)
// is left alone; a file that cannot be created is silently skipped.
void WriteIconFile(const win::Env& env, const std::string& dos_path);

}  // namespace pages

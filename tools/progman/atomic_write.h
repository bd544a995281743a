// A file written whole or not at all: a temporary file made exclusively in the
// same folder, renamed over the destination when complete. A device, FIFO or
// socket under the destination's name is never replaced (false), nor removed.
#pragma once

#include <filesystem>
#include <string>

namespace progman {

bool WriteFileAtomically(const std::filesystem::path& path, const std::string& bytes);
// Removes a regular file or a link; true when it is gone. Anything else
// stays (false).
bool RemoveFile(const std::filesystem::path& path);

}  // namespace progman

// A file written whole or not at all: a temporary file made exclusively in the
// same folder, renamed over the destination when complete.
#pragma once

#include <filesystem>
#include <string>

namespace progman {

bool WriteFileAtomically(const std::filesystem::path& path, const std::string& bytes);

}  // namespace progman

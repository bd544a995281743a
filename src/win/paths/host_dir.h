// Host-side helpers of the environment layer: case-insensitive lookup of one
// name in a host folder, and the ASCII case folding that DOS names use.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win::detail {

// The entry of dir spelled exactly as name, else the first one that matches
// regardless of case (in the folder's listing order); nothing when none.
std::optional<std::string> FindEntryNoCase(const std::filesystem::path& dir,
                                           const std::string& name);
// The names in a host folder in its listing order ("." and ".." included);
// empty when it cannot be read.
std::vector<std::string> ListNames(const std::filesystem::path& dir);
// Drops trailing dots and blanks of a path component, as Win32 does; "." and
// ".." stay as they are.
std::string NormaliseComponent(std::string_view component);
// Points standard input, output and error at /dev/null when the process was
// started with one of them closed, so that a file opened later cannot take
// that descriptor and receive the trace or the console's message lines.
void ReserveStandardDescriptors();

}  // namespace win::detail

// The files that ship beside the program (help, guide page, background
// picture). An installed program keeps them in its data folder; a program
// folder elsewhere (one chosen with --program-dir, or the per-user folder of
// an installed program) gets a copy of each one it lacks, so that the pages'
// links and the help find them there.
#pragma once

#include <filesystem>

namespace forms {

// The folder holding the shipped files for the binary at exe: exe's folder
// when it holds them (a build tree), else <exe's folder>/../share/surfkeep.
// Empty when neither does.
std::filesystem::path ShippedFilesDir(const std::filesystem::path& exe);

// Copies the shipped files (the help map files, the guide page, the
// background picture and every file of the help folder) from the folder from
// into to, creating folders; files that exist in to are left as they are, and
// each copy is written whole or not at all. Returns the number of files
// copied; failures are skipped.
int CopyMissingShippedFiles(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace forms

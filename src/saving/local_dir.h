// Preparation of the local directory of a save run: the free-space warning,
// creating it, and what happens to the files already in it.
#pragma once

#include <cstdint>
#include <string>

namespace shell {
class Services;
}
namespace cacheindex {
class ScanRun;
}

namespace saving {

// The requested local directory name (the save dialog's directory line or
// command-line argument 4) as the full path LocalDir: a name beginning with
// "." becomes LOCAL; one trailing backslash goes; its last component is cut
// before its first "." and ".H" is appended (a dot in a folder of the path
// stays); a name without a backslash lies in ProgramDir.
std::string FormLocalDir(const shell::Services& services, std::string name);

// A local directory on a diskette (beginning with "A:" or "B:") first asks
// for one: "Insert diskette please !".
void AskForDiskette(shell::Services& services, const std::string& local_dir);

// bytes / 1024 / 1024 with exactly three decimals, ties away from zero
// (65536 gives 0.063, -1 gives -0.000).
std::string MegabytesText(int64_t bytes);

// Free bytes of the drive named by the first character of path; -1 when that
// root cannot be asked (no such drive, no drive letter).
int64_t FreeBytesOfDrive(const shell::Services& services, const std::string& path);

// Whether the free-space question is asked: below 1 MB, or below 10 MB for a
// save of all pages (the exact byte count is compared).
bool LowSpace(int64_t free_bytes, bool all_pages);

// Warns when the drive is nearly full, creates the directory (one level), and
// for a directory that already holds files erases them (run letter O or the
// answer Yes), keeps them (No: KeepExistingFiles) or stops (Cancel). Returns
// 0, -5 (declined) or -7 (neither created nor there as a directory).
// Sets run.Save.KeepExistingFiles; run letter O and the save address come from
// the run.
//
// The directory is locked for the run (run.Save.LocalDirLock) before anything
// in it is looked at or erased: where another run holds it, -8
// (kScanLocalDirBusy) and nothing is done. Under the lock, the temporaries
// that runs killed outright left there are removed first (those of the
// atomic writer that no writer holds, and the page a rewrite had moved
// aside), so they neither count as files nor block a name.
int PrepareLocalDir(shell::Services& services, cacheindex::ScanRun& run, const std::string& path);

// Erases every file of folder (ending in a backslash) that matches mask;
// directories stay, and a file that cannot be erased is left silently.
void EraseFiles(shell::Services& services, const std::string& folder, const std::string& mask);

}  // namespace saving

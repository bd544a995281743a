#include "saving/local_dir.h"

#include <cstdio>
#include <vector>

#include "cacheindex/cache_entry.h"
#include "cacheindex/scan_command.h"
#include "cacheindex/scan_run.h"
#include "saving/localize_page.h"
#include "shell/messages.h"
#include "shell/pascal.h"
#include "shell/services.h"
#include "win/files/errors.h"
#include "win/files/files.h"
#include "win/files/folder_lock.h"
#include "win/paths/env.h"

namespace saving {

namespace {

constexpr int64_t kMegabyte = 1024 * 1024;
constexpr const char* kDefaultLocalDirName = "LOCAL";

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

std::string FormLocalDir(const shell::Services& services, std::string name) {
  if (shell::Copy(name, 1, 1) == ".") name = kDefaultLocalDirName;
  if (!name.empty() && name.back() == '\\') name.pop_back();
  const size_t folder_end = name.find_last_of("\\/");
  const size_t last = folder_end == std::string::npos ? 0 : folder_end + 1;
  const size_t dot = name.find('.', last);
  if (dot != std::string::npos) name.erase(dot);
  name += ".H";
  if (shell::Pos("\\", name) == 0) name = services.ProgramDir + name;
  return name;
}

void AskForDiskette(shell::Services& services, const std::string& local_dir) {
  const std::string drive = shell::Copy(local_dir, 1, 2);
  if (drive == "A:" || drive == "B:") shell::InfoBox(services, "Insert diskette please !");
}

std::string MegabytesText(int64_t bytes) {
  // Thousandths of a megabyte, the exact quotient rounded half away from zero.
  const __int128 scaled = static_cast<__int128>(bytes) * 1000;
  // 65536 bytes scale to 65536000, which divides to 62 with 524288 left; twice that equals
  // kMegabyte, so q becomes 63 and the text 0.063. The wide type keeps the multiplication by 1000
  // from overflowing for any int64_t.
  __int128 q = scaled / kMegabyte;
  const __int128 r = scaled % kMegabyte;
  if (2 * (r < 0 ? -r : r) >= kMegabyte) q += bytes < 0 ? -1 : 1;
  // The sign comes from bytes, not from q, because a small negative count rounds to q = 0 and
  // would lose it.
  const bool negative = bytes < 0;
  const __int128 magnitude = q < 0 ? -q : q;
  const auto whole = static_cast<unsigned long long>(magnitude / 1000);
  const auto frac = static_cast<unsigned>(magnitude % 1000);
  char text[64];
  std::snprintf(text, sizeof text, "%s%llu.%03u", negative ? "-" : "", whole, frac);
  return text;
}

int64_t FreeBytesOfDrive(const shell::Services& services, const std::string& path) {
  if (path.empty() || !IsLetter(path[0])) return -1;
  const char letter = static_cast<char>(path[0] & ~0x20);
  return services.env.DiskFree(letter);
}

bool LowSpace(int64_t free_bytes, bool all_pages) {
  return free_bytes < kMegabyte || (all_pages && free_bytes < 10 * kMegabyte);
}

int PrepareLocalDir(shell::Services& services, cacheindex::ScanRun& run, const std::string& path) {
  const int64_t free_bytes = FreeBytesOfDrive(services, path);
  if (LowSpace(free_bytes, run.Save.SaveAddress == "/")) {
    const int answer =
        shell::QuestionBox(services,
                           "Free disk space " + MegabytesText(free_bytes) +
                               " MBytes\r\n\r\nThere might be too little disk space. Proceed ?",
                           shell::Buttons::YesNo);
    if (answer != shell::IdYes) return cacheindex::kScanDeclined;
  }
  run.Save.KeepExistingFiles = false;
  const bool created = win::CreateDir(services.env, path) == 0;
  // The folder is the run's before anything in it is looked at or erased; one
  // that cannot be opened to be locked is dealt with below. Under the lock,
  // what runs killed outright left there goes first: temporaries no writer
  // holds, and the page a rewrite had moved aside.
  const int locked = run.Save.LocalDirLock.Lock(services.env, path);
  if (locked == win::kSharingViolation) return cacheindex::kScanLocalDirBusy;
  if (locked == win::kNoError) {
    (void)win::RemoveStaleTemporaries(services.env, path, {kRewriteTempName});
  }
  if (created) return 0;
  if (cacheindex::FileFound(services.env, path + "\\*.*")) {
    int answer = shell::IdYes;
    if (!run.Flags().O) {
      answer = shell::QuestionBox(services,
                                  "Delete existing files from localization directory ? \r\n\r\n"
                                  "(if you press No, directory will be used as is)",
                                  shell::Buttons::YesNoCancel);
    }
    if (answer == shell::IdYes) {
      EraseFiles(services, path + "\\", "*.*");
      return 0;
    }
    if (answer == shell::IdNo) {
      run.Save.KeepExistingFiles = true;
      return 0;
    }
    return cacheindex::kScanDeclined;
  }
  // Only a directory is there to save into: a plain file of that name would
  // make every copy fail as if the disk were full.
  const bool there =
      cacheindex::PathFound(services.env, path) && win::DirectoryExists(services.env, path);
  return there ? 0 : cacheindex::kScanNoLocalDir;
}

void EraseFiles(shell::Services& services, const std::string& folder, const std::string& mask) {
  services.wait.SetLine(3, "erasing old files");
  // The names are gathered first, so that erasing never disturbs the listing.
  std::vector<std::string> names;
  win::Finder finder;
  win::SearchRec rec;
  const int attrs = win::faReadOnly | win::faHidden | win::faSysFile | win::faArchive;
  for (int rc = finder.FindFirst(services.env, folder + mask, attrs, rec); rc == 0;
       rc = finder.FindNext(rec)) {
    if ((rec.Attr & (win::faDirectory | win::faVolumeID)) == 0) names.push_back(rec.Name);
  }
  finder.FindClose();
  for (const std::string& name : names) (void)win::DeleteFile(services.env, folder + name);
}

}  // namespace saving

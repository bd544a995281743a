/*
 * Walks the drives folder by folder for three files, asks the user about the matches and keeps the
 * accepted paths in the shared settings. Those settings also steer the search: a filled path stops
 * the questions for its file, and three filled paths unwind the recursion and end the drive loop.
 * SearchDrive lends its walk to SearchFolder through walk_, without which no subfolder is entered.
 * A cache folder that prefs.js places elsewhere is offered as well.
 */
#include "navigator/config_search.h"

#include "shell/messages.h"
#include "shell/pascal.h"
#include "shell/settings.h"
#include "shell/strings.h"
#include "win/files/file_attributes.h"
#include "win/files/finder.h"
#include "win/files/whole_file.h"
#include "win/paths/ascii.h"
#include "win/paths/env.h"

namespace navigator {

namespace {

constexpr const char* kCacheQuestion = "Answer Yes if you want to use this CACHE directory.";
constexpr const char* kNavigatorQuestion = "Answer Yes if you want to use this NAVIGATOR.";
constexpr const char* kBookmarkQuestion = "Answer Yes if you want to use this BOOKMARK file.";
constexpr const char* kNotReady = "Drive/path not ready: ";
constexpr const char* kSaved = "Configuration saved to disk !";
constexpr const char* kFailed =
    "Configuration failed!\r\n\r\nNavigator paths not found or answered \"No\" when found.";
constexpr const char* kAborted = "Configuration aborted !";

// Subfolder names enter the folder paths cut to this many characters.
constexpr long kFolderNameLength = 40;
// Files of every attribute but folders.
constexpr int kAnyFileButFolders =
    win::faReadOnly | win::faHidden | win::faSysFile | win::faArchive;

}  // namespace

std::string FoundFileQuestion(const std::string& found_name) {
  const std::string upper = shell::UpperAscii(found_name);
  // The extension may stand anywhere in the name, and the first test that hits decides.
  if (shell::Pos(".EXE", upper) > 0) return kNavigatorQuestion;
  if (shell::Pos(".HTM", upper) > 0) return kBookmarkQuestion;
  if (shell::Pos(".DB", upper) > 0) return kCacheQuestion;
  return "";
}

std::string PrefsCacheDirectory(std::string_view text) {
  constexpr std::string_view kPref = "\"browser.cache.directory\"";
  const size_t pref = text.find(kPref);
  if (pref == std::string_view::npos) return {};
  size_t at = text.find_first_not_of(" \t", pref + kPref.size());
  if (at == std::string_view::npos || text[at] != ',') return {};
  at = text.find_first_not_of(" \t", at + 1);
  if (at == std::string_view::npos || text[at] != '"') return {};
  // A JavaScript string: a backslash takes the character after it.
  std::string dir;
  // The text "D:\\cache" between its quotes yields D:\cache, since each escaped backslash adds one
  // character. An escaped quote does not end the string.
  for (++at; at < text.size() && text[at] != '"'; ++at) {
    if (text[at] == '\r' || text[at] == '\n') return {};
    if (text[at] == '\\' && at + 1 < text.size()) ++at;
    dir += text[at];
  }
  // The text ran out before a closing quote, so the value may be cut short and is dropped.
  if (at >= text.size()) return {};
  const char drive = win::UpperAsciiChar(dir.empty() ? ' ' : dir[0]);
  // The length is tested first, so that dir[1] and dir[2] are read only where they exist; an empty
  // string fails here too.
  if (dir.size() < 3 || drive < 'A' || drive > 'Z' || dir[1] != ':' || dir[2] != '\\') return {};
  if (dir.back() != '\\') dir += '\\';
  return dir;
}

// Ends the search early. Saving asks for less: the bookmark path may stay empty.
bool ConfigSearch::AllSet() const {
  const shell::Settings& s = settings_;
  return !s.FatPath.empty() && !s.NavigatorExe.empty() && !s.BookmarkFile.empty();
}

void ConfigSearch::SearchNavigatorFiles() {
  shell::Settings& s = settings_;
  // An empty path means "still to be found" to the whole search, so an old value left here would
  // keep its file from being offered.
  s.FatPath.clear();
  s.NavigatorExe.clear();
  s.BookmarkFile.clear();
  // Drive Z (the host's whole file system) is never searched.
  for (char letter = 'C'; letter <= 'Y'; ++letter) {
    if (letter == 'C' || services_.env.GetDriveType(letter) == win::DriveType::Fixed) {
      SearchDrive(letter);
    }
    if (AllSet()) break;
  }
  if (!s.FatPath.empty() && !s.NavigatorExe.empty()) {
    shell::SaveSettings(services_, settings_);
    shell::InfoBox(services_, kSaved);
  } else {
    shell::ErrorBox(services_, kFailed);
  }
  // After a failed search the fields hold at most a partial result that was not saved, so the
  // settings are taken from the file again.
  shell::LoadSettings(services_, settings_);
  std::string dir = services_.ProgramDir;
  if (!dir.empty() && dir.back() == '\\') dir.pop_back();
  services_.env.ChDir(dir);  // a failure is ignored
}

void ConfigSearch::SearchDrive(char letter) {
  const std::string root = std::string(1, letter) + ":\\";
  services_.wait.SetLine(2, "Searching disk " + root);
  // Entering the root changes this drive's current directory; it is put back after the walk.
  const std::string remembered = services_.env.CurrentDir(letter);
  // Entering the root doubles as the test for a ready drive. A failure costs only this drive, and
  // the caller goes on with the next letter.
  if (services_.env.ChDir(root) != 0) {
    shell::InfoBox(services_, kNotReady + root);
    return;
  }
  win::FolderWalk walk(services_.env, letter);
  walk_ = &walk;
  // Forgets the last paint, so that a folder just shown on the previous drive does not hold back
  // this drive's root.
  last_paint_ = {};
  win::FolderWalk::Folder listing;
  if (walk.EnterRoot(listing)) SearchFolder(root, listing);
  walk_ = nullptr;
  services_.env.ChDir(remembered);
}

void ConfigSearch::ShowFolder(const std::string& folder, bool now) {
  const auto time = std::chrono::steady_clock::now();
  // A folder that comes too early is dropped, not queued: of folders reached at 0, 20 and 60 ms,
  // the first and the third are shown.
  if (!now && time - last_paint_ < kFolderPaintInterval) return;
  last_paint_ = time;
  services_.wait.SetLine(3, folder);
}

void ConfigSearch::SearchFolder(const std::string& folder, const win::FolderWalk::Folder& listing) {
  shell::Settings& s = settings_;
  // One reading of the folder serves both steps: a name is looked for only
  // where the folder holds an entry of that name, and the subfolders come
  // from the same listing.
  bool fat = false;
  bool navigator = false;
  bool bookmark = false;
  bool prefs = false;
  for (const win::FolderWalk::Entry& e : listing.entries) {
    fat = fat || win::EqualNoCase(e.name, kFatName);
    navigator = navigator || win::EqualNoCase(e.name, kNavigatorName);
    bookmark = bookmark || win::EqualNoCase(e.name, kBookmarkName);
    prefs = prefs || win::EqualNoCase(e.name, kPrefsName);
  }
  // From here on each flag means "present and still wanted", so a file accepted in an earlier
  // folder brings no further question.
  fat = fat && s.FatPath.empty();
  navigator = navigator && s.NavigatorExe.empty();
  bookmark = bookmark && s.BookmarkFile.empty();
  // A question names a file of this folder: the window shows the folder.
  ShowFolder(folder, fat || navigator || bookmark);
  if (fat) OfferFoundFile(folder, kFatName, s.FatPath);
  if (navigator) OfferFoundFile(folder, kNavigatorName, s.NavigatorExe);
  if (bookmark) OfferFoundFile(folder, kBookmarkName, s.BookmarkFile);
  // Tested only after this folder's own fat.db was offered: a Yes there has filled FatPath and
  // makes prefs.js needless, a No leaves it worth reading.
  if (s.FatPath.empty() && prefs) OfferPrefsCache(folder);
  if (AllSet()) return;
  // Each level of the recursion has its own sub, so a deeper call does not disturb the listing
  // this loop is reading.
  win::FolderWalk::Folder sub;
  for (const win::FolderWalk::Entry& entry : listing.entries) {
    const std::string name = shell::Copy(entry.name, 1, kFolderNameLength);
    // Skips "." and "..", which would lead back up, and with them every other name that begins
    // with a dot.
    if (name.empty() || name[0] == '.') continue;
    const std::string dos = folder + name + "\\";
    // Folders only, no hidden or system one (a folder search does not list
    // them), each once wherever its links lead: a link loop ends.
    if (walk_ == nullptr ||
        !walk_->Enter(listing, entry, name, dos, win::faHidden | win::faSysFile, sub)) {
      continue;
    }
    SearchFolder(dos, sub);
    if (AllSet()) return;
  }
}

void ConfigSearch::OfferFoundFile(const std::string& folder, const std::string& name,
                                  std::string& setting) {
  win::Finder finder;
  win::SearchRec rec;
  for (int r = finder.FindFirst(services_.env, folder + name, kAnyFileButFolders, rec); r == 0;
       r = finder.FindNext(rec)) {
    const std::string text = folder + rec.Name + "\r\n\r\n" + FoundFileQuestion(rec.Name);
    switch (shell::QuestionBox(services_, text, shell::Buttons::YesNoCancel)) {
      case shell::IdYes:
        // The loop goes on after a Yes, so a later match that is accepted too replaces this path.
        setting = folder + rec.Name;
        break;
      case shell::IdCancel:
        // FatalBox ends the program, so the missing break lets nothing run on.
        shell::FatalBox(services_, kAborted);
      default:
        break;
    }
  }
}

void ConfigSearch::OfferPrefsCache(const std::string& folder) {
  std::string text;
  if (!win::ReadWholeFile(services_.env, folder + kPrefsName, text)) return;
  const std::string dir = PrefsCacheDirectory(text);
  // The profile's own cache folder is met by the search itself.
  if (dir.empty() ||
      win::EqualNoCase(shell::Copy(dir, 1, static_cast<long>(folder.size())), folder)) {
    return;
  }
  // A No leaves FatPath empty, so the same file can be asked about again when the walk reaches its
  // folder.
  OfferFoundFile(dir, kFatName, settings_.FatPath);
}

void SearchNavigatorFiles(shell::Services& services, shell::Settings& settings) {
  ConfigSearch(services, settings).SearchNavigatorFiles();
}

}  // namespace navigator

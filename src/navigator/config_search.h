// The configuration search: the fixed disks (and always C:, never Z:) are
// searched depth-first for Navigator's cache index file, program file and
// bookmark file; the user is asked about each file found, and the three paths
// are saved when the cache index and the program were accepted.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "shell/services.h"
#include "shell/settings.h"
#include "win/files/folder_walk.h"

namespace navigator {

// The file names searched, and the question asked when one is found.
inline constexpr const char* kFatName = "fat.db";
inline constexpr const char* kNavigatorName = "netscape.exe";
inline constexpr const char* kBookmarkName = "bookmark.htm";
// A Communicator profile's preferences; browser.cache.directory in it can
// name a cache folder outside the profile.
inline constexpr const char* kPrefsName = "prefs.js";

// The folder browser.cache.directory names in a prefs.js text, as a DOS path
// ending with a backslash; empty when the text sets none or names no folder
// with a drive.
std::string PrefsCacheDirectory(std::string_view prefs_text);

// The question for a found file, chosen by its name upper-cased: ".EXE" the
// Navigator question, else ".HTM" the bookmark one, else ".DB" the cache one
// (empty for none of these).
std::string FoundFileQuestion(const std::string& found_name);

class ConfigSearch {
 public:
  ConfigSearch(shell::Services& services, shell::Settings& settings)
      : services_(services), settings_(settings) {}

  // The whole search with its end messages; the settings file is read again
  // at the end. A Cancel on a found file ends the program (FatalBox).
  void SearchNavigatorFiles();
  // One step in folder (a DOS path ending with a backslash), whose entries
  // the walk read, and, recursively, below it.
  void SearchFolder(const std::string& folder, const win::FolderWalk::Folder& listing);
  // Looks for name in folder and asks about each match; Yes fills setting.
  void OfferFoundFile(const std::string& folder, const std::string& name, std::string& setting);

  // How often at most the progress window shows the folder being searched.
  static constexpr std::chrono::milliseconds kFolderPaintInterval{50};

 private:
  bool AllSet() const;
  void SearchDrive(char letter);
  // Shows the folder at most every kFolderPaintInterval, or at once (now:
  // before a question about a file in it).
  void ShowFolder(const std::string& folder, bool now);
  // Offers the fat.db of the cache folder that folder's prefs.js names.
  void OfferPrefsCache(const std::string& folder);
  shell::Services& services_;
  shell::Settings& settings_;
  win::FolderWalk* walk_ = nullptr;  // of the drive being searched
  std::chrono::steady_clock::time_point last_paint_{};
};

// ConfigSearch(services, settings).SearchNavigatorFiles().
void SearchNavigatorFiles(shell::Services& services, shell::Settings& settings);

}  // namespace navigator

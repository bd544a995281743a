// The desktop menu that the Program Manager stand-in keeps: one menu folder
// per group, made of a directory entry, a merged menu file and one desktop
// entry per item, under the freedesktop data and config folders. Every file
// name is made from the group's name by escaping, so no name can lead
// outside these folders.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace progman {

struct MenuPlaces {
  std::filesystem::path data_home;    // $XDG_DATA_HOME or ~/.local/share
  std::filesystem::path config_home;  // $XDG_CONFIG_HOME or ~/.config
  static MenuPlaces FromEnvironment();
};

struct MenuItem {
  std::string command_line;  // the item's Windows command line
  std::string title;
  std::string exec;         // the Exec line's value, escaped already
  std::string working_dir;  // host folder
  std::string icon;         // the Icon line's value: a host picture or an icon name
};

class MenuStore {
 public:
  explicit MenuStore(MenuPlaces places) : places_(std::move(places)) {}

  bool GroupExists(const std::string& group) const;
  // Makes the group's folder entry and menu file when missing.
  bool CreateGroup(const std::string& group);
  // Adds an item, or replaces the one with the same command line.
  bool AddItem(const std::string& group, const MenuItem& item);
  // Writes the group's menu file anew from its items.
  bool ReloadGroup(const std::string& group);
  bool DeleteGroup(const std::string& group);

  // The file names of a group (for tests and the menu file).
  static std::string GroupId(const std::string& group);
  std::filesystem::path DirectoryFile(const std::string& group) const;
  std::filesystem::path MenuFile(const std::string& group) const;
  std::vector<std::filesystem::path> ItemFiles(const std::string& group) const;

 private:
  std::filesystem::path ApplicationsDir() const { return places_.data_home / "applications"; }
  MenuPlaces places_;
};

// Desktop entry value texts.
std::string Utf8FromAnsi(const std::string& text);
std::string EscapeValue(const std::string& text);
// One Exec argument, quoted and escaped as the desktop entry rules ask.
std::string ExecArgument(const std::string& arg);

}  // namespace progman

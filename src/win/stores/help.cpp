#include "win/stores/help.h"

#include <sstream>

#include "win/files/input_file.h"
#include "win/paths/ascii.h"
#include "win/paths/env.h"

namespace win {

namespace {

// A help file larger than this is not a help map.
constexpr int64_t kMaxHelpMapBytes = 16ll << 20;

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

bool HasFolder(const std::string& dos_path) {
  return dos_path.find_first_of("\\/:") != std::string::npos;
}

}  // namespace

void StreamHelpViewer::ShowPage(const std::filesystem::path& host_page) {
  if (out_ == nullptr) return;
  std::fprintf(out_, "help: %s\n", host_page.c_str());
  std::fflush(out_);
}

std::map<std::string, std::string> ReadHelpMap(const std::filesystem::path& host_file) {
  std::map<std::string, std::string> map;
  // Read only when it is a regular file: a FIFO in its place would hold the
  // program for ever.
  std::string text;
  if (ReadWholeFile(host_file, text, kMaxHelpMapBytes) != 0) return map;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == ';') continue;
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string key = UpperAscii(Trim(line.substr(0, eq)));
    std::string page = Trim(line.substr(eq + 1));
    if (!key.empty() && !page.empty()) map[key] = page;
  }
  return map;
}

std::filesystem::path Help::FindHelpFile(const std::string& help_file) const {
  if (help_file.empty()) return {};
  std::vector<std::string> candidates;
  if (HasFolder(help_file)) {
    candidates.push_back(help_file);
  } else {
    for (const auto& dir : search_dirs_) candidates.push_back(dir + help_file);
  }
  for (const auto& dos : candidates) {
    std::filesystem::path host = env_.ToHost(dos);
    std::error_code ec;
    if (!host.empty() && std::filesystem::is_regular_file(host, ec)) return host;
  }
  return {};
}

std::filesystem::path Help::PageFor(const std::string& help_file, HelpCommand command,
                                    unsigned long data) const {
  if (command == HelpCommand::Quit) return {};
  std::filesystem::path map_file = FindHelpFile(help_file);
  if (map_file.empty()) return {};
  auto map = ReadHelpMap(map_file);
  auto found = map.end();
  if (command == HelpCommand::Context) found = map.find(std::to_string(data));
  if (found == map.end()) found = map.find("CONTENTS");
  if (found == map.end()) return {};
  // Pages are named relative to the map file, with "/" or "\" between folders;
  // a name that climbs out of the map file's folder is not followed.
  std::string rel = found->second;
  for (char& c : rel) {
    if (c == '\\') c = '/';
  }
  std::filesystem::path rel_path(rel);
  if (rel_path.is_absolute()) return {};
  for (const auto& part : rel_path) {
    if (part == "..") return {};
  }
  // The page is found as every DOS path is, case-blind: an installer makes
  // the folders of a script line in capitals (HELP\SURFKEEP).
  std::string dos_page = env_.FromHost(map_file.parent_path());
  if (dos_page.empty()) return {};
  for (const auto& part : rel_path) {
    if (part.empty() || part == ".") continue;
    if (dos_page.back() != '\\') dos_page += '\\';
    dos_page += part.string();
  }
  std::filesystem::path page = env_.ToHost(dos_page);
  std::error_code ec;
  if (page.empty() || !std::filesystem::is_regular_file(page, ec)) return {};
  return page;
}

bool Help::WinHelp(const std::string& help_file, HelpCommand command, unsigned long data) {
  if (command == HelpCommand::Quit) {
    if (showing_) viewer_.CloseHelp();
    showing_ = false;
    return true;
  }
  std::filesystem::path page = PageFor(help_file, command, data);
  if (page.empty()) return false;
  viewer_.ShowPage(page);
  showing_ = true;
  return true;
}

}  // namespace win

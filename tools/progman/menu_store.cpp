/*
 * Keeps menu groups and their items as files: a directory entry per group, a desktop entry per
 * item and a menu file that ties them together. Nothing is cached; the methods read the state from
 * disk, and the directory entry decides whether a group exists. GroupId supplies the part of the
 * file names that links the three kinds. A group must be created before items are added, and both
 * steps end in ReloadGroup, which rebuilds the menu file from the item files then present.
 */
#include "menu_store.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "atomic_write.h"
#include "win/paths/ascii.h"

namespace fs = std::filesystem;

namespace progman {

namespace {

constexpr const char* kPrefix = "surfkeep-progman-";
constexpr const char* kCommandKey = "X-Surfkeep-Command=";

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Printable ASCII only: a host folder of other bytes is left out of the entry
// (which must be UTF-8); the Exec line changes into it anyway.
bool PlainText(const std::string& s) {
  for (char c : s) {
    if (c < 0x20 || c > 0x7e) return false;
  }
  return !s.empty();
}

bool MakeDirs(const fs::path& p) {
  std::error_code ec;
  fs::create_directories(p, ec);
  // create_directories returns false for a folder that was already there, so the result is asked
  // for separately.
  return fs::is_directory(p, ec);
}

}  // namespace

MenuPlaces MenuPlaces::FromEnvironment() {
  const char* home = std::getenv("HOME");
  fs::path h = home != nullptr ? home : ".";
  MenuPlaces p;
  const char* data = std::getenv("XDG_DATA_HOME");
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative or empty value is ignored and the folder under home is used, as when the variable
  // is unset.
  p.data_home = data != nullptr && data[0] == '/' ? fs::path(data) : h / ".local" / "share";
  p.config_home = config != nullptr && config[0] == '/' ? fs::path(config) : h / ".config";
  return p;
}

// Case is folded, so "Web Tools" and "WEB TOOLS" both give "web_20tools". The underscore itself
// becomes "_5f", which keeps escaped names distinct. Up to 64 characters the id is used as it is;
// beyond that it is "h" and sixteen hex digits.
std::string MenuStore::GroupId(const std::string& group) {
  static const char kHex[] = "0123456789abcdef";
  std::string id;
  for (char raw : group) {
    char c = win::LowerAsciiChar(raw);
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      id += c;
    } else {
      unsigned char u = static_cast<unsigned char>(c);
      id += '_';
      id += kHex[u >> 4];
      id += kHex[u & 15];
    }
  }
  if (id.empty() || id.size() > 64) {
    // Long (or empty) names: a hash of the case-folded name.
    uint64_t h = 1469598103934665603ull;
    for (char c : group)
      h = (h ^ static_cast<unsigned char>(win::LowerAsciiChar(c))) * 1099511628211ull;
    id = "h";
    for (int i = 15; i >= 0; --i) id += kHex[(h >> (4 * i)) & 15];
  }
  return id;
}

fs::path MenuStore::DirectoryFile(const std::string& group) const {
  return places_.data_home / "desktop-directories" / (kPrefix + GroupId(group) + ".directory");
}

fs::path MenuStore::MenuFile(const std::string& group) const {
  return places_.config_home / "menus" / "applications-merged" /
         (kPrefix + GroupId(group) + ".menu");
}

std::vector<fs::path> MenuStore::ItemFiles(const std::string& group) const {
  std::vector<fs::path> out;
  // An id holds no dash, so the closing dash keeps group "web" from picking up the files of
  // "web_20tools".
  std::string start = kPrefix + GroupId(group) + "-";
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(ApplicationsDir(), ec)) {
    std::string name = e.path().filename().string();
    if (name.rfind(start, 0) == 0 && name.size() > 8 &&
        name.compare(name.size() - 8, 8, ".desktop") == 0 && e.is_regular_file(ec)) {
      out.push_back(e.path());
    }
  }
  // Directory order is unspecified; sorting makes it repeatable, though by text, so "-10" comes
  // before "-2".
  std::sort(out.begin(), out.end());
  return out;
}

bool MenuStore::GroupExists(const std::string& group) const {
  std::error_code ec;
  return fs::is_regular_file(DirectoryFile(group), ec);
}

bool MenuStore::CreateGroup(const std::string& group) {
  if (group.empty()) return false;
  if (!MakeDirs(DirectoryFile(group).parent_path())) return false;
  // An existing group keeps its directory entry, and just its menu file is rebuilt.
  if (!GroupExists(group)) {
    std::string entry =
        "[Desktop Entry]\nType=Directory\nName=" + EscapeValue(Utf8FromAnsi(group)) +
        "\nIcon=folder\n";
    if (!WriteFileAtomically(DirectoryFile(group), entry)) return false;
  }
  return ReloadGroup(group);
}

bool MenuStore::AddItem(const std::string& group, const MenuItem& item) {
  if (!GroupExists(group) || !MakeDirs(ApplicationsDir())) return false;
  // The command line identifies an item within its group: adding it again overwrites the same file
  // with the new title, icon and folder.
  const std::string command_line = kCommandKey + EscapeValue(Utf8FromAnsi(item.command_line));
  fs::path target;
  int highest = 0;
  for (const fs::path& f : ItemFiles(group)) {
    std::string name = f.stem().string();
    // The number after the last dash, 7 for "surfkeep-progman-web-7". A new item takes the highest
    // plus one, so gaps are not refilled.
    highest = std::max(highest, std::atoi(name.c_str() + name.rfind('-') + 1));
    std::string text = ReadAll(f);
    // The line breaks on both sides demand a whole-line match, so a command that merely begins the
    // same does not count.
    if (text.find("\n" + command_line + "\n") != std::string::npos) target = f;
  }
  if (target.empty()) {
    target = ApplicationsDir() /
             (kPrefix + GroupId(group) + "-" + std::to_string(highest + 1) + ".desktop");
  }
  // exec goes in unescaped, so it must arrive ready for an Exec line; the other values are escaped
  // here.
  std::string entry =
      "[Desktop Entry]\nType=Application\nName=" + EscapeValue(Utf8FromAnsi(item.title)) +
      "\nExec=" + item.exec +
      (PlainText(item.working_dir) ? "\nPath=" + EscapeValue(item.working_dir) : "") +
      (PlainText(item.icon) ? "\nIcon=" + EscapeValue(item.icon) : "") +
      "\nTerminal=false\nCategories=Utility;\n" + command_line + "\n";
  return WriteFileAtomically(target, entry) && ReloadGroup(group);
}

bool MenuStore::ReloadGroup(const std::string& group) {
  if (!GroupExists(group)) return false;
  if (!MakeDirs(MenuFile(group).parent_path())) return false;
  // Lower-case letters, digits, dashes and underscores need no escaping in XML.
  const std::string id = kPrefix + GroupId(group);
  std::string menu =
      "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
      " \"http://www.freedesktop.org/standards/menu-spec/menu-1.0.dtd\">\n"
      "<Menu>\n  <Name>Applications</Name>\n  <Menu>\n    <Name>" +
      id + "</Name>\n    <Directory>" + id + ".directory</Directory>\n    <Include>\n";
  for (const fs::path& f : ItemFiles(group)) {
    menu += "      <Filename>" + f.filename().string() + "</Filename>\n";
  }
  menu += "    </Include>\n  </Menu>\n</Menu>\n";
  return WriteFileAtomically(MenuFile(group), menu);
}

bool MenuStore::DeleteGroup(const std::string& group) {
  if (!GroupExists(group)) return false;
  std::error_code ec;
  // RemoveFile stands before ok in the tests below, so a failure is remembered but the remaining
  // files are still tried.
  bool ok = true;
  // Only files (or links) go: a device, FIFO or socket under a menu file's
  // name stays.
  for (const fs::path& f : ItemFiles(group)) ok = RemoveFile(f) && ok;
  (void)RemoveFile(MenuFile(group));
  ok = RemoveFile(DirectoryFile(group)) && ok;
  // The menu folders go too when nothing else is left in them.
  for (const fs::path& dir :
       {MenuFile(group).parent_path(), MenuFile(group).parent_path().parent_path(),
        DirectoryFile(group).parent_path(), ApplicationsDir()}) {
    // The inner menu folder is listed before its parent, which can be empty only once the inner
    // one is gone.
    if (fs::is_empty(dir, ec)) fs::remove(dir, ec);
  }
  return ok;
}

std::string Utf8FromAnsi(const std::string& text) {
  std::string out;
  for (char ch : text) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7f) {
      out += ' ';  // no control characters in an entry
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      // The byte's value is taken as the code point and split over two bytes: 0xE9 becomes 0xC3
      // 0xA9.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Keeps a value on one line of the entry. Each character is handled once, so added backslashes are
// not escaped again.
std::string EscapeValue(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Two layers of escaping: first the quoting of the Exec line, then that of any entry value. One
// backslash thus becomes two, then four, and a dollar sign ends up behind two backslashes. A
// percent sign is doubled because a single one starts a field code.
std::string ExecArgument(const std::string& arg) {
  std::string quoted = "\"";
  for (char c : arg) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    if (c == '%') quoted += '%';
    quoted += c;
  }
  quoted += '"';
  return EscapeValue(quoted);
}

}  // namespace progman

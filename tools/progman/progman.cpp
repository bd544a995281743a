#include "progman.h"

#include <algorithm>
#include <fstream>
#include <vector>

#include "commands.h"
#include "win/paths/ascii.h"
#include "win/programs/program_start.h"

namespace progman {

namespace {

bool Named(const std::string& a, const char* b) { return win::EqualNoCase(a, b); }

bool PrintableAscii(const std::string& s) {
  for (char c : s) {
    if (c < 0x20 || c > 0x7e) return false;
  }
  return true;
}

std::string Hex(const std::string& s) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    out += kHex[c >> 4];
    out += kHex[c & 15];
  }
  return out;
}

std::string FileTitle(const std::string& command_line) {
  std::vector<std::string> words = win::SplitWindowsArguments(command_line);
  std::string program = words.empty() ? command_line : words[0];
  size_t slash = program.find_last_of("\\/:");
  std::string name = slash == std::string::npos ? program : program.substr(slash + 1);
  size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name.empty() ? command_line : name;
}

// Whether two host files hold the same bytes.
bool SameBytes(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec;
  if (a.empty() || b.empty() || !std::filesystem::is_regular_file(a, ec) ||
      !std::filesystem::is_regular_file(b, ec)) {
    return false;
  }
  auto size = std::filesystem::file_size(a, ec);
  if (ec || size != std::filesystem::file_size(b, ec) || ec) return false;
  std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
  std::vector<char> ba(1 << 16), bb(1 << 16);
  while (fa && fb) {
    fa.read(ba.data(), static_cast<std::streamsize>(ba.size()));
    fb.read(bb.data(), static_cast<std::streamsize>(bb.size()));
    if (fa.gcount() != fb.gcount() ||
        !std::equal(ba.begin(), ba.begin() + fa.gcount(), bb.begin())) {
      return false;
    }
    if (fa.gcount() == 0) break;
  }
  return fa.eof() && fb.eof();
}

}  // namespace

std::string Progman::Runner() const {
  std::filesystem::path installed = env_.ToHost("C:\\WINDOWS\\PROGMAN.EXE");
  if (!SameBytes(installed, self_)) return self_;
  std::error_code ec;
  std::filesystem::path real = std::filesystem::weakly_canonical(installed, ec);
  return ec ? installed.string() : real.string();
}

std::string Progman::IconOf(const std::string& command_line) const {
  std::vector<std::string> words = win::SplitWindowsArguments(command_line);
  std::string program = words.empty() ? std::string() : words[0];
  size_t dot = program.rfind('.');
  if (dot != std::string::npos && dot > program.find_last_of("\\:") + 1) program.resize(dot);
  if (!program.empty()) {
    for (const char* extension : {".PNG", ".SVG", ".XPM"}) {
      std::filesystem::path host = env_.ToHost(program + extension);
      std::error_code ec;
      if (!host.empty() && std::filesystem::is_regular_file(host, ec)) {
        std::filesystem::path real = std::filesystem::weakly_canonical(host, ec);
        return ec ? host.string() : real.string();
      }
    }
  }
  return "application-x-executable";
}

std::string ProgramFolder(const std::string& command_line) {
  std::vector<std::string> words = win::SplitWindowsArguments(command_line);
  std::string program = words.empty() ? std::string() : words[0];
  size_t slash = program.rfind('\\');
  if (slash == std::string::npos) return {};
  return program.substr(0, slash == 2 ? 3 : slash);
}

std::string Progman::ExecLine(const std::string& command_line, const std::string& folder) const {
  bool plain = PrintableAscii(command_line) && PrintableAscii(folder);
  std::string line = ExecArgument(Runner()) + " " + ExecArgument("--prefix") + " " +
                     ExecArgument(env_.Prefix().string());
  if (!folder.empty()) {
    line += " " + ExecArgument(plain ? "--dir" : "--dir-hex") + " " +
            ExecArgument(plain ? folder : Hex(folder));
  }
  return line + " " + ExecArgument(plain ? "--run" : "--run-hex") + " " +
         ExecArgument(plain ? command_line : Hex(command_line));
}

bool Progman::AddItem(const std::vector<std::string>& args) {
  if (args.empty() || args[0].empty() || current_.empty()) return false;
  MenuItem item;
  item.command_line = args[0];
  item.title = args.size() > 1 && !args[1].empty() ? args[1] : FileTitle(args[0]);
  // AddItem(CmdLine, Name, IconPath, IconIndex, X, Y, DefDir, ...): the
  // item's own working folder, else the folder of its program.
  std::string named_dir = args.size() > 6 ? args[6] : std::string();
  item.exec = ExecLine(args[0], named_dir);
  std::string folder = named_dir.empty() ? ProgramFolder(args[0]) : named_dir;
  std::filesystem::path host = folder.empty() ? std::filesystem::path() : env_.ToHost(folder);
  std::error_code ec;
  if (!host.empty()) host = std::filesystem::weakly_canonical(host, ec);
  item.working_dir = host.empty() || ec ? env_.Prefix().string() : host.string();
  item.icon = IconOf(args[0]);
  return store_.AddItem(current_, item);
}

bool Progman::Execute(const std::string& block) {
  auto commands = ParseBlock(block);
  if (!commands) return false;
  for (const Command& c : *commands) {
    const std::string group = c.args.empty() ? std::string() : c.args[0];
    bool ok = false;
    if (Named(c.name, "CreateGroup")) {
      ok = store_.CreateGroup(group);
      if (ok) current_ = group;
    } else if (Named(c.name, "ShowGroup")) {
      ok = store_.GroupExists(group);
      if (ok) current_ = group;
    } else if (Named(c.name, "AddItem")) {
      ok = AddItem(c.args);
    } else if (Named(c.name, "ReloadGroup")) {
      ok = store_.ReloadGroup(group);
    } else if (Named(c.name, "DeleteGroup")) {
      ok = store_.DeleteGroup(group);
      if (ok && MenuStore::GroupId(group) == MenuStore::GroupId(current_)) current_.clear();
    }
    if (!ok) return false;
  }
  return true;
}

}  // namespace progman

/*
 * Turns a block of program-group commands into calls on the menu store, building each item's Exec
 * line, working folder, title and icon from its Windows command line. Execute parses the whole
 * block first, then dispatches its commands in order and stops at the first that fails.
 * CreateGroup and ShowGroup set the current group that AddItem writes into, so one of them has to
 * succeed before any item can be added. Exec lines start the program picked by Runner, which
 * compares the installed PROGMAN.EXE with this program by bytes and then by build ID.
 */
#include "progman.h"

#include <algorithm>
#include <cstdint>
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

// Two uppercase digits per byte, so the result is plain ASCII whatever the input holds: the bytes
// 0x41 0xE9 become "41E9".
std::string Hex(const std::string& s) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    out += kHex[c >> 4];
    out += kHex[c & 15];
  }
  return out;
}

// Title for an item that was given none: the program's name without folder and extension, so
// C:\APPS\EDIT.EXE gives EDIT. A leading dot is kept as part of the name, and when nothing remains
// the whole command line serves as the title.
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
  // Comparing sizes first spares reading files that cannot match.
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
  // The loop also ends on a read error, so equality counts only if both streams reached their end.
  return fa.eof() && fb.eof();
}

// Reads size bytes at offset of a file into out; false when the file is shorter.
bool ReadAt(std::ifstream& in, uint64_t offset, size_t size, std::string& out) {
  out.assign(size, '\0');
  in.seekg(static_cast<std::streamoff>(offset));
  return static_cast<bool>(in.read(out.data(), static_cast<std::streamsize>(size)));
}

// Reads an unsigned little-endian number by going from the last byte to the first: bytes 34 12
// with width 2 give 0x1234. The caller must make sure that at + width lies within bytes.
uint64_t Little(const std::string& bytes, size_t at, size_t width) {
  uint64_t value = 0;
  for (size_t i = width; i-- > 0;) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// The GNU build ID of a 64-bit little-endian ELF program (the note that the
// linker writes and that stripping keeps), or empty when it has none.
std::string BuildId(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string header;
  if (!ReadAt(in, 0, 64, header) ||
      header.compare(0, 4,
                     "\x7f"
                     "ELF") != 0 ||
      header[4] != 2 || header[5] != 1) {
    return {};
  }
  const uint64_t table = Little(header, 0x20, 8);
  const uint64_t entry_size = Little(header, 0x36, 2);
  const uint64_t entries = Little(header, 0x38, 2);
  // Each entry is read as 0x38 bytes below, so a smaller stride is refused; a larger one is fine,
  // as entry_size is only used to step through the table.
  if (entry_size < 0x38) return {};
  for (uint64_t i = 0; i < entries; ++i) {
    std::string entry;
    if (!ReadAt(in, table + i * entry_size, 0x38, entry)) return {};
    if (Little(entry, 0, 4) != 4) continue;  // PT_NOTE
    const uint64_t size = Little(entry, 0x20, 8);
    std::string notes;
    // The size comes from the file, so it is capped at 64 KiB before a buffer of that size is
    // allocated.
    if (size > (1u << 16) || !ReadAt(in, Little(entry, 0x08, 8), size, notes)) continue;
    // Each note is a 12-byte header, then name and descriptor, both padded to 4 bytes. With a
    // 4-byte name and a 20-byte descriptor at offset 0, the descriptor starts at 16 and the next
    // note at 36.
    for (uint64_t at = 0; at + 12 <= size;) {
      const uint64_t name_size = Little(notes, at, 4), desc_size = Little(notes, at + 4, 4);
      const uint64_t desc = at + 12 + ((name_size + 3) & ~uint64_t{3});
      // This must precede the name comparison and substr, since it proves that name and descriptor
      // lie inside the buffer. The sizes are 32-bit values summed in 64 bits, so the addition
      // cannot wrap.
      if (desc + desc_size > size) break;
      if (Little(notes, at + 8, 4) == 3 && name_size == 4 &&
          notes.compare(at + 12, 4, "GNU\0", 4) == 0) {
        return notes.substr(desc, desc_size);  // NT_GNU_BUILD_ID
      }
      at = desc + ((desc_size + 3) & ~uint64_t{3});
    }
  }
  return {};
}

// Whether two host files are the same program: the same bytes, or the same
// build of it, one stripped of its symbols (as the distribution medium's
// copy is).
bool SameProgram(const std::filesystem::path& a, const std::filesystem::path& b) {
  if (SameBytes(a, b)) return true;
  std::error_code ec;
  if (a.empty() || b.empty() || !std::filesystem::is_regular_file(a, ec) ||
      !std::filesystem::is_regular_file(b, ec)) {
    return false;
  }
  const std::string id = BuildId(a);
  // Two files without a build ID would both give an empty string, so an empty ID must not count as
  // a match.
  return !id.empty() && id == BuildId(b);
}

}  // namespace

std::string Progman::Runner() const {
  std::filesystem::path installed = env_.ToHost("C:\\WINDOWS\\PROGMAN.EXE");
  if (!SameProgram(installed, self_)) return self_;
  std::error_code ec;
  // Resolves symbolic links, so the Exec line names the real file; if that fails, the unresolved
  // path is used.
  std::filesystem::path real = std::filesystem::weakly_canonical(installed, ec);
  return ec ? installed.string() : real.string();
}

std::string Progman::IconOf(const std::string& command_line) const {
  std::vector<std::string> words = win::SplitWindowsArguments(command_line);
  std::string program = words.empty() ? std::string() : words[0];
  size_t dot = program.rfind('.');
  // Only a dot in the last path part starts an extension. In C:\A.B\EDIT the dot is at 4 and the
  // last backslash at 6, so nothing is cut. Without a separator, npos + 1 wraps to 0, and the dot
  // just has to come after the first character.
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
  // One flag covers both texts: if either has a byte outside printable ASCII, both are passed in
  // hex through the -hex options.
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
  // Only a folder named in the command goes into the Exec line. The program's own folder, worked
  // out next, is used just for working_dir.
  item.exec = ExecLine(args[0], named_dir);
  std::string folder = named_dir.empty() ? ProgramFolder(args[0]) : named_dir;
  std::filesystem::path host = folder.empty() ? std::filesystem::path() : env_.ToHost(folder);
  std::error_code ec;
  if (!host.empty()) host = std::filesystem::weakly_canonical(host, ec);
  // The prefix folder stands in when there is no folder, when it has no host path or when
  // resolving it fails.
  item.working_dir = host.empty() || ec ? env_.Prefix().string() : host.string();
  item.icon = IconOf(args[0]);
  return store_.AddItem(current_, item);
}

bool Progman::Execute(const std::string& block) {
  auto commands = ParseBlock(block);
  if (!commands) return false;
  for (const Command& c : *commands) {
    const std::string group = c.args.empty() ? std::string() : c.args[0];
    // Stays false for a name that matches no branch, so an unknown command ends the block like a
    // failed one.
    bool ok = false;
    if (Named(c.name, "CreateGroup")) {
      ok = store_.CreateGroup(group);
      // Set only on success, so a failed command leaves the earlier current group in place.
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
      // Compared by ID because that is what the store's file names are made from, so differently
      // written names with one ID are the same group. Once cleared, AddItem fails until another
      // group is created or shown.
      if (ok && MenuStore::GroupId(group) == MenuStore::GroupId(current_)) current_.clear();
    }
    if (!ok) return false;
  }
  return true;
}

}  // namespace progman

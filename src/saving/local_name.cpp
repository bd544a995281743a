#include "saving/local_name.h"

#include "cacheindex/scan_run.h"
#include "saving/localize_page.h"
#include "shell/messages.h"
#include "shell/pascal.h"
#include "shell/services.h"
#include "shell/strings.h"
#include "win/files/files.h"
#include "win/paths/ascii.h"

namespace saving {

namespace {

constexpr long kMaxNameLength = 11;

// Characters a file name cannot hold on the platform; each becomes "_".
bool Forbidden(char ch) {
  switch (ch) {
    case '*':
    case ',':
    case '/':
    case ':':
    case ';':
    case '<':
    case '=':
    case '>':
    case '?':
    case '[':
    case '\\':
    case ']':
    case '|':
    case '"':
      return true;
    default:
      return false;
  }
}

// The character that follows c in the order 0 ... 9, a ... z; past "z" it is
// the byte after it, which ends the search for a free name.
char NextHigh(char c) { return c == '9' ? 'a' : static_cast<char>(c + 1); }

// Whether anything of that name lies in the local directory: a file (hidden
// and system files too), a folder, a device or a link, dangling or not, since
// the new file could not be made there. Local names hold no wildcard, so one
// look at the name answers; while the run keeps folder listings the look is
// the listing's. The name a page is moved to while it is rewritten is always
// taken: a saved file holding it would stop the rewrite of every later page.
bool Taken(const shell::Services& services, const std::string& folder, const std::string& name) {
  return win::EqualNoCase(name, kRewriteTempName) || win::EntryExists(services.env, folder + name);
}

// Position of the first dot of name; one past its end when it has none.
long DotOf(const std::string& name) {
  long dot = shell::Pos(".", name);
  return dot > 0 ? dot : static_cast<long>(name.size()) + 1;
}

}  // namespace

std::string LocalFileName(std::string_view url, std::string_view letter) {
  const long b = shell::LastPos('/', url);
  const long length = static_cast<long>(url.size());
  std::string name;
  if (b < 4 || url[static_cast<size_t>(b - 2)] == '/' || b == length) {
    name = "index_0.htm";
  } else {
    name = shell::Copy(url, b + 1, length - b);
  }
  long d = shell::Pos(".", name);
  if (d == 0) {
    name += ".";
    d = static_cast<long>(name.size());
  }
  const char kind = letter.empty() ? '\0' : letter[0];
  const std::string stem = shell::Copy(name, 1, d);
  switch (kind) {
    case 't':
      name = stem + "htm";
      break;
    case 'g':
      name = stem + "gif";
      break;
    case 'j':
      name = stem + "jpg";
      break;
    default:
      name = stem + shell::Copy(name, shell::LastPos('.', name) + 1, 3);
  }
  if (name.back() == '.') name += "ufo";
  for (char& ch : name) {
    if (Forbidden(ch)) ch = '_';
  }
  const long over = static_cast<long>(name.size()) - kMaxNameLength;
  if (over > 0) shell::Delete(name, shell::Pos(".", name) - over, over);
  if (name == "index.htm") name = "index0.htm";
  return name;
}

void MakeUniqueName(shell::Services& services, const cacheindex::ScanRun& run, std::string& name,
                    std::string_view reserved) {
  char high = '0';
  char low = 'a';
  const std::string folder = run.Save.LocalDir + "\\";
  while (high <= 'z' && (win::EqualNoCase(name, reserved) || Taken(services, folder, name))) {
    if (high == '0' && low == 'a') {
      long dot = DotOf(name);
      if (dot >= 8) shell::Delete(name, 7, dot - 7);
      shell::Insert("0a", name, DotOf(name));
    }
    const size_t dot = static_cast<size_t>(DotOf(name) - 1);
    if (low < 'z') {
      ++low;
      name[dot - 1] = low;
    } else {
      high = NextHigh(high);
      name[dot - 2] = high;
      name[dot - 1] = 'b';
      low = 'b';
    }
  }
  if (high > 'z')
    shell::FatalBox(services, "Duplicate file names (too many files in local directory)");
}

}  // namespace saving

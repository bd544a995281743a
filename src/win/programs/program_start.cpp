/*
 * Starts host programs from Windows command lines. WinExec has Parse find the program through
 * FindProgram and cut up its arguments, then spawns it with an adjusted copy of the environment
 * and a pipe on which it can report. The wait ends when the pipe has a word or is closed, the
 * program ends, or the time runs out. Programs not seen to end there stay in running_ until
 * ReapEnded collects them, at a later WinExec or at destruction; those still running are not
 * waited for.
 */
#include "win/programs/program_start.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "win/paths/env.h"
#include "win/paths/file_url.h"

extern char** environ;

namespace win {

namespace {

// The descriptor number of the ready pipe in a started program.
constexpr int kChildReadyFd = 3;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

size_t LastSeparator(const std::string& name) { return name.find_last_of("\\/:"); }

bool HasFolder(const std::string& name) { return LastSeparator(name) != std::string::npos; }

// The dot must come after the last separator: "C:\A.B\PROG" has no extension.
bool HasExtension(const std::string& name) {
  size_t sep = LastSeparator(name);
  size_t dot = name.rfind('.');
  return dot != std::string::npos && (sep == std::string::npos || dot > sep);
}

std::string JoinDos(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '\\' || dir.back() == '/') return dir + name;
  return dir + "\\" + name;
}

bool IsRegularFile(const std::filesystem::path& p) {
  struct stat st;
  return !p.empty() && ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsDirectory(const std::filesystem::path& p) {
  struct stat st;
  return !p.empty() && ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int ExecErrorFromErrno(int err) {
  switch (err) {
    case ENOENT:
      return kExecFileNotFound;
    case ENOTDIR:
      return kExecPathNotFound;
    case EACCES:
    case EPERM:
      return kExecAccessDenied;
    case ENOEXEC:
      return kExecBadFormat;
    case ENOMEM:
    case EAGAIN:
      return kExecNoMemory;
    default:
      return kExecGeneralFailure;
  }
}

// A descriptor moved to 10 or above, close-on-exec, so that it never lands on
// the child's ready descriptor by chance.
int HighDescriptor(int fd) {
  // The old descriptor is closed even when the copy fails, so the caller owns only the result.
  int high = ::fcntl(fd, F_DUPFD_CLOEXEC, 10);
  ::close(fd);
  return high;
}

// WinExec drops these entries from the copied environment and appends its own, so that an
// inherited duplicate cannot be found first by the child.
bool IsOurVariable(const char* entry) {
  return std::strncmp(entry, "SURFKEEP_PREFIX=", 16) == 0 ||
         std::strncmp(entry, "SURFKEEP_SHOW=", 14) == 0 ||
         std::strncmp(entry, "SURFKEEP_READY_FD=", 18) == 0;
}

}  // namespace

// Cuts text at blanks outside quotes: a "b c" d\"e gives the three arguments a, b c and d"e. An
// empty pair of quotes yields an empty argument, and an unclosed quote runs to the end.
std::vector<std::string> SplitWindowsArguments(const std::string& text) {
  std::vector<std::string> args;
  size_t i = 0;
  const size_t n = text.size();
  while (true) {
    while (i < n && IsBlank(text[i])) ++i;
    if (i >= n) break;
    std::string arg;
    bool quoted = false;
    while (i < n && (quoted || !IsBlank(text[i]))) {
      char c = text[i];
      if (c == '\\') {
        size_t count = 0;
        while (i < n && text[i] == '\\') {
          ++count;
          ++i;
        }
        if (i < n && text[i] == '"') {
          // Before a quote, each pair of backslashes gives one. Three and a quote give a backslash
          // and a literal quote; two give a backslash, and the quote then toggles.
          arg.append(count / 2, '\\');
          if (count % 2 == 1) {
            arg += '"';
            ++i;
          }  // else the quote toggles in the next round
        } else {
          // Backslashes not followed by a quote are kept as they are, so DOS paths need no
          // doubling.
          arg.append(count, '\\');
        }
      } else if (c == '"') {
        // A doubled quote inside quotes is one literal quote, and the quoted part goes on.
        if (quoted && i + 1 < n && text[i + 1] == '"') {
          arg += '"';
          i += 2;
        } else {
          quoted = !quoted;
          ++i;
        }
      } else {
        arg += c;
        ++i;
      }
    }
    args.push_back(arg);
  }
  return args;
}

HostProgramStarter::HostProgramStarter(Env& env, std::string application_dir, int ready_timeout_ms)
    : env_(env),
      application_dir_(std::move(application_dir)),
      ready_timeout_ms_(ready_timeout_ms) {}

HostProgramStarter::~HostProgramStarter() { ReapEnded(); }

// Both spellings are tried in one folder before the next: for "PROG", PROG.exe and then PROG.
// Folder order thus outranks the extension.
std::string HostProgramStarter::FindProgram(const std::string& dos_name) const {
  if (dos_name.empty()) return {};
  std::vector<std::string> names;
  if (!HasExtension(dos_name)) names.push_back(dos_name + ".exe");
  names.push_back(dos_name);
  std::vector<std::string> dirs;
  if (HasFolder(dos_name)) {
    // With an empty folder JoinDos leaves the name alone, so only the place it states is tried.
    dirs.push_back("");
  } else {
    if (!application_dir_.empty()) dirs.push_back(application_dir_);
    dirs.push_back(env_.CurrentDir());
    dirs.push_back("C:\\WINDOWS\\SYSTEM32");
    dirs.push_back("C:\\WINDOWS\\SYSTEM");
    dirs.push_back("C:\\WINDOWS");
  }
  for (const auto& dir : dirs) {
    for (const auto& name : names) {
      std::filesystem::path host = env_.ToHost(JoinDos(dir, name));
      if (IsRegularFile(host)) return host.string();
    }
  }
  return {};
}

ParsedCommandLine HostProgramStarter::Parse(const std::string& command_line) const {
  ParsedCommandLine p;
  std::string rest;
  if (!command_line.empty() && command_line[0] == '"') {
    size_t close = command_line.find('"', 1);
    p.program = command_line.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    if (close != std::string::npos) rest = command_line.substr(close + 1);
    p.host_program = FindProgram(p.program);
  } else {
    size_t first_end = 0;
    while (first_end < command_line.size() && !IsBlank(command_line[first_end])) ++first_end;
    p.program = command_line.substr(0, first_end);
    rest = command_line.substr(first_end);
    // A command line that begins with a blank names no program.
    if (!p.program.empty()) {
      size_t end = first_end;
      // An unquoted path may hold blanks, so the candidate grows word by word and the shortest
      // that exists wins. For "C:\My Prog\a.exe x", "C:\My" is tried first, then "C:\My
      // Prog\a.exe", which leaves " x" as rest.
      while (true) {
        std::string candidate = command_line.substr(0, end);
        // In a run of blanks the candidate would end in a blank; it is passed over until the next
        // word is complete.
        if (!IsBlank(candidate.back())) {
          std::string host = FindProgram(candidate);
          if (!host.empty()) {
            p.program = candidate;
            p.host_program = host;
            rest = command_line.substr(end);
            break;
          }
        }
        if (end >= command_line.size()) break;
        end = command_line.find_first_of(" \t", end + 1);
        if (end == std::string::npos) end = command_line.size();
      }
    }
  }
  if (p.host_program.empty()) {
    p.error = kExecFileNotFound;
    if (HasFolder(p.program)) {
      // The separator is kept, so that "C:\X.EXE" asks about "C:\" and not about "C:".
      std::string folder = p.program.substr(0, LastSeparator(p.program) + 1);
      if (!IsDirectory(env_.ToHost(folder))) p.error = kExecPathNotFound;
    }
  }
  p.args = SplitWindowsArguments(rest);
  return p;
}

// Collects ended children without blocking and tells whether some still run.
bool HostProgramStarter::ReapEnded() {
  for (auto it = running_.begin(); it != running_.end();) {
    pid_t r = ::waitpid(*it, nullptr, WNOHANG);
    if (r < 0 && errno == EINTR) continue;
    if (r != 0) {  // ended and collected, or no longer a child of ours
      it = running_.erase(it);
    } else {
      ++it;
    }
  }
  return !running_.empty();
}

int HostProgramStarter::WinExec(const std::string& command_line, int show) {
  ReapEnded();
  ParsedCommandLine p = Parse(command_line);
  if (p.host_program.empty()) return p.error;

  std::vector<std::string> argv_text;
  argv_text.push_back(p.host_program);
  for (const auto& a : p.args) argv_text.push_back(HostFileUrl(env_, a));
  std::vector<char*> argv;
  // argv points into the strings of argv_text, which must not grow or change from here until the
  // spawn; envp relies on env_text in the same way.
  for (auto& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);

  std::vector<std::string> env_text;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
    if (!IsOurVariable(*e)) env_text.emplace_back(*e);
  }
  env_text.push_back("SURFKEEP_PREFIX=" + env_.Prefix().string());
  env_text.push_back("SURFKEEP_SHOW=" + std::to_string(show));
  env_text.push_back("SURFKEEP_READY_FD=" + std::to_string(kChildReadyFd));
  std::vector<char*> envp;
  for (auto& e : env_text) envp.push_back(e.data());
  envp.push_back(nullptr);

  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return kExecNoMemory;
  int ready_read = HighDescriptor(fds[0]);
  int ready_write = HighDescriptor(fds[1]);
  if (ready_read < 0 || ready_write < 0) {
    if (ready_read >= 0) ::close(ready_read);
    if (ready_write >= 0) ::close(ready_write);
    return kExecNoMemory;
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  // The copy on descriptor 3 lacks the close-on-exec flag and so survives into the program, while
  // both original ends close there.
  posix_spawn_file_actions_adddup2(&actions, ready_write, kChildReadyFd);
  std::filesystem::path cwd = env_.ToHost(env_.CurrentDir());
  // Without a host folder for the current DOS directory, the program starts in the starter's own
  // working directory.
  if (IsDirectory(cwd)) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t mask;
  sigemptyset(&mask);
  // Blocked and ignored signals are both inherited across exec, so the mask is emptied and the
  // listed signals are put back to their defaults.
  posix_spawnattr_setsigmask(&attr, &mask);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (int sig : {SIGPIPE, SIGXFSZ, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGCHLD})
    sigaddset(&defaults, sig);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  // Its own process group: a started program outlives a Ctrl-C of its starter.
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

  pid_t pid = 0;
  int rc = ::posix_spawn(&pid, p.host_program.c_str(), &actions, &attr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  ::close(ready_write);
  // posix_spawn returns the error number itself instead of setting errno.
  if (rc != 0) {
    ::close(ready_read);
    return ExecErrorFromErrno(rc);
  }

  // Wait, as WinExec does, until the program is ready for input: it writes to
  // or closes the ready pipe, or ends, or the time runs out.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ready_timeout_ms_);
  bool exited = false;
  int not_started = -1;
  // The starter's write end is closed by now, so a program that ends or closes its end without a
  // word shows up as end-of-file.
  while (true) {
    pollfd pfd{ready_read, POLLIN, 0};
    // Short waits let the loop notice an ended program even while another process holds the pipe
    // open, and check the deadline; the wait can overrun it by about one slice.
    int r = ::poll(&pfd, 1, 50);
    if (r > 0) {
      // "E" and a code: the program could not start after all.
      char word[8] = {};
      ssize_t n = ::read(ready_read, word, sizeof word - 1);
      // "E2" is two bytes and gives 2, while the single byte "1" leaves not_started at -1. The
      // last byte of word stays zero, so atoi has an end to stop at.
      if (n > 1 && word[0] == 'E') not_started = std::atoi(word + 1);
      break;
    }
    if (r < 0 && errno != EINTR) break;
    if (::waitpid(pid, nullptr, WNOHANG) == pid) {
      exited = true;
      break;
    }
    if (std::chrono::steady_clock::now() >= deadline) break;
  }
  ::close(ready_read);
  // A program seen to end has been collected by waitpid already, and its number may be reused, so
  // it must not enter running_. One that reported "E" does enter, to be collected later.
  if (!exited) running_.push_back(pid);
  started_.push_back({command_line, p.host_program, argv_text, show, pid});
  // Running out of time is not a failure: a program that has said nothing yet counts as started.
  if (not_started >= 0 && not_started < kExecFirstSuccess) return not_started;
  return kExecStarted;
}

}  // namespace win

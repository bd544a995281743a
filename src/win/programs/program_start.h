// Program start (WinExec): a Windows command line is parsed as Windows parses
// it, the program's DOS path is mapped to the host, and the program is started
// with an argument vector, never through a shell.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace win {

class Env;

// Show modes of a started program's window.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_SHOWMINNOACTIVE = 7;

// WinExec results: 32 and above mean the program was started.
inline constexpr int kExecFirstSuccess = 32;
inline constexpr bool ExecStarted(int code) { return code >= kExecFirstSuccess; }
inline constexpr int kExecStarted = 33;
inline constexpr int kExecFileNotFound = 2;
inline constexpr int kExecPathNotFound = 3;
inline constexpr int kExecAccessDenied = 5;
inline constexpr int kExecNoMemory = 8;
inline constexpr int kExecBadFormat = 11;
inline constexpr int kExecGeneralFailure = 31;

class ProgramStarter {
 public:
  virtual ~ProgramStarter() = default;
  // Starts a command line with a show mode and returns Windows' code.
  virtual int WinExec(const std::string& command_line, int show) = 0;
};

// The program part and the arguments of a Windows command line.
struct ParsedCommandLine {
  std::string program;            // DOS path as it stands (quotes removed)
  std::string host_program;       // empty when it was not found
  std::vector<std::string> args;  // after the program, split as the C run-time does
  int error = 0;                  // 0, or kExecFileNotFound / kExecPathNotFound
};

// Splits arguments the way the Windows C run-time does: blanks and tabs
// separate, double quotes group, 2n backslashes before a quote give n and the
// quote toggles, 2n+1 give n and a literal quote, other backslashes stay.
std::vector<std::string> SplitWindowsArguments(const std::string& text);

// Starts programs on the host. The child gets SURFKEEP_PREFIX (this prefix),
// SURFKEEP_SHOW (the show mode) and SURFKEEP_READY_FD (a pipe it may write a
// byte to, or close, once it serves); stdin and stdout are /dev/null and the
// working folder is the current DOS directory. Like WinExec, the call returns
// when the program is ready, has ended, or after ready_timeout_ms.
class HostProgramStarter : public ProgramStarter {
 public:
  struct Started {
    std::string command_line;
    std::string host_program;
    std::vector<std::string> argv;  // as passed to the program, argv[0] included
    int show = 0;
    pid_t pid = 0;
  };

  // application_dir: the DOS folder searched first for a program named
  // without a folder (the running program's own); may be empty.
  explicit HostProgramStarter(Env& env, std::string application_dir = {},
                              int ready_timeout_ms = 3000);
  ~HostProgramStarter() override;

  int WinExec(const std::string& command_line, int show) override;

  // Resolves the program of a command line. An unquoted program path with
  // blanks is tried piece by piece, as CreateProcess does: for
  // "C:\Program Files\Nav\nav.exe x" first "C:\Program", then
  // "C:\Program Files\Nav\nav.exe", then the whole line. A name without an
  // extension is tried with ".exe" first and then as spelled (host programs
  // have none); a name without a folder is searched in the application
  // folder, the current directory and the Windows folders.
  ParsedCommandLine Parse(const std::string& command_line) const;

  // Every successful start, in order.
  const std::vector<Started>& started() const { return started_; }

  // Collects the started programs that have ended, without waiting for the
  // others, so that none stays behind as a zombie. True while some still run.
  // Only this starter's own children are collected.
  bool ReapEnded();

 private:
  std::string FindProgram(const std::string& dos_name) const;

  Env& env_;
  std::string application_dir_;
  int ready_timeout_ms_;
  std::vector<Started> started_;
  std::vector<pid_t> running_;
};

}  // namespace win

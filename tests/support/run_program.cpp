/*
 * Starts a program in a child process, waits for it to end and returns its exit code and captured
 * output. The output goes through files in the scratch directory, so a long output cannot fill a
 * pipe and block the child. Runs that overlap need separate scratch directories, because the file
 * names are fixed.
 */
#include "support/run_program.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace testing_support {

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

ProgramResult RunProgram(const fs::path& scratch_dir, std::vector<std::string> args,
                         StdoutMode out) {
  const fs::path out_file = scratch_dir / "stdout", err_file = scratch_dir / "stderr";
  // These pointers lead into the strings of args, which must stay unchanged until execv.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(::open("/dev/null", O_RDONLY), 0);
    if (out == StdoutMode::Capture) {
      ::dup2(::open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
    } else if (out == StdoutMode::Closed) {
      ::close(1);
    } else {
      // With the read end closed, the child's first write to stdout raises SIGPIPE or fails with
      // EPIPE.
      int p[2];
      if (::pipe(p) != 0) ::_exit(126);
      ::close(p[0]);
      ::dup2(p[1], 1);
    }
    ::dup2(::open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ProgramResult r;
  // A child ended by SIGPIPE, signal 13, gives 141.
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  // Only Capture creates this file; in the other modes the text is empty.
  r.out = Slurp(out_file);
  r.err = Slurp(err_file);
  std::error_code ec;
  fs::remove(out_file, ec);
  fs::remove(err_file, ec);
  return r;
}

}  // namespace testing_support

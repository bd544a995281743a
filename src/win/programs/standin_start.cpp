#include "win/programs/standin_start.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

#include "win/dde/dde_socket.h"
#include "win/paths/env.h"

namespace win {

bool DdeServiceAnswers(const std::filesystem::path& dde_dir, const std::string& service,
                       const std::string& topic) {
  SocketDdeClient client(dde_dir);
  HConv conv = client.Connect(service, topic);
  if (conv == 0) return false;
  client.Disconnect(conv);
  return true;
}

std::vector<std::filesystem::path> StandInCandidates(
    const char* variable, const std::filesystem::path& self, const std::vector<std::string>& names,
    const std::vector<std::filesystem::path>& others) {
  std::vector<std::filesystem::path> out;
  if (const char* chosen = std::getenv(variable); chosen != nullptr) {
    if (chosen[0] != '\0') out.emplace_back(chosen);
    return out;
  }
  if (!self.empty()) {
    for (const std::string& name : names) out.push_back(self.parent_path() / name);
  }
  for (const auto& p : others) {
    if (!p.empty()) out.push_back(p);
  }
  return out;
}

bool IsProgram(const std::filesystem::path& file) {
  struct stat st;
  return !file.empty() && ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
         ::access(file.c_str(), X_OK) == 0;
}

bool StartStandIn(const std::filesystem::path& program, const std::vector<std::string>& args,
                  int timeout_ms) {
  // Everything the children need is made before fork: between fork and exec
  // they only make async-signal-safe calls.
  std::string path = program.string();
  std::vector<std::string> words{path};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  // Its complaints reach a terminal, never a pipe that a caller reads to
  // its end (which would then wait for the stand-in's end).
  const bool keep_stderr = ::isatty(2) == 1;
  pid_t middle = ::fork();
  if (middle < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return false;
  }
  if (middle == 0) {
    // The middle process ends at once, so the stand-in belongs to init.
    pid_t standin = ::fork();
    if (standin != 0) ::_exit(standin < 0 ? 1 : 0);
    ::setsid();
    int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
      ::dup2(null, 0);
      if (!keep_stderr) ::dup2(null, 2);
    }
    ::dup2(fds[1], 1);
    ::execv(path.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  int status = 0;
  while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
  }
  std::string got;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  bool ready = false;
  while (!ready) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now())
                    .count();
    if (left <= 0) break;
    pollfd pfd{fds[0], POLLIN, 0};
    if (::poll(&pfd, 1, static_cast<int>(left)) <= 0) break;
    char buf[256];
    ssize_t n = ::read(fds[0], buf, sizeof buf);
    if (n <= 0) break;  // the stand-in ended, or closed its output
    got.append(buf, static_cast<size_t>(n));
    ready = got.rfind("ready\n", 0) == 0 || got.find("\nready\n") != std::string::npos;
  }
  ::close(fds[0]);
  return ready;
}

bool ServeOnDemand(const std::filesystem::path& prefix, const std::string& service,
                   const std::string& topic, const std::vector<std::filesystem::path>& candidates,
                   int idle_exit_seconds, int after_last_seconds) {
  const std::filesystem::path dde_dir = DdeDir(prefix);
  if (DdeServiceAnswers(dde_dir, service, topic)) return true;
  std::vector<std::string> args{"--prefix", prefix.string(), "--idle-exit",
                                std::to_string(idle_exit_seconds)};
  if (after_last_seconds > 0) {
    args.insert(args.end(), {"--exit-after-last", std::to_string(after_last_seconds)});
  }
  // A candidate that is no stand-in of this system (a foreign program of the
  // same name in a Windows folder) fails to start or to say it is ready.
  for (const auto& program : candidates) {
    if (IsProgram(program) && StartStandIn(program, args, 10000)) {
      return true;
    }
  }
  return false;
}

bool ServeProgmanOnDemand(const Env& env, const std::filesystem::path& self,
                          const std::filesystem::path& build_path, int idle_exit_seconds,
                          int after_last_seconds) {
  // An installed package keeps its stand-ins in <bin>/../lib/surfkeep.
  std::filesystem::path packaged;
  if (!self.empty()) {
    packaged =
        (self.parent_path() / ".." / "lib" / "surfkeep" / "surfkeep-progman").lexically_normal();
  }
  return ServeOnDemand(
      env.Prefix(), "PROGMAN", "PROGMAN",
      StandInCandidates("SURFKEEP_PROGMAN_STANDIN", self, {"surfkeep-progman", "PROGMAN.EXE"},
                        {packaged, env.ToHost("C:\\WINDOWS\\PROGMAN.EXE"), build_path}),
      idle_exit_seconds, after_last_seconds);
}

}  // namespace win

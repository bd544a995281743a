// surfkeep-progman: stands in for Program Manager on the DDE service PROGMAN.
//
//   surfkeep-progman [--prefix DIR] [--log FILE] [--idle-exit SECONDS]
//                    [--exit-after-last SECONDS]
//   surfkeep-progman [--prefix DIR] [--dir DOSPATH | --dir-hex HEX]
//                    --run COMMANDLINE | --run-hex HEX
//
// Serving, it carries out the execute blocks on the desktop menu under
// $XDG_DATA_HOME and $XDG_CONFIG_HOME and acknowledges each (negatively for
// a malformed block or a failed command); with --log it also appends each
// block, as received, as one line to FILE. Prints "ready" once it serves;
// ends on SIGTERM or SIGINT, or after SECONDS without a message, or (with
// --exit-after-last, as the installer starts it) SECONDS after its last
// conversation ended.
// With --run it starts an item's command line through the environment's
// program start, in the folder --dir names or else its program's folder, as
// the menu entries do.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "menu_store.h"
#include "progman.h"
#include "win/dde/dde_socket.h"
#include "win/paths/ascii.h"
#include "win/paths/env.h"
#include "win/programs/program_ready.h"
#include "win/programs/program_start.h"

namespace {

win::DdeServer* g_server = nullptr;

void OnStopSignal(int) {
  if (g_server != nullptr) g_server->Stop();
}

int Usage(const std::string& message) {
  std::fprintf(stderr, "surfkeep-progman: %s\n", message.c_str());
  std::fprintf(stderr,
               "usage: surfkeep-progman [--prefix DIR] [--log FILE] [--idle-exit SECONDS]"
               " [--exit-after-last SECONDS]\n"
               "       surfkeep-progman [--prefix DIR] [--dir DOSPATH | --dir-hex HEX]"
               " --run COMMANDLINE | --run-hex HEX\n");
  return 2;
}

bool FromHex(const std::string& hex, std::string& out) {
  if (hex.size() % 2 != 0) return false;
  out.clear();
  for (size_t i = 0; i < hex.size(); i += 2) {
    char* end = nullptr;
    std::string byte = hex.substr(i, 2);
    long v = std::strtol(byte.c_str(), &end, 16);
    if (end != byte.c_str() + 2) return false;
    out += static_cast<char>(v);
  }
  return true;
}

void AppendLine(const std::string& file, const std::string& text) {
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    std::fprintf(stderr, "surfkeep-progman: cannot open %s: %s\n", file.c_str(),
                 std::strerror(errno));
    return;
  }
  std::string line = text + "\n";
  if (::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
    std::fprintf(stderr, "surfkeep-progman: cannot write %s\n", file.c_str());
  }
  ::close(fd);
}

int RunItem(win::Env& env, const std::string& command_line, const std::string& dir) {
  std::string folder = dir.empty() ? progman::ProgramFolder(command_line) : dir;
  if (!folder.empty()) env.ChDir(folder);
  win::HostProgramStarter starter(env);
  int code = starter.WinExec(command_line, win::SW_SHOWNORMAL);
  if (code < 32) {
    std::fprintf(stderr, "surfkeep-progman: cannot start %s (code %d)\n", command_line.c_str(),
                 code);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string prefix, log, run, dir;
  bool has_run = false;
  double idle_exit = 0, after_last = 0;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--prefix") {
      if (!value(prefix)) return Usage("--prefix needs a folder");
    } else if (a == "--log") {
      if (!value(log) || log.empty()) return Usage("--log needs a file");
    } else if (a == "--idle-exit") {
      char* end = nullptr;
      if (!value(v)) return Usage("--idle-exit needs seconds");
      idle_exit = std::strtod(v.c_str(), &end);
      if (end == v.c_str() || *end != '\0' || idle_exit < 0)
        return Usage("--idle-exit needs seconds");
    } else if (a == "--exit-after-last") {
      char* end = nullptr;
      if (!value(v)) return Usage("--exit-after-last needs seconds");
      after_last = std::strtod(v.c_str(), &end);
      if (end == v.c_str() || *end != '\0' || after_last < 0)
        return Usage("--exit-after-last needs seconds");
    } else if (a == "--dir") {
      if (!value(dir)) return Usage("--dir needs a DOS path");
    } else if (a == "--dir-hex") {
      if (!value(v) || !FromHex(v, dir)) return Usage("--dir-hex needs hexadecimal bytes");
    } else if (a == "--run") {
      if (!value(run)) return Usage("--run needs a command line");
      has_run = true;
    } else if (a == "--run-hex") {
      if (!value(v) || !FromHex(v, run)) return Usage("--run-hex needs hexadecimal bytes");
      has_run = true;
    } else {
      return Usage("unknown option " + a);
    }
  }
  win::Env env(prefix.empty() ? win::Env::DefaultPrefix() : std::filesystem::path(prefix));
  if (has_run) return RunItem(env, run, dir);

  std::error_code ec;
  std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
  progman::MenuStore store(progman::MenuPlaces::FromEnvironment());
  progman::Progman pm(env, store, self);
  win::DdeServer server(win::DdeDir(env.Prefix()));
  server.on_connect = [](const std::string&, const std::string& topic) {
    return win::EqualNoCase(topic, "PROGMAN");
  };
  server.on_execute = [&](const win::DdeServer::Conversation&, const std::string& block) {
    if (!log.empty()) AppendLine(log, block);
    return pm.Execute(block);
  };
  struct sigaction sa {};
  sa.sa_handler = OnStopSignal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
  signal(SIGPIPE, SIG_IGN);
  g_server = &server;
  if (!server.Serve("PROGMAN")) {
    std::fprintf(stderr, "surfkeep-progman: %s\n", server.error().c_str());
    g_server = nullptr;
    return 1;
  }
  // Tell a starter that waits for this program to be ready, as WinExec does.
  win::AnnounceReady();
  server.Run(static_cast<int>(idle_exit * 1000), static_cast<int>(after_last * 1000));
  g_server = nullptr;
  return 0;
}

// surfkeep-navigator: stands in for the browser on the DDE topic WWW_OpenURL.
//
//   surfkeep-navigator [--prefix DIR] [--service NAME]... [--log FILE]
//                      [--open-with COMMAND] [--idle-exit SECONDS] [WORD...]
//
// Serves each named service (default "Netscape"). For each request it opens
// the URL of the item's first field with xdg-open (or COMMAND, one program
// run with the URL as its only argument, never through a shell), after
// translating file:///X|/... through the prefix's drives; with --log it
// appends the item text as received, one line per request, instead.
//
// Its other words, joined by single blanks, are one address, as a browser
// reads the rest of its command line: a page path with blanks arrives in
// several words. The address is opened (or logged) like a request. When
// another browser already serves, the address is handed to it over DDE and
// this one ends; when that one does not take it, this one opens it itself.
// Prints "ready" once it serves; ends on SIGTERM or SIGINT, or after SECONDS
// without a request.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "win/dde/dde_socket.h"
#include "win/paths/ascii.h"
#include "win/paths/env.h"
#include "win/paths/file_url.h"
#include "win/programs/program_ready.h"

extern char** environ;

namespace {

constexpr const char* kTopic = "WWW_OpenURL";
// How long a running browser may take to answer a handed-over address.
constexpr int kHandOverTimeoutMs = 10000;

win::DdeServer* g_server = nullptr;

void OnStopSignal(int) {
  if (g_server != nullptr) g_server->Stop();
}

void OnChild(int) {
  int saved = errno;
  while (::waitpid(-1, nullptr, WNOHANG) > 0) {
  }
  errno = saved;
}

// The URL of a WWW_OpenURL item: its first field, which may be quoted.
std::string FirstField(const std::string& item) {
  if (!item.empty() && item[0] == '"') {
    size_t close = item.find('"', 1);
    return item.substr(1, close == std::string::npos ? std::string::npos : close - 1);
  }
  return item.substr(0, item.find(','));
}

struct Options {
  std::string prefix;
  std::vector<std::string> services;
  std::string log;
  std::string open_with = "xdg-open";
  double idle_exit = 0;
  std::vector<std::string> words;  // the address, in the words it came in
};

std::string JoinWords(const std::vector<std::string>& words) {
  std::string out;
  for (const auto& w : words) out += (out.empty() ? "" : " ") + w;
  return out;
}

// The WWW_OpenURL item that opens an address in the last active window; an
// address with a comma or a quote is quoted, so it stays the first field.
std::string OpenUrlItem(const std::string& address) {
  bool quote = address.find_first_of(",\"") != std::string::npos;
  return (quote ? "\"" + address + "\"" : address) + ",,0xFFFFFFFF,0x0,,,";
}

// Hands the address to the browser that already serves the service. True
// when that browser took it (or, for no address, answered at all).
bool HandOver(const win::Env& env, const std::string& service, const std::string& address) {
  win::SocketDdeClient client(win::DdeDir(env.Prefix()));
  win::HConv conv = client.Connect(service, kTopic);
  if (conv == 0) return false;
  bool taken =
      address.empty() || client.Request(conv, OpenUrlItem(address), kHandOverTimeoutMs).has_value();
  client.Disconnect(conv);
  return taken;
}

int Usage(const char* message) {
  std::fprintf(stderr, "surfkeep-navigator: %s\n", message);
  std::fprintf(stderr,
               "usage: surfkeep-navigator [--prefix DIR] [--service NAME]... [--log FILE]"
               " [--open-with COMMAND] [--idle-exit SECONDS] [WORD...]\n");
  return 2;
}

class Navigator {
 public:
  Navigator(const Options& o, const win::Env& env) : o_(o), env_(env) {}

  // A request's item, or (is_item false) the address of the command line.
  void Handle(const std::string& text, bool is_item) {
    if (!o_.log.empty()) {
      Log(text);
      return;
    }
    Open(win::HostAddress(env_, is_item ? FirstField(text) : text));
  }

 private:
  void Log(const std::string& text) {
    int fd = ::open(o_.log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
      std::fprintf(stderr, "surfkeep-navigator: cannot open %s: %s\n", o_.log.c_str(),
                   std::strerror(errno));
      return;
    }
    std::string line = text + "\n";
    if (::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
      std::fprintf(stderr, "surfkeep-navigator: cannot write %s\n", o_.log.c_str());
    }
    ::close(fd);
  }

  void Open(const std::string& url) {
    if (url.empty()) return;
    std::string command = o_.open_with;
    std::string arg = url;
    char* argv[] = {command.data(), arg.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid;
    int rc = ::posix_spawnp(&pid, command.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
      std::fprintf(stderr, "surfkeep-navigator: cannot run %s: %s\n", command.c_str(),
                   std::strerror(rc));
    }
  }

  const Options& o_;
  const win::Env& env_;
};

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--prefix") {
      if (!value(o.prefix)) return Usage("--prefix needs a folder");
    } else if (a == "--service") {
      if (!value(v) || v.empty()) return Usage("--service needs a name");
      o.services.push_back(v);
    } else if (a == "--log") {
      if (!value(o.log) || o.log.empty()) return Usage("--log needs a file");
    } else if (a == "--open-with") {
      if (!value(o.open_with) || o.open_with.empty()) return Usage("--open-with needs a command");
    } else if (a == "--idle-exit") {
      char* end = nullptr;
      if (!value(v)) return Usage("--idle-exit needs seconds");
      o.idle_exit = std::strtod(v.c_str(), &end);
      if (end == v.c_str() || *end != '\0' || o.idle_exit < 0) {
        return Usage("--idle-exit needs seconds");
      }
    } else if (a == "--") {
      for (++i; i < argc; ++i) o.words.push_back(argv[i]);
    } else if (o.words.empty() && a.size() > 1 && a[0] == '-') {
      return Usage(("unknown option " + a).c_str());
    } else {
      // Once the address has begun, a word with a dash is a part of it
      // (a folder "A -B" splits into "A" and "-B").
      o.words.push_back(a);
    }
  }
  if (o.services.empty()) o.services.push_back("Netscape");

  win::Env env(o.prefix.empty() ? win::Env::DefaultPrefix() : std::filesystem::path(o.prefix));
  Navigator navigator(o, env);
  win::DdeServer server(win::DdeDir(env.Prefix()));
  server.on_connect = [](const std::string&, const std::string& topic) {
    return win::EqualNoCase(topic, kTopic);
  };
  server.on_request = [&](const win::DdeServer::Conversation&, const std::string& item) {
    navigator.Handle(item, true);
    // The answer is the window that shows the page.
    return std::optional<std::string>(std::string("\x01\0\0\0", 4));
  };

  struct sigaction sa {};
  sa.sa_handler = OnChild;
  sa.sa_flags = SA_RESTART | SA_NOCLDSTOP;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGCHLD, &sa, nullptr);
  sa.sa_handler = OnStopSignal;
  sa.sa_flags = 0;
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
  signal(SIGPIPE, SIG_IGN);
  g_server = &server;

  const std::string address = win::HostAddress(env, JoinWords(o.words));
  for (const auto& service : o.services) {
    if (server.Serve(service)) continue;
    g_server = nullptr;
    if (HandOver(env, service, address)) return 0;
    std::fprintf(stderr, "surfkeep-navigator: %s\n", server.error().c_str());
    // The page handed to this start is opened all the same.
    if (!address.empty()) navigator.Handle(address, false);
    return 1;
  }
  // Tell a starter that waits for this program to be ready, as WinExec does.
  win::AnnounceReady();
  if (!address.empty()) navigator.Handle(address, false);

  server.Run(static_cast<int>(o.idle_exit * 1000));
  g_server = nullptr;
  return 0;
}

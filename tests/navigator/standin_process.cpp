/*
 * Starts a helper program with its standard output on a pipe, waits until it prints "ready", and
 * ends it again by signal or by polling for its exit. The process id doubles as the state: it
 * turns to -1 once the child has been collected, so that no later call signals or waits for it.
 */
#include "standin_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <thread>

extern char** environ;

namespace testing_support {

std::string StandinBinary() { return SURFKEEP_NAVIGATOR_BIN; }

StandinProcess::StandinProcess(const std::vector<std::string>& args)
    : StandinProcess(StandinBinary(), args) {}

StandinProcess::StandinProcess(const std::string& binary, const std::vector<std::string>& args) {
  std::vector<std::string> argv_text{binary};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  int fds[2];
  // Close-on-exec keeps both pipe ends out of the child. The copy made on descriptor 1 lacks that
  // flag and stays open there.
  if (::pipe2(fds, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  int rc = ::posix_spawn(&pid_, argv_text[0].c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  out_ = fds[0];
  if (rc != 0) {
    pid_ = -1;
    return;
  }
  // The text is gathered across reads because "ready\n" may arrive in pieces. A child that ends
  // early closes the pipe and stops the loop at once.
  std::string seen;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (seen.find("ready\n") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd p{out_, POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    char buf[256];
    ssize_t n = ::read(out_, buf, sizeof buf);
    if (n <= 0) break;
    seen.append(buf, static_cast<size_t>(n));
  }
  ready_ = seen.find("ready\n") != std::string::npos;
}

StandinProcess::~StandinProcess() {
  if (pid_ > 0) Terminate();
  if (out_ >= 0) ::close(out_);
}

int StandinProcess::Terminate() {
  if (pid_ <= 0) return -1;
  ::kill(pid_, SIGTERM);
  int status = WaitForExit(std::chrono::seconds(10));
  // After a timeout pid_ still names the child, since WaitForExit clears it only on success, so
  // SIGKILL and the blocking wait can still use it.
  if (status == -1) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &status, 0);
    status = -1;
  }
  pid_ = -1;
  return status;
}

int StandinProcess::WaitForExit(std::chrono::milliseconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (true) {
    int status = 0;
    pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      pid_ = -1;
      return status;
    }
    if (r < 0 || std::chrono::steady_clock::now() >= deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

std::string WaitForLines(const std::filesystem::path& file, size_t min_lines,
                         std::chrono::milliseconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  std::string text;
  while (true) {
    std::ifstream in(file, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Counts newlines, so an unfinished last line does not count. A file that does not exist yet
    // reads as empty.
    size_t lines = 0;
    for (char c : text) lines += c == '\n';
    if (lines >= min_lines || std::chrono::steady_clock::now() >= deadline) return text;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void WriteScript(const std::filesystem::path& host, const std::string& body) {
  std::filesystem::create_directories(host.parent_path());
  // The temporary stream closes at the end of this statement, so the script is complete and no
  // longer open for writing before it can be run.
  std::ofstream(host, std::ios::binary) << "#!/bin/sh\n" << body;
  ::chmod(host.c_str(), 0755);
}

}  // namespace testing_support

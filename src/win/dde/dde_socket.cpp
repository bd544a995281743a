#include "win/dde/dde_socket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "win/dde/dde_wire.h"
#include "win/paths/ascii.h"
#include "win/paths/percent.h"

namespace win {

namespace dde_wire {

namespace {
constexpr size_t kHeaderSize = 5;
constexpr int kServerSendTimeoutMs = 1000;
}  // namespace

int RemainingMs(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

std::string FrameOf(char type, const std::string& payload) {
  std::string f(kHeaderSize, '\0');
  f[0] = type;
  uint32_t n = static_cast<uint32_t>(payload.size());
  f[1] = static_cast<char>(n >> 24);
  f[2] = static_cast<char>(n >> 16);
  f[3] = static_cast<char>(n >> 8);
  f[4] = static_cast<char>(n);
  return f + payload;
}

uint32_t LengthOf(const char* header) {
  auto b = [&](int i) { return static_cast<uint32_t>(static_cast<unsigned char>(header[i])); };
  return b(1) << 24 | b(2) << 16 | b(3) << 8 | b(4);
}

// Writes all bytes to a non-blocking socket before the deadline.
bool SendAll(int fd, const std::string& data, Clock::time_point deadline) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{fd, POLLOUT, 0};
      int r = ::poll(&p, 1, RemainingMs(deadline));
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) return false;
      continue;
    }
    return false;
  }
  return true;
}

// Reads exactly count bytes from a non-blocking socket before the deadline.
bool ReceiveAll(int fd, char* out, size_t count, Clock::time_point deadline) {
  size_t done = 0;
  while (done < count) {
    ssize_t n = ::recv(fd, out + done, count - done, 0);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n == 0) return false;  // closed, perhaps in the middle of a frame
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
    pollfd p{fd, POLLIN, 0};
    int r = ::poll(&p, 1, RemainingMs(deadline));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
  }
  return true;
}

std::optional<std::pair<char, std::string>> ReceiveFrame(int fd, Clock::time_point deadline) {
  char header[kHeaderSize];
  if (!ReceiveAll(fd, header, kHeaderSize, deadline)) return std::nullopt;
  uint32_t n = LengthOf(header);
  if (n > kMaxDdePayload) return std::nullopt;
  std::string payload(n, '\0');
  if (n > 0 && !ReceiveAll(fd, payload.data(), n, deadline)) return std::nullopt;
  return std::make_pair(header[0], std::move(payload));
}

// The address of a socket in a folder. Paths too long for sun_path go
// through the folder's descriptor under /proc/self/fd.
struct UnixAddress {
  sockaddr_un addr{};
  int dir_fd = -1;
  bool ok = false;
  ~UnixAddress() {
    if (dir_fd >= 0) ::close(dir_fd);
  }
};

void MakeAddress(const std::filesystem::path& dir, const std::string& name, UnixAddress& a) {
  a.addr.sun_family = AF_UNIX;
  std::string full = (dir / name).string();
  if (full.size() < sizeof a.addr.sun_path) {
    std::memcpy(a.addr.sun_path, full.c_str(), full.size() + 1);
    a.ok = true;
    return;
  }
  a.dir_fd = ::open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (a.dir_fd < 0) return;
  std::string via = "/proc/self/fd/" + std::to_string(a.dir_fd) + "/" + name;
  if (via.size() >= sizeof a.addr.sun_path) return;
  std::memcpy(a.addr.sun_path, via.c_str(), via.size() + 1);
  a.ok = true;
}

// A non-blocking socket connected to the service's socket, or -1.
int ConnectTo(const std::filesystem::path& dir, const std::string& name) {
  UnixAddress a;
  MakeAddress(dir, name, a);
  if (!a.ok) return -1;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  int r;
  do {
    r = ::connect(fd, reinterpret_cast<const sockaddr*>(&a.addr), sizeof a.addr);
  } while (r != 0 && errno == EINTR);
  if (r != 0) {
    // Refused (a dead server's socket, or not a socket), missing, or a server
    // whose queue is full: no server.
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace dde_wire

using namespace dde_wire;

std::filesystem::path DdeDir(const std::filesystem::path& prefix) { return prefix / "dde"; }

std::string DdeSocketName(const std::string& service) {
  return PercentEncode(LowerAscii(service), "_-");
}

// ---------------------------------------------------------------- client

SocketDdeClient::SocketDdeClient(std::filesystem::path dde_dir, int connect_timeout_ms)
    : dir_(std::move(dde_dir)), connect_timeout_ms_(connect_timeout_ms) {}

SocketDdeClient::~SocketDdeClient() {
  for (auto& [conv, fd] : conversations_) ::close(fd);
}

HConv SocketDdeClient::Connect(const std::string& service, const std::string& topic) {
  if (service.empty() || service.find('\0') != std::string::npos) return 0;
  int fd = ConnectTo(dir_, DdeSocketName(service));
  if (fd < 0) return 0;
  auto deadline = Clock::now() + std::chrono::milliseconds(connect_timeout_ms_);
  std::string payload = service + '\0' + topic;
  if (SendAll(fd, FrameOf(kConnect, payload), deadline)) {
    auto answer = ReceiveFrame(fd, deadline);
    if (answer && answer->first == kAccept) {
      HConv conv = next_++;
      if (next_ == 0) next_ = 1;
      conversations_[conv] = fd;
      return conv;
    }
  }
  ::close(fd);
  return 0;
}

std::optional<std::pair<char, std::string>> SocketDdeClient::Exchange(HConv conv, char type,
                                                                      const std::string& payload,
                                                                      int timeout_ms) {
  auto it = conversations_.find(conv);
  if (it == conversations_.end()) return std::nullopt;
  int fd = it->second;
  auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms < 0 ? 0 : timeout_ms);
  std::optional<std::pair<char, std::string>> answer;
  if (payload.size() <= kMaxDdePayload && SendAll(fd, FrameOf(type, payload), deadline)) {
    answer = ReceiveFrame(fd, deadline);
  }
  bool in_step =
      answer && (answer->first == kRefuse || (type == kRequest && answer->first == kData) ||
                 (type == kExecute && answer->first == kAccept));
  if (!in_step) {
    ::close(fd);
    conversations_.erase(it);
    return std::nullopt;
  }
  return answer;
}

std::optional<std::string> SocketDdeClient::Request(HConv conv, const std::string& item,
                                                    int timeout_ms) {
  auto answer = Exchange(conv, kRequest, item, timeout_ms);
  if (!answer || answer->first != kData) return std::nullopt;
  return std::move(answer->second);
}

bool SocketDdeClient::Execute(HConv conv, const std::string& command, int timeout_ms) {
  auto answer = Exchange(conv, kExecute, command, timeout_ms);
  return answer && answer->first == kAccept;
}

void SocketDdeClient::Disconnect(HConv conv) {
  auto it = conversations_.find(conv);
  if (it == conversations_.end()) return;
  std::string frame = FrameOf(kTerminate, {});
  ::send(it->second, frame.data(), frame.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  ::close(it->second);
  conversations_.erase(it);
}

// ---------------------------------------------------------------- server

struct DdeServer::Listener {
  std::string service;
  std::string name;
  int fd = -1;
  int lock_fd = -1;  // holds the service's lock while this server serves it
  ino_t ino = 0;
  dev_t dev = 0;
};

struct DdeServer::Client {
  int fd = -1;
  const Listener* listener = nullptr;
  bool connected = false;
  Conversation conv;
  std::string input;
};

DdeServer::DdeServer(std::filesystem::path dde_dir) : dir_(std::move(dde_dir)) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
    wake_read_ = fds[0];
    wake_write_ = fds[1];
  }
}

DdeServer::~DdeServer() {
  for (auto& c : clients_) ::close(c->fd);
  for (auto& l : listeners_) {
    ::close(l->fd);
    // The lock goes last, after the socket file: a new server waits for it.
    // Remove the socket file only while it is still ours.
    struct stat st;
    if (dir_fd_ >= 0 && ::fstatat(dir_fd_, l->name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        st.st_ino == l->ino && st.st_dev == l->dev) {
      ::unlinkat(dir_fd_, l->name.c_str(), 0);
    }
    ::close(l->lock_fd);
  }
  if (dir_fd_ >= 0) ::close(dir_fd_);
  if (wake_read_ >= 0) ::close(wake_read_);
  if (wake_write_ >= 0) ::close(wake_write_);
}

bool DdeServer::Serve(const std::string& service) {
  error_.clear();
  if (service.empty() || service.find('\0') != std::string::npos) {
    error_ = "empty service name";
    return false;
  }
  if (dir_fd_ < 0) {
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    dir_fd_ = ::open(dir_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dir_fd_ < 0) {
      error_ = "cannot open " + dir_.string() + ": " + std::strerror(errno);
      return false;
    }
  }
  std::string name = DdeSocketName(service);
  // A server is alive while it holds the lock of its service: the lock file
  // beside the socket (no service name has a "." in it) is locked by the
  // serving process and let go by the system when that process ends, however
  // it ends. A busy server with a full connection queue still holds it.
  const std::string lock_name = name + ".lock";
  int lock_fd =
      ::openat(dir_fd_, lock_name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (lock_fd < 0) {
    error_ = "cannot open " + (dir_ / lock_name).string() + ": " + std::strerror(errno);
    return false;
  }
  if (::flock(lock_fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(lock_fd);
    error_ = "another server serves " + service;
    return false;
  }
  struct stat st;
  if (::fstatat(dir_fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    if (!S_ISSOCK(st.st_mode)) {
      ::close(lock_fd);
      error_ = (dir_ / name).string() + " is not a socket";
      return false;
    }
    ::unlinkat(dir_fd_, name.c_str(), 0);  // left by a server that died
  }
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    ::close(lock_fd);
    error_ = std::string("socket: ") + std::strerror(errno);
    return false;
  }
  UnixAddress a;
  MakeAddress(dir_, name, a);
  if (!a.ok || ::bind(fd, reinterpret_cast<const sockaddr*>(&a.addr), sizeof a.addr) != 0 ||
      ::listen(fd, 16) != 0) {
    error_ = "cannot serve " + service + ": " + std::strerror(errno);
    ::close(fd);
    ::close(lock_fd);
    return false;
  }
  auto l = std::make_unique<Listener>();
  l->service = service;
  l->name = name;
  l->fd = fd;
  l->lock_fd = lock_fd;
  if (::fstatat(dir_fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    l->ino = st.st_ino;
    l->dev = st.st_dev;
  }
  listeners_.push_back(std::move(l));
  return true;
}

void DdeServer::Stop() {
  stop_.store(true);
  if (wake_write_ >= 0) {
    char c = 1;
    ssize_t r = ::write(wake_write_, &c, 1);
    (void)r;
  }
}

bool DdeServer::Run(int idle_exit_ms, int after_last_ms) {
  auto last_activity = Clock::now();
  bool conversed = false;
  auto last_ended = Clock::now();
  while (!stop_.load()) {
    size_t before = clients_.size();
    bool activity = RunOnce(500);
    const auto now = Clock::now();
    if (activity || clients_.size() != before) last_activity = now;
    if (!clients_.empty()) {
      conversed = true;
      last_ended = now;
    }
    if (idle_exit_ms > 0 && now - last_activity >= std::chrono::milliseconds(idle_exit_ms)) {
      return false;
    }
    if (after_last_ms > 0 && conversed && clients_.empty() &&
        now - last_ended >= std::chrono::milliseconds(after_last_ms)) {
      return false;
    }
  }
  return true;
}

bool DdeServer::RunOnce(int timeout_ms) {
  std::vector<pollfd> fds;
  fds.push_back({wake_read_, POLLIN, 0});
  for (auto& l : listeners_) fds.push_back({l->fd, POLLIN, 0});
  for (auto& c : clients_) fds.push_back({c->fd, POLLIN, 0});
  int r = ::poll(fds.data(), fds.size(), timeout_ms);
  if (r <= 0) return false;
  if (fds[0].revents != 0) {
    char buf[64];
    while (::read(wake_read_, buf, sizeof buf) > 0) {
    }
  }
  bool activity = false;
  size_t at = 1;
  for (size_t i = 0; i < listeners_.size(); ++i, ++at) {
    if (fds[at].revents != 0) {
      Accept(*listeners_[i]);
      activity = true;
    }
  }
  // Clients accepted in this round are polled in the next one.
  std::vector<Client*> ready;
  for (size_t i = 0; at < fds.size(); ++i, ++at) {
    if (fds[at].revents != 0) ready.push_back(clients_[i].get());
  }
  for (Client* c : ready) {
    activity = true;
    if (!HandleInput(*c)) {
      ::close(c->fd);
      for (auto it = clients_.begin(); it != clients_.end(); ++it) {
        if (it->get() == c) {
          clients_.erase(it);
          break;
        }
      }
    }
  }
  return activity;
}

void DdeServer::Accept(Listener& l) {
  while (true) {
    int fd = ::accept4(l.fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR) continue;
      return;
    }
    auto c = std::make_unique<Client>();
    c->fd = fd;
    c->listener = &l;
    clients_.push_back(std::move(c));
  }
}

bool DdeServer::HandleInput(Client& c) {
  char buf[65536];
  // Frames that arrived before the client closed its side are still handled:
  // an execute followed at once by a terminate is carried out.
  bool closed = false;
  while (true) {
    ssize_t n = ::recv(c.fd, buf, sizeof buf, 0);
    if (n > 0) {
      c.input.append(buf, static_cast<size_t>(n));
      continue;
    }
    if (n == 0) {
      closed = true;
      break;
    }
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) break;
    closed = true;
    break;
  }
  while (c.input.size() >= kHeaderSize) {
    uint32_t len = LengthOf(c.input.data());
    if (len > kMaxDdePayload) return false;
    if (c.input.size() < kHeaderSize + len) break;
    char type = c.input[0];
    std::string payload = c.input.substr(kHeaderSize, len);
    c.input.erase(0, kHeaderSize + len);
    if (!HandleFrame(c, type, payload)) return false;
  }
  return !closed;
}

bool DdeServer::HandleFrame(Client& c, char type, const std::string& payload) {
  if (!c.connected) {
    if (type != kConnect) return false;
    size_t zero = payload.find('\0');
    if (zero == std::string::npos) return false;
    std::string service = payload.substr(0, zero);
    std::string topic = payload.substr(zero + 1);
    bool ok = LowerAscii(service) == LowerAscii(c.listener->service);
    if (ok && on_connect) {
      try {
        ok = on_connect(service, topic);
      } catch (const std::exception&) {
        ok = false;
      }
    }
    if (!ok) {
      Send(c, kRefuse, {});
      return false;
    }
    c.connected = true;
    c.conv = {service, topic};
    return Send(c, kAccept, {});
  }
  switch (type) {
    case kRequest: {
      std::optional<std::string> data;
      try {
        if (on_request) data = on_request(c.conv, payload);
      } catch (const std::exception&) {
        data.reset();
      }
      return data ? Send(c, kData, *data) : Send(c, kRefuse, {});
    }
    case kExecute: {
      bool ok = false;
      try {
        ok = on_execute && on_execute(c.conv, payload);
      } catch (const std::exception&) {
        ok = false;
      }
      return Send(c, ok ? kAccept : kRefuse, {});
    }
    default:  // a terminate, or something this server does not speak
      return false;
  }
}

bool DdeServer::Send(Client& c, char type, const std::string& payload) {
  if (payload.size() > kMaxDdePayload) return false;
  return SendAll(c.fd, FrameOf(type, payload),
                 Clock::now() + std::chrono::milliseconds(kServerSendTimeoutMs));
}

}  // namespace win

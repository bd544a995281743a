// DDE over Unix domain sockets. Each service a server offers is one socket in
// <prefix>/dde/, named after the service in lower case (bytes other than
// a-z 0-9 _ - as %XX), so service names are case-blind. A socket file
// whose server has died refuses connections and counts as no server; so does
// a file there that is not a socket. The serving process holds a lock on the
// file NAME.lock beside the socket: that lock, not a connect, tells a live
// server (even one too busy to accept) from a dead one.
//
// Framing: every message in either direction is one frame
//     type (1 byte) | payload length (4 bytes, big-endian) | payload
// with payloads of at most kMaxDdePayload bytes. The conversation:
//     client 'C' service "\0" topic   server 'A' (accepted) or 'N' (refused, closes)
//     client 'R' item                 server 'D' data, or 'N' (no data for it)
//     client 'E' command              server 'A' or 'N'
//     client 'T' (terminate)          server closes; closing the socket counts too
// The client waits for each answer with poll() up to its time-out: the connect
// handshake has its own (connect_timeout_ms), a request or execute the one
// given. A late answer cannot be told apart from the answer to the next
// message, so a conversation whose answer did not come in time, whose server
// closed it mid-frame or sent something malformed is closed on the client side
// and every further call on it fails.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "win/dde/dde.h"

namespace win {

inline constexpr uint32_t kMaxDdePayload = 1u << 20;

// <prefix>/dde
std::filesystem::path DdeDir(const std::filesystem::path& prefix);
// The socket file name of a service: lower case, other bytes as %XX.
std::string DdeSocketName(const std::string& service);

class SocketDdeClient : public DdeClient {
 public:
  explicit SocketDdeClient(std::filesystem::path dde_dir, int connect_timeout_ms = 2000);
  ~SocketDdeClient() override;
  SocketDdeClient(const SocketDdeClient&) = delete;
  SocketDdeClient& operator=(const SocketDdeClient&) = delete;

  HConv Connect(const std::string& service, const std::string& topic) override;
  std::optional<std::string> Request(HConv conv, const std::string& item, int timeout_ms) override;
  bool Execute(HConv conv, const std::string& command, int timeout_ms) override;
  void Disconnect(HConv conv) override;

 private:
  // Sends a frame and waits for the answer; the conversation is dropped on
  // any failure but a refusal.
  std::optional<std::pair<char, std::string>> Exchange(HConv conv, char type,
                                                       const std::string& payload, int timeout_ms);
  std::filesystem::path dir_;
  int connect_timeout_ms_;
  std::map<HConv, int> conversations_;  // handle -> socket
  HConv next_ = 1;
};

// The server side: serves one or more services, answers connects, requests
// and executes through its handlers, one poll() loop on the calling thread.
class DdeServer {
 public:
  struct Conversation {
    std::string service;  // as the client named it
    std::string topic;
  };
  // Whether a connect to service and topic is accepted; default: any topic.
  std::function<bool(const std::string& service, const std::string& topic)> on_connect;
  // The data of a request, no value for a refusal; default: refuse.
  std::function<std::optional<std::string>(const Conversation&, const std::string& item)>
      on_request;
  // Whether an execute is acknowledged; default: refuse.
  std::function<bool(const Conversation&, const std::string& command)> on_execute;

  explicit DdeServer(std::filesystem::path dde_dir);
  ~DdeServer();
  DdeServer(const DdeServer&) = delete;
  DdeServer& operator=(const DdeServer&) = delete;

  // Starts serving a service. A socket left by a dead server is replaced;
  // false with error() set when another server holds its lock, when something
  // other than a socket lies there, or when the socket cannot be made.
  bool Serve(const std::string& service);
  const std::string& error() const { return error_; }

  // Handles what arrives until Stop() is called or, with idle_exit_ms > 0,
  // until nothing arrived for that long, or, with after_last_ms > 0, until
  // that long after the last open conversation ended (once there was one).
  // Returns true when it was stopped.
  bool Run(int idle_exit_ms = 0, int after_last_ms = 0);
  // Handles what arrives within timeout_ms (one poll round and its work);
  // true when something arrived.
  bool RunOnce(int timeout_ms);
  // Ends Run; safe from a signal handler and from another thread.
  void Stop();

 private:
  struct Listener;
  struct Client;
  void Accept(Listener& l);
  // False when the client is to be dropped.
  bool HandleInput(Client& c);
  bool HandleFrame(Client& c, char type, const std::string& payload);
  bool Send(Client& c, char type, const std::string& payload);

  std::filesystem::path dir_;
  int dir_fd_ = -1;
  int wake_read_ = -1;
  int wake_write_ = -1;
  std::atomic<bool> stop_{false};
  std::string error_;
  std::vector<std::unique_ptr<Listener>> listeners_;
  std::vector<std::unique_ptr<Client>> clients_;
};

}  // namespace win

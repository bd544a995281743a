// A DDE client for tests: serves the services it is told, records every call
// in order and answers requests from a hook.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "win/dde/dde.h"

namespace testing_support {

class RecordingDdeClient : public win::DdeClient {
 public:
  struct Call {
    std::string what;  // "connect", "request", "execute", "disconnect"
    std::string service;
    std::string topic;
    std::string text;  // the item or command
    int timeout_ms = 0;
    win::HConv conv = 0;  // for connect: the handle given, 0 when it failed
  };

  // Service names (case-blind) that answer a connect on any topic.
  std::set<std::string> services;
  std::vector<Call> calls;
  // Answers a request; no hook: an empty text.
  std::function<std::optional<std::string>(const std::string& item, int timeout_ms)> on_request;
  // Runs before each connect is answered (a test can add a service here).
  std::function<void(const std::string& service)> on_connect;

  win::HConv Connect(const std::string& service, const std::string& topic) override;
  std::optional<std::string> Request(win::HConv conv, const std::string& item,
                                     int timeout_ms) override;
  bool Execute(win::HConv conv, const std::string& command, int timeout_ms) override;
  void Disconnect(win::HConv conv) override;

  int Count(const std::string& what) const;
  // Conversations connected and not yet disconnected.
  int OpenConversations() const { return static_cast<int>(open_.size()); }

 private:
  struct Open {
    win::HConv conv;
    std::string service;
    std::string topic;
  };
  const Open* Find(win::HConv conv) const;
  std::vector<Open> open_;
  win::HConv next_ = 1;
};

}  // namespace testing_support

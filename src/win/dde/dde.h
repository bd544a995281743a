// The client side of DDE as the programs use it: connect to a service and
// topic, request an item as text with a time-out, send an execute command,
// disconnect. The real transport is dde_socket.h; tests use a recording fake.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace win {

// A conversation handle; 0 stands for none.
using HConv = uint32_t;

// The clipboard format of text.
inline constexpr int CF_TEXT = 1;

class DdeClient {
 public:
  virtual ~DdeClient() = default;
  // Connects to a server of the service on the topic (both case-blind).
  // Returns 0 when no server answers.
  virtual HConv Connect(const std::string& service, const std::string& topic) = 0;
  // Requests an item in CF_TEXT. No value when the server refuses, the
  // conversation is gone, or no answer came within timeout_ms.
  virtual std::optional<std::string> Request(HConv conv, const std::string& item,
                                             int timeout_ms) = 0;
  // Sends an execute command; true when the server acknowledged it in time.
  virtual bool Execute(HConv conv, const std::string& command, int timeout_ms) = 0;
  virtual void Disconnect(HConv conv) = 0;
};

}  // namespace win

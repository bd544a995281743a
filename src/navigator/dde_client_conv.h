// The DDE client conversation component the hand-over uses, in manual connect
// mode: naming a service and topic only records them, and a conversation
// opens only on OpenLink. When no server answers, OpenLink starts the
// ServiceApplication command line (minimised, not activated) and connects
// once more.
#pragma once

#include <optional>
#include <string>

#include "win/dde.h"

namespace shell {
class App;
}

namespace navigator {

class TDdeClientConv {
 public:
  explicit TDdeClientConv(shell::App& app) : app_(app) {}
  ~TDdeClientConv() { CloseLink(); }
  TDdeClientConv(const TDdeClientConv&) = delete;
  TDdeClientConv& operator=(const TDdeClientConv&) = delete;

  // Started when a connect finds no server; cut to 255 characters.
  std::string ServiceApplication;

  // Records the service and topic; a conversation still open is closed.
  void SetLink(const std::string& service, const std::string& topic);
  // True when a conversation exists afterwards.
  bool OpenLink();
  void CloseLink();
  // Requests an item as text with the hand-over's time-out; the answer, if any.
  std::optional<std::string> RequestData(const std::string& item);
  bool IsOpen() const { return conv_ != 0; }

 private:
  win::HConv Connect();

  shell::App& app_;
  std::string service_;
  std::string topic_;
  win::HConv conv_ = 0;
};

}  // namespace navigator

// The DDE client conversation component, in manual connect mode: naming a
// service and topic only records them, and a conversation opens only on
// OpenLink. When no server answers, OpenLink starts the ServiceApplication
// command line (minimised, not activated) and connects once more.
#pragma once

#include <optional>
#include <string>

#include "win/dde/dde.h"

namespace win {

class ProgramStarter;

class TDdeClientConv {
 public:
  // dde: the DDE client (none: no conversation ever opens); starter: how the
  // service application is started (none: it is not). request_timeout_ms:
  // how long RequestData waits for an answer.
  TDdeClientConv(DdeClient* dde, ProgramStarter* starter, int request_timeout_ms)
      : dde_(dde), starter_(starter), request_timeout_ms_(request_timeout_ms) {}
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
  // Requests an item as text; the answer, if one came in time.
  std::optional<std::string> RequestData(const std::string& item);
  bool IsOpen() const { return conv_ != 0; }

 private:
  HConv Connect();

  DdeClient* dde_;
  ProgramStarter* starter_;
  int request_timeout_ms_;
  std::string service_;
  std::string topic_;
  HConv conv_ = 0;
};

}  // namespace win

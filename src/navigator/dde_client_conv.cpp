/*
 * Keeps at most one DDE conversation, with conv_ at 0 while none is open. SetLink comes first,
 * since OpenLink connects with the names it recorded; RequestData gives nullopt until OpenLink has
 * succeeded.
 */
#include "navigator/dde_client_conv.h"

#include "navigator/transfer.h"
#include "shell/app.h"
#include "shell/pascal.h"
#include "win/program_start.h"

namespace navigator {

void TDdeClientConv::SetLink(const std::string& service, const std::string& topic) {
  CloseLink();
  service_ = service;
  topic_ = topic;
}

win::HConv TDdeClientConv::Connect() {
  if (app_.dde == nullptr) return 0;
  return app_.dde->Connect(service_, topic_);
}

bool TDdeClientConv::OpenLink() {
  if (conv_ != 0) return true;
  conv_ = Connect();
  if (conv_ == 0 && !ServiceApplication.empty() && app_.starter != nullptr) {
    int code =
        app_.starter->WinExec(shell::Copy(ServiceApplication, 1, 255), win::SW_SHOWMINNOACTIVE);
    // A WinExec result below 32 is an error code, so the second connect is tried only after a
    // successful start.
    if (code >= 32) conv_ = Connect();
  }
  return conv_ != 0;
}

void TDdeClientConv::CloseLink() {
  if (conv_ != 0 && app_.dde != nullptr) app_.dde->Disconnect(conv_);
  conv_ = 0;
}

std::optional<std::string> TDdeClientConv::RequestData(const std::string& item) {
  if (conv_ == 0 || app_.dde == nullptr) return std::nullopt;
  return app_.dde->Request(conv_, item, kOpenUrlTimeoutMs);
}

}  // namespace navigator

#include "win/dde/dde_client_conv.h"

#include "win/programs/program_start.h"

namespace win {

namespace {
// The longest command line the component starts.
constexpr size_t kMaxServiceApplication = 255;
}  // namespace

void TDdeClientConv::SetLink(const std::string& service, const std::string& topic) {
  CloseLink();
  service_ = service;
  topic_ = topic;
}

HConv TDdeClientConv::Connect() {
  if (dde_ == nullptr) return 0;
  return dde_->Connect(service_, topic_);
}

bool TDdeClientConv::OpenLink() {
  if (conv_ != 0) return true;
  conv_ = Connect();
  if (conv_ == 0 && !ServiceApplication.empty() && starter_ != nullptr) {
    int code =
        starter_->WinExec(ServiceApplication.substr(0, kMaxServiceApplication), SW_SHOWMINNOACTIVE);
    if (ExecStarted(code)) conv_ = Connect();
  }
  return conv_ != 0;
}

void TDdeClientConv::CloseLink() {
  if (conv_ != 0 && dde_ != nullptr) dde_->Disconnect(conv_);
  conv_ = 0;
}

std::optional<std::string> TDdeClientConv::RequestData(const std::string& item) {
  if (conv_ == 0 || dde_ == nullptr) return std::nullopt;
  return dde_->Request(conv_, item, request_timeout_ms_);
}

}  // namespace win

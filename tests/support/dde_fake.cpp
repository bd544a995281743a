/*
 * Hands out numbered conversations and keeps the open ones in a list: Connect adds an entry,
 * Request and Execute look it up, and Disconnect removes it. A call with an unknown or closed
 * handle is still logged, with empty service and topic.
 */
#include "support/dde_fake.h"

#include <algorithm>

#include "win/paths/ascii.h"

namespace testing_support {

win::HConv RecordingDdeClient::Connect(const std::string& service, const std::string& topic) {
  if (on_connect) on_connect(service);
  bool serves = std::any_of(services.begin(), services.end(),
                            [&](const std::string& s) { return win::EqualNoCase(s, service); });
  // A refused connect gets 0 and uses up no number, so 0 never enters the open list.
  win::HConv conv = serves ? next_++ : 0;
  calls.push_back({"connect", service, topic, {}, 0, conv});
  if (conv != 0) open_.push_back({conv, service, topic});
  return conv;
}

const RecordingDdeClient::Open* RecordingDdeClient::Find(win::HConv conv) const {
  for (const auto& o : open_) {
    if (o.conv == conv) return &o;
  }
  return nullptr;
}

std::optional<std::string> RecordingDdeClient::Request(win::HConv conv, const std::string& item,
                                                       int timeout_ms) {
  const Open* o = Find(conv);
  calls.push_back({"request", o ? o->service : "", o ? o->topic : "", item, timeout_ms, conv});
  if (o == nullptr) return std::nullopt;
  // The hook's nullopt passes through as a failed request; without a hook the request succeeds.
  if (on_request) return on_request(item, timeout_ms);
  return std::string();
}

bool RecordingDdeClient::Execute(win::HConv conv, const std::string& command, int timeout_ms) {
  const Open* o = Find(conv);
  calls.push_back({"execute", o ? o->service : "", o ? o->topic : "", command, timeout_ms, conv});
  return o != nullptr;
}

void RecordingDdeClient::Disconnect(win::HConv conv) {
  const Open* o = Find(conv);
  calls.push_back({"disconnect", o ? o->service : "", o ? o->topic : "", {}, 0, conv});
  // The erase comes last because o points into open_, and the log entry above still reads its
  // service and topic.
  open_.erase(
      std::remove_if(open_.begin(), open_.end(), [&](const Open& x) { return x.conv == conv; }),
      open_.end());
}

int RecordingDdeClient::Count(const std::string& what) const {
  return static_cast<int>(
      std::count_if(calls.begin(), calls.end(), [&](const Call& c) { return c.what == what; }));
}

}  // namespace testing_support

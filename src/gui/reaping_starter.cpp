/*
 * Passes program starts to the host starter, then polls with a timer that runs only until
 * ReapEnded returns false; a later start sets it going again.
 */
#include "gui/reaping_starter.h"

namespace gui {

ReapingStarter::ReapingStarter(win::HostProgramStarter& host, int interval_ms) : host_(host) {
  timer_.setInterval(interval_ms);
  QObject::connect(&timer_, &QTimer::timeout, [this] { Reap(); });
}

int ReapingStarter::WinExec(const std::string& command_line, int show) {
  int code = host_.WinExec(command_line, show);
  if (host_.ReapEnded() && !timer_.isActive()) timer_.start();
  return code;
}

void ReapingStarter::Reap() {
  if (!host_.ReapEnded()) timer_.stop();
}

}  // namespace gui

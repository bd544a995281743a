/*
 * Brings a local page to Navigator as a file URL, over DDE or on a command line. The DDE way tries
 * two service names and falls back to the clipboard; the other tries two programs and reports the
 * code of the last. DdeLinkOpen, shared through the services, keeps a second DDE hand-over out
 * while one is under way.
 */
#include "navigator/transfer.h"

#include <cstdint>

#include "shell/messages.h"
#include "shell/pascal.h"
#include "shell/services.h"
#include "shell/settings.h"
#include "shell/strings.h"
#include "win/dde/dde_client_conv.h"
#include "win/programs/program_start.h"
#include "win/stores/clipboard.h"

namespace navigator {

namespace {

// Clears DdeLinkOpen however the conversation ends.
struct LinkOpenReset {
  bool& flag;
  ~LinkOpenReset() { flag = false; }
};

int StartNavigator(shell::Services& services, const std::string& command) {
  if (services.starter == nullptr) return win::kExecFileNotFound;
  int code = services.starter->WinExec(shell::Copy(command, 1, 255), win::SW_SHOWNORMAL);
  return static_cast<uint16_t>(code);
}

}  // namespace

void TransferDDE(shell::Services& services, shell::Settings& settings, const std::string& path) {
  std::string url = shell::PathToFileUrl(path);
  win::TDdeClientConv conv(services.dde, services.starter, kOpenUrlTimeoutMs);
  conv.ServiceApplication = settings.NavigatorExe + " " + url;
  // A reference: the assignments below write the shared flag itself.
  bool& link_open = services.navigator.DdeLinkOpen;
  // The flag belongs to the other hand-over here, so LinkOpenReset is created only after this
  // call's own link has opened.
  if (link_open) return;

  conv.SetLink(kNetscapeService, kOpenUrlTopic);
  link_open = conv.OpenLink();
  if (!link_open) {
    conv.SetLink(kNsShellService, kOpenUrlTopic);
    link_open = conv.OpenLink();
  }
  if (link_open) {
    LinkOpenReset reset{link_open};
    // Navigator's answer (its window) is not needed; a failed or timed-out
    // request is not reported either.
    (void)conv.RequestData(url + kOpenUrlItemSuffix);
    conv.CloseLink();
    return;
  }
  shell::ErrorBox(services, kDdeFailedText);
  services.clipboard.SetText(url);
  shell::SetLetter(settings, false, 'y');
}

void RunNavigator(shell::Services& services, const shell::Settings& settings,
                  const std::string& path) {
  std::string url = shell::PathToFileUrl(path);
  int code = StartNavigator(services, settings.NavigatorExe + " " + url);
  if (!win::ExecStarted(code)) code = StartNavigator(services, kFallbackNavigator + url);
  if (win::ExecStarted(code)) return;
  // The code is that of the fallback start, made last; the configured program's own code is gone
  // by now.
  if (code == 2 || code == 3 || code == 16) {
    shell::ErrorBox(services, kRunFailedPathsText);
  } else {
    shell::ErrorBox(services, kRunFailedCodeText + shell::IntToText(code));
  }
}

}  // namespace navigator

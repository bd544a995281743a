/*
 * Hands a page over as a file URL, each way with a second try before it reports failure:
 * TransferDDE asks two service names in turn, RunNavigator starts two command lines. DdeLinkOpen
 * in the settings guards the DDE way against a second hand-over while one is running.
 */
#include "navigator/transfer.h"

#include <cstdint>

#include "shell/app.h"
#include "shell/messages.h"
#include "shell/pascal.h"
#include "shell/settings.h"
#include "shell/strings.h"
#include "win/dde_client_conv.h"
#include "win/program_start.h"

namespace navigator {

namespace {

// Clears DdeLinkOpen however the conversation ends.
struct LinkOpenReset {
  bool& flag;
  ~LinkOpenReset() { flag = false; }
};

int StartNavigator(shell::App& app, const std::string& command) {
  if (app.starter == nullptr) return win::kExecFileNotFound;
  int code = app.starter->WinExec(shell::Copy(command, 1, 255), win::SW_SHOWNORMAL);
  // Keeps the low 16 bits, so the result lies between 0 and 65535.
  return static_cast<uint16_t>(code);
}

}  // namespace

void TransferDDE(shell::App& app, const std::string& path) {
  std::string url = shell::PathToFileUrl(path);
  win::TDdeClientConv conv(app.dde, app.starter, kOpenUrlTimeoutMs);
  conv.ServiceApplication = app.settings.NavigatorExe + " " + url;
  // A reference, so the assignments below change the setting itself.
  bool& link_open = app.settings.DdeLinkOpen;
  if (link_open) return;

  conv.SetLink(kNetscapeService, kOpenUrlTopic);
  link_open = conv.OpenLink();
  if (!link_open) {
    conv.SetLink(kNsShellService, kOpenUrlTopic);
    link_open = conv.OpenLink();
  }
  if (link_open) {
    // Created only once this call has opened the link, so the early return above leaves the flag
    // of the other hand-over set.
    LinkOpenReset reset{link_open};
    // Navigator's answer (its window) is not needed; a failed or timed-out
    // request is not reported either.
    (void)conv.RequestData(url + kOpenUrlItemSuffix);
    conv.CloseLink();
    return;
  }
  shell::ErrorBox(app, kDdeFailedText);
  app.clipboard.SetText(url);
  shell::SetLetter(app, false, 'y');
}

void RunNavigator(shell::App& app, const std::string& path) {
  std::string url = shell::PathToFileUrl(path);
  int code = StartNavigator(app, app.settings.NavigatorExe + " " + url);
  // The second result replaces the first, so the messages below tell why the fallback failed.
  if (!win::ExecStarted(code)) code = StartNavigator(app, kFallbackNavigator + url);
  if (win::ExecStarted(code)) return;
  // Codes 2 and 3 are the DOS errors for a file and a path not found.
  if (code == 2 || code == 3 || code == 16) {
    shell::ErrorBox(app, kRunFailedPathsText);
  } else {
    shell::ErrorBox(app, kRunFailedCodeText + shell::IntToText(code));
  }
}

}  // namespace navigator

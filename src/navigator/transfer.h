// The two hand-overs of a page to Navigator: a DDE request to a running
// Navigator (TransferDDE), or a start of Navigator's program with the page's
// URL on its command line (RunNavigator). Both take a local DOS file path and
// turn it into a file URL themselves.
#pragma once

#include <string>

namespace shell {
class Services;
struct Settings;
}  // namespace shell

namespace navigator {

inline constexpr const char* kNetscapeService = "Netscape";
inline constexpr const char* kNsShellService = "NSShell";
inline constexpr const char* kOpenUrlTopic = "WWW_OpenURL";
// The fields after the URL in the WWW_OpenURL item: no file to save to, the
// last active window, ignore the document and image caches, no form data,
// MIME type or progress server.
inline constexpr const char* kOpenUrlItemSuffix = ",,0xFFFFFFFF,0x3,,,";
inline constexpr int kOpenUrlTimeoutMs = 10000;
inline constexpr const char* kDdeFailedText =
    "Unable to open DDE link with Navigator!\r\nClick on Navigator Location field and press "
    "Ctrl-V to paste address";
inline constexpr const char* kFallbackNavigator = "Netscape.exe ";
inline constexpr const char* kRunFailedPathsText =
    "Unable to run browser! \r\n\r\nGo to Options /Configure to set paths.";
inline constexpr const char* kRunFailedCodeText = "Unable to Run browser. Code=";

// Asks a running Navigator ("Netscape", else "NSShell") to open the page. When
// no conversation opens, even after starting NavigatorExe, the user is told,
// the URL goes on the clipboard and option letter y is removed. Does nothing
// while another hand-over's conversation is open (services.navigator.DdeLinkOpen).
void TransferDDE(shell::Services& services, shell::Settings& settings, const std::string& path);

// Starts NavigatorExe with the page's URL (or none for an empty path), falling
// back to "Netscape.exe "; reports a failure of both starts.
void RunNavigator(shell::Services& services, const shell::Settings& settings,
                  const std::string& path);

}  // namespace navigator

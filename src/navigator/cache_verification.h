// Switches Navigator's check of cached documents against their servers: the
// registry value "Check Server" and the preference line in prefs.js beside
// the bookmark file (the old prefs.js is kept as prefs.js0).
#pragma once

#include <string>

namespace shell {
class Services;
struct Settings;
}  // namespace shell

namespace navigator {

inline constexpr const char* kNavigatorMainKey = "Software\\Netscape\\Netscape Navigator\\Main";
inline constexpr const char* kCheckServerValue = "Check Server";
inline constexpr const char* kCheckDocFrequencyPref =
    "user_pref(\"browser.cache.check_doc_frequency\"";

// Mode 2: never verify (registry 2, preference 2); mode 1: back to Navigator's
// default (registry 1, preference line removed). Sets services.navigator.VerifyChanged.
// A registry write that fails raises win::RegistryError before anything else
// changes; a file error while prefs.js is rewritten raises win::IoError and
// leaves prefs.js as it was. Every line but the preference line is kept byte
// for byte, and prefs.js is never missing or partial.
void SetCacheVerification(shell::Services& services, const shell::Settings& settings, int mode);

// The DOS path of prefs.js for a bookmark file: its folder, or the current
// directory when the path has no backslash.
std::string PrefsPath(const std::string& bookmark_file);

}  // namespace navigator

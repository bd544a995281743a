// The rewrite of one saved page on disk: its links to other entries of the
// save set are swapped for their local names (transferring the targets that
// are not saved yet), and its address line is added.
#pragma once

#include <string>

#include "saving/link_rewrite.h"

namespace saving {

class SaveSet;

// The name the page is moved to while it is rewritten, in the local directory.
inline constexpr const char* kRewriteTempName = "@FILE.TMP";

// Decides one link of the page of entry e: the first entry in table order
// whose URL is resolved (or, for a URL ending in "/", whose URL +
// "index.html" is resolved) gives its local name, after a transfer when it is
// not saved yet. HTML pages not saved are followed only with run letter R;
// entries whose transfer failed are passed over. With run letter K a link
// that is not swapped and is relative becomes its web address.
LinkChange SwapLink(SaveSet& set, int e, const std::string& link, const std::string& resolved);

// Rewrites the saved HTML page of entry e (SaveState "-" + name) in place and
// marks it "*". The page is moved to @FILE.TMP, streamed from there into a
// new file under its name, and the temporary file deleted. Fatal boxes: the
// page cannot be moved ("Local file not accessible"), or its name cannot be
// created again ("Unable to write localized file"). Any other read or write
// error raises win::IoError (the command ends with the I/O error report): the
// page stays in @FILE.TMP, and no part of the new one is left under its name.
void LocalizePage(SaveSet& set, int e);

}  // namespace saving

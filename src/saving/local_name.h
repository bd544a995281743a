// Short local names for saved cache entries: the name a URL and its content
// letter propose, and the step that makes it unique in the local directory.
#pragma once

#include <string>
#include <string_view>

namespace shell {
class Services;
}
namespace cacheindex {
class ScanRun;
}

namespace saving {

// The local name proposed for a cached document: the last path component of
// url (index_0 for a URL without a path or ending in "/"), cut before its
// first dot, with the extension the content letter gives (htm, gif, jpg, or
// up to three characters after the last dot, "ufo" when there are none), the
// characters a file name cannot hold replaced by "_", and at most 11
// characters. "index.htm" becomes "index0.htm". The result has exactly one
// dot and holds no path separator.
std::string LocalFileName(std::string_view url, std::string_view letter);

// Changes name until no file of that name exists in run.Save.LocalDir: the
// part before the dot is cut to 6 characters and followed by 0b, 0c ... 0z,
// 1b ... zz in turn. When all 900 are taken the program ends with the fatal
// box "Duplicate file names (too many files in local directory)". A name
// equal to reserved but for case counts as taken too: the save index page
// holds its name before its file is put in place.
void MakeUniqueName(shell::Services& services, const cacheindex::ScanRun& run, std::string& name,
                    std::string_view reserved = {});

}  // namespace saving

#include "cacheindex/cache_scanner.h"

#include <string>

#include "cacheindex/byte_reader.h"
#include "cacheindex/cache_entry.h"
#include "cacheindex/cache_index_page.h"
#include "cacheindex/index_table.h"
#include "cacheindex/record_pattern.h"
#include "shell/app.h"
#include "shell/strings.h"

namespace cacheindex {

bool HasForbiddenNameChar(std::string_view name) {
  return name.find_first_of("/:*?\"<>") != std::string_view::npos;
}

void ScanCacheIndex(shell::App& app, IndexTable& table, IndexLineState& lines, int& count) {
  const shell::Settings& s = app.settings;
  const bool http = s.RunLetters.find('H') != std::string::npos;
  const bool gopher = s.RunLetters.find('G') != std::string::npos;
  const bool ftp = s.RunLetters.find('F') != std::string::npos;
  const bool any_type = s.RunFlags.P || s.RunFlags.L;
  const std::string cache_dir = s.NavigatorDir + "CACHE\\";

  ByteReader reader([&app](unsigned char* buffer, long n) { return app.FatFile.Read(buffer, n); });
  FindCacheRecords(reader, [&](std::string_view name, std::string_view type,
                               std::string_view address) {
    if (address.find("://") == std::string_view::npos) return;
    std::string_view scheme = address.substr(0, 3);
    if (!((http && scheme == "htt") || (gopher && scheme == "gop") || (ftp && scheme == "ftp"))) {
      return;
    }
    if (!any_type && type.find("text") == std::string_view::npos) return;
    if (HasForbiddenNameChar(name)) return;
    const std::string name_text(name);
    if (!FileFound(app, cache_dir + name_text)) return;

    bool added;
    if (address.size() > IndexTable::kAddressWidth || table.Full()) {
      const std::string address_text(address);
      if (!s.RunFlags.L) WriteIndexLine(app, lines, name_text, type, address_text, address_text);
      added = true;
    } else {
      added = table.AddEntry(app, address, name, type);
    }
    if (!added) return;
    ++count;
    if (s.TraceMode) app.trace.Write("#");
    if (count % 10 == 0) app.wait.SetLine(3, "found links: " + shell::IntToText(count));
  });
}

}  // namespace cacheindex

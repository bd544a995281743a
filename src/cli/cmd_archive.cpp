// archive OUT [--exact] [--listed] [--created DATE]: the Go menu's "Export web
// archive..." with OUT as the name chosen. OUT ends in .warc.gz (a WARC file)
// or .wacz (a WACZ package). --exact reads FAT.DB as the database file it is,
// --listed archives only what the cache index page would list, --created
// (YYYY-MM-DD or YYYY-MM-DDTHH:MM:SSZ) dates the package in place of FAT.DB's
// date.
#include <cstdio>
#include <ctime>

#include "archive/export_cache.h"
#include "cli/commands.h"

namespace cli {
namespace {

// Seconds since 1970 of an ISO 8601 UTC date; false when it is none.
bool ParseUtcDate(const std::string& text, int64_t& out) {
  std::tm tm{};
  char rest = 0;
  int n = 0;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2dZ%c", &tm.tm_year, &tm.tm_mon, &tm.tm_mday,
                  &tm.tm_hour, &tm.tm_min, &tm.tm_sec, &rest) == 6 &&
      text.size() == 20) {
    n = 6;
  } else if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &tm.tm_year, &tm.tm_mon, &tm.tm_mday,
                         &rest) == 3 &&
             text.size() == 10) {
    n = 3;
  }
  if (n == 0 || tm.tm_year < 1970 || tm.tm_mon < 1 || tm.tm_mon > 12 || tm.tm_mday < 1 ||
      tm.tm_mday > 31 || tm.tm_hour > 23 || tm.tm_min > 59 || tm.tm_sec > 60) {
    return false;
  }
  tm.tm_year -= 1900;
  tm.tm_mon -= 1;
  const std::tm asked = tm;
  out = static_cast<int64_t>(timegm(&tm));
  // timegm rolls a day the month lacks (February 30) over into the next
  // month: such a date is none.
  return tm.tm_mday == asked.tm_mday && tm.tm_mon == asked.tm_mon && tm.tm_sec == asked.tm_sec;
}

}  // namespace

int ArchiveCommand(CommandContext& ctx) {
  archive::ArchiveRequest request;
  for (size_t i = 0; i < ctx.options.size(); ++i) {
    const std::string& option = ctx.options[i];
    if (option == "--exact") {
      request.exact = true;
    } else if (option == "--listed") {
      request.listed = true;
    } else if (option == "--created") {
      int64_t created = 0;
      if (i + 1 >= ctx.options.size() || !ParseUtcDate(ctx.options[++i], created)) {
        return UsageError("--created takes a date, YYYY-MM-DD or YYYY-MM-DDTHH:MM:SSZ");
      }
      request.created = created;
    } else if (!option.empty() && option[0] == '-') {
      return UsageError("archive takes only --exact, --listed and --created");
    } else if (request.out.empty()) {
      request.out = option;
    } else {
      return UsageError("archive takes one output file");
    }
  }
  if (archive::KindOf(request.out) == archive::ArchiveKind::kNone) {
    return UsageError("archive needs an output file ending in .warc.gz or .wacz");
  }
  ctx.main_win.ExportWebArchive(request);
  return 0;
}

}  // namespace cli

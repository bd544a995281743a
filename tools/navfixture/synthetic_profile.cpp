// Seeded generators of large profiles and cache index files for benchmarks.
#include <algorithm>
#include <fstream>
#include <random>
#include <stdexcept>

#include "fat_layout.h"
#include "navfixture.h"
#include "time_bytes.h"

namespace navfixture {
namespace {

// Both generators add a remainder below kYearSeconds, so before AvoidNameBytes nudges a date it
// lies less than 365 days after this start.
constexpr int32_t kYearStart = 883656000;  // 1 January 1998 12:00 UTC
constexpr int32_t kYearSeconds = 365 * 86400;

std::string ServerName(int server) {
  return "http://www" + std::to_string(server) + ".example.com";
}

// The section follows from the page number alone: page 20 gives /section3/page20.html.
std::string PageUrl(int server, int page) {
  return ServerName(server) + "/section" + std::to_string(page % 17) + "/page" +
         std::to_string(page) + ".html";
}

}  // namespace

// Deals entries round the servers: with 3 servers, entry 7 is page 2 of server 1, so no URL
// repeats. The order of the rng() calls is part of the result; moving one changes the profile a
// seed gives.
Profile SyntheticProfile(int entries, int servers, unsigned seed) {
  if (servers < 1) servers = 1;
  std::mt19937 rng(seed);
  Profile profile;
  profile.fat_options.seed = seed;
  // A negative count must not reach the cast, where it would become a huge size.
  profile.records.reserve(static_cast<std::size_t>(std::max(entries, 0)));
  profile.cache_files.reserve(profile.records.capacity());
  for (int i = 0; i < entries; ++i) {
    const int server = i % servers;
    const int page = i / servers;
    CacheRecord r;
    r.url = PageUrl(server, page);
    r.cache_name = CacheNameFor(1000000u + static_cast<unsigned>(i), r.url);
    std::string body = "<H1>Page " + std::to_string(page) + "</H1>\r\n<P>";
    // The added 1 keeps the divisor above zero when there are fewer entries than servers.
    for (int k = 1; k <= 3; ++k)
      body += "<A HREF=\"" + PageUrl(server, (page + k) % (entries / servers + 1)) + "\">next " +
              std::to_string(k) + "</A>\r\n";
    // Some text so that pages differ in size.
    const int words = 40 + static_cast<int>(rng() % 200);
    for (int w = 0; w < words; ++w) body += (w % 12 == 11) ? "lake\r\n" : "water ";
    const std::string html =
        HtmlPage("Page " + std::to_string(page) + " of server " + std::to_string(server), body);
    r.last_modified =
        detail::AvoidNameBytes(kYearStart + static_cast<int32_t>(rng() % kYearSeconds));
    r.last_accessed = detail::AvoidNameBytes(r.last_modified + static_cast<int32_t>(rng() % 86400));
    r.content_length = static_cast<int32_t>(html.size());
    // Copies the name and date out of r, so it has to come before the move below.
    profile.cache_files.push_back({r.cache_name, html, r.last_accessed});
    profile.records.push_back(std::move(r));
  }
  return profile;
}

// The lambda fills one record per call and ends the run by returning false once size reaches the
// target.
std::string BuildLargeFatDb(std::size_t bytes, unsigned seed) {
  std::mt19937 rng(seed);
  unsigned i = 0;
  FatDbOptions options;
  options.seed = seed;
  options.min_size = bytes;
  return detail::BuildFatDbWhile(
      [&](CacheRecord& r, std::size_t size) {
        if (size >= bytes) return false;
        // Clears what r held before, since only some records set a type or method below.
        r = CacheRecord();
        const int server = static_cast<int>(rng() % 97);
        // The running number as page keeps URLs distinct although the server is random.
        r.url = PageUrl(server, static_cast<int>(i));
        if (i % 97 == 96) r.url += "?q=" + std::string(150, 'x');  // beyond the address search
        if (i % 8 == 7) {
          r.url.replace(r.url.size() - 5, 5, ".gif");
          r.content_type = "image/gif";
        }
        if (i % 50 == 49) r.method = kPost;
        r.cache_name = CacheNameFor(i, r.url);
        r.last_modified =
            detail::AvoidNameBytes(kYearStart + static_cast<int32_t>(rng() % kYearSeconds));
        r.last_accessed = r.last_modified;
        r.content_length = 200 + static_cast<int32_t>(rng() % 3000);
        ++i;
        return true;
      },
      options);
}

void WriteLargeFatDb(const std::filesystem::path& file, std::size_t bytes, unsigned seed) {
  const std::string db = BuildLargeFatDb(bytes, seed);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(db.data(), static_cast<std::streamsize>(db.size()));
  out.flush();
  // One check after the flush catches a failed open as well as a failed write.
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace navfixture

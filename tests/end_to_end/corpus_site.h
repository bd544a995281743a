// The W3C documentation site of the corpus as Navigator's cache: one record
// and cache file per line of its urls.tsv (URL, content type, file).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "navfixture.h"
#include "support/run_program.h"

namespace corpus_site {

// The corpus lies beside the source tree (or where SURFKEEP_CORPUS_DIR says);
// empty when neither is known.
inline std::filesystem::path CorpusDir() {
  const char* corpus = std::getenv("SURFKEEP_CORPUS_DIR");
  const char* source = std::getenv("SURFKEEP_SOURCE_DIR");
  std::filesystem::path base;
  if (corpus != nullptr) {
    base = corpus;
  } else if (source != nullptr) {
    base = std::filesystem::path(source) / ".." / "shared" / "corpus";
  } else {
    return {};
  }
  return base / "sites" / "w3c-libwww";
}

inline navfixture::Profile SiteProfile(const std::filesystem::path& site) {
  navfixture::Profile p;
  std::ifstream list(site / "urls.tsv");
  std::string line;
  while (std::getline(list, line)) {
    std::istringstream fields(line);
    navfixture::CacheRecord r;
    std::string file;
    if (!std::getline(fields, r.url, '\t') || !std::getline(fields, r.content_type, '\t') ||
        !std::getline(fields, file)) {
      continue;
    }
    r.cache_name = navfixture::CacheNameFor(static_cast<unsigned>(p.records.size() + 1), r.url);
    p.records.push_back(r);
    p.cache_files.push_back({r.cache_name, testing_support::Slurp(site / file)});
  }
  return p;
}

}  // namespace corpus_site

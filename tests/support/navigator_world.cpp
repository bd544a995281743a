/*
 * Wires the application to recording services owned by the world and points its settings at the
 * Navigator paths. Tests build a profile with Pages, put it on the world's disk with
 * WriteNavigator, and run a scan. CaptureTrace has to come before that run, or TraceText returns
 * an empty text.
 */
#include "support/navigator_world.h"

#include <gtest/gtest.h>

#include "support/dde_fake.h"
#include "support/program_start_fake.h"
#include "win/stores/registry.h"

namespace nav_world {

// The owning pointers are declared before the references, so they are filled first; the other
// order would bind the references through null pointers.
NavigatorWorld::NavigatorWorld()
    : starter_(std::make_unique<testing_support::RecordingProgramStarter>()),
      dde_(std::make_unique<testing_support::RecordingDdeClient>()),
      registry_(std::make_unique<win::MemoryRegistry>()),
      starter(*starter_),
      dde(*dde_),
      registry(*registry_) {
  app.starter = &starter;
  app.dde = &dde;
  app.registry = &registry;
  app.settings.FatPath = kFatPath;
  app.settings.NavigatorExe = kNavigatorExe;
  app.settings.BookmarkFile = kBookmarkFile;
}

NavigatorWorld::~NavigatorWorld() {
  if (trace_ != nullptr) std::fclose(trace_);
}

void NavigatorWorld::WriteNavigator(const navfixture::Profile& profile) {
  navfixture::WriteProfile(Host(kNavigatorDir), profile);
}

navfixture::Profile NavigatorWorld::Pages(int n) {
  navfixture::Profile p;
  // With n = 3, page0 and page2 are on www0 and page1 is on www1.
  for (int i = 0; i < n; ++i) {
    std::string url =
        "http://www" + std::to_string(i % 2) + ".example.org/page" + std::to_string(i) + ".html";
    std::string name = navfixture::CacheNameFor(static_cast<unsigned>(i + 1), url);
    navfixture::CacheRecord r;
    r.url = url;
    r.cache_name = name;
    p.records.push_back(r);
    p.cache_files.push_back(
        {name, navfixture::HtmlPage("Page " + std::to_string(i), "<p>hello</p>")});
  }
  p.prefs_js = "user_pref(\"browser.cache.check_doc_frequency\", 0);\r\n";
  return p;
}

long NavigatorWorld::CheckServer() {
  auto v = registry.ReadDword(kCacheKey, "Check Server");
  return v ? static_cast<long>(*v) : -1;
}

void NavigatorWorld::CaptureTrace() {
  trace_ = std::tmpfile();
  app.trace.SetOutput(trace_);
}

std::string NavigatorWorld::TraceText() {
  std::string text;
  if (trace_ == nullptr) return text;
  std::fflush(trace_);
  // Reading from the start runs to the end of the file, so later trace output is appended there
  // and another call returns the whole text again.
  std::rewind(trace_);
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, trace_)) > 0) text.append(buf, n);
  return text;
}

}  // namespace nav_world

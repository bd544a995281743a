/*
 * Builds the setting in which the save tests run: a cache folder and a local folder on the world's
 * drive, an empty index table and caught trace output. Tests fill table and cache through Add,
 * start the save with Run, and then read what was written through Local and Index.
 */
#include "save_world.h"

#include "saving/save_run.h"
#include "shell/run_letters.h"
#include "shell/settings.h"
#include "shell/strings.h"
#include "win/files/files.h"

namespace saving_test {

SaveWorld::SaveWorld() {
  MakeRun("l");
  run->NavigatorDir = nav_world::kNavigatorDir;
  run->Save.LocalDir = kLocalDir;
  std::filesystem::create_directories(Host(kCacheDir));
  win::CreateDir(env, kLocalDir);
  table.Allocate();
  CaptureTrace();
  input_ = std::tmpfile();
  app.trace.SetInput(input_);
  run->FatDateText = "06/01/1998";
  app.wait.Show();  // as during a real run
}

SaveWorld::~SaveWorld() { std::fclose(input_); }

int SaveWorld::Add(const std::string& url, const std::string& type, const char* bytes,
                   std::string cache_name) {
  // The counter moves only when no name is given, so the names made here run M0100001.X,
  // M0100002.X and on without gaps.
  if (cache_name.empty()) cache_name = "M0" + std::to_string(100000 + ++serial_) + ".X";
  if (bytes != nullptr) WriteFile(kCacheDir + cache_name, bytes);
  table.AddEntry(url, cache_name, type, 0);
  return table.Count();
}

int SaveWorld::Run(const std::string& letters, const std::string& address) {
  run->Letters = shell::ParseRunLetters(app.cmdline, letters + "l");
  run->Save.SaveAddress = shell::UpperAscii(address);
  return saving::SaveRun(app, *run, table, lines);
}

std::string SaveWorld::Local(int i) const {
  return ReadFile(std::string(kLocalDir) + "\\" + LocalName(i));
}

std::string SaveWorld::Index() const {
  return ReadFile(std::string(kLocalDir) + "\\" + run->Save.SaveIndexName);
}

}  // namespace saving_test

// Writes a Profile as host files: CACHE/FAT.DB, the cache files, and the
// bookmark and preferences files of the user folder.
#include <chrono>
#include <fstream>
#include <stdexcept>

#include "navfixture.h"

namespace navfixture {
namespace fs = std::filesystem;
namespace {

void WriteBytes(const fs::path& file, std::string_view bytes, std::time_t mtime) {
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot create " + file.string());
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) throw std::runtime_error("cannot write " + file.string());
  }
  const auto when =
      std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(mtime));
  fs::last_write_time(file, when);
}

// The name a file gets on disk: Windows drops trailing dots and blanks. It
// must stay a plain name inside its folder (no separator, not empty).
std::string HostName(std::string_view name) {
  const std::string_view given = name;
  while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.remove_suffix(1);
  if (name.empty() || name.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos)
    throw std::invalid_argument("not a plain file name: " + std::string(given));
  return std::string(name);
}

}  // namespace

fs::path CacheFilePath(const fs::path& navigator_user_dir_on_host, std::string_view cache_name) {
  return navigator_user_dir_on_host / "CACHE" / HostName(cache_name);
}

void WriteProfile(const fs::path& dir, const Profile& profile) {
  fs::create_directories(dir / "CACHE");
  WriteBytes(dir / "CACHE" / "FAT.DB", BuildFatDb(profile.records, profile.fat_options),
             profile.fat_mtime);
  for (const auto& file : profile.cache_files)
    WriteBytes(CacheFilePath(dir, file.name), file.bytes, file.mtime);
  for (const auto& file : profile.user_files) {
    WriteBytes(dir / HostName(file.name), file.bytes, file.mtime);
  }
  if (profile.bookmark_file)
    WriteBytes(dir / "bookmark.htm", *profile.bookmark_file, profile.fat_mtime);
  if (profile.prefs_js) WriteBytes(dir / "prefs.js", *profile.prefs_js, profile.fat_mtime);
}

}  // namespace navfixture

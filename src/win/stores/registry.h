// The registry under HKEY_CURRENT_USER. The real store is <prefix>/user.reg in
// Wine's text registry format, so a Navigator run under Wine on the same
// prefix sees the values; the memory store is for tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace win {

class Registry {
 public:
  virtual ~Registry() = default;
  // Opens the key under HKEY_CURRENT_USER with full access, creating it when
  // missing, and writes a REG_DWORD value. Raises RegistryError with the text
  // "Failed to set data for 'NAME'" when that fails.
  virtual void WriteDword(const std::string& key, const std::string& name, uint32_t value) = 0;
  // The value when the key holds it as a REG_DWORD; key and name are case-blind.
  virtual std::optional<uint32_t> ReadDword(const std::string& key, const std::string& name) = 0;
};

// "Failed to set data for 'NAME'".
std::string FailedToSetDataText(const std::string& name);

// HKEY_CURRENT_USER in a Wine user.reg file. Every write reads the file,
// changes or adds the one value line (and the key's time stamp) and keeps all
// other lines as they were; the new file replaces the old one in one rename.
class WineRegistry : public Registry {
 public:
  explicit WineRegistry(std::filesystem::path user_reg) : path_(std::move(user_reg)) {}
  void WriteDword(const std::string& key, const std::string& name, uint32_t value) override;
  std::optional<uint32_t> ReadDword(const std::string& key, const std::string& name) override;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// An in-memory registry; fail_writes makes every write raise RegistryError.
class MemoryRegistry : public Registry {
 public:
  bool fail_writes = false;
  int writes = 0;
  void WriteDword(const std::string& key, const std::string& name, uint32_t value) override;
  std::optional<uint32_t> ReadDword(const std::string& key, const std::string& name) override;

 private:
  std::map<std::string, uint32_t> values_;  // "KEY\0NAME" in capitals
};

}  // namespace win

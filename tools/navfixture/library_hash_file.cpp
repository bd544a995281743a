/*
 * Reads and writes a hash file through the database library, loaded at run time so that the
 * program links without it. The constructor finds the library's open function and keeps the handle
 * it returns; storing, deleting, look-up and listing go through that handle's function pointers
 * until the file is closed. Strings go in as views without a copy and come out as copies.
 */
#include "library_hash_file.h"

#include <dlfcn.h>
#include <fcntl.h>

#include <stdexcept>

#include "fat_layout.h"

namespace navfixture {
namespace {

// The library's calling interface, as its documentation describes it.
struct Dbt {
  void* data;
  std::size_t size;
};
// Calls go through these pointers by position, so the order and types of the fields must match the
// library's own struct, unused ones included.
struct Db {
  int type;
  int (*close)(Db*);
  int (*del)(const Db*, const Dbt*, unsigned);
  int (*get)(const Db*, const Dbt*, Dbt*, unsigned);
  int (*put)(const Db*, Dbt*, const Dbt*, unsigned);
  int (*seq)(const Db*, Dbt*, Dbt*, unsigned);
  int (*sync)(const Db*, unsigned);
  void* internal;
  int (*fd)(const Db*);
};
struct HashInfo {
  unsigned bsize;
  unsigned ffactor;
  unsigned nelem;
  unsigned cachesize;
  uint32_t (*hash)(const void*, std::size_t);
  int lorder;
};
using DbOpen = Db* (*)(const char*, int, int, int, const void*);
constexpr int kHashType = 1;
constexpr unsigned kFirst = 3, kNext = 7;

// Copies nothing: the string must outlive the call that gets the view. The cast is needed because
// one struct serves for input and output.
Dbt View(const std::string& s) { return Dbt{const_cast<char*>(s.data()), s.size()}; }
std::string Text(const Dbt& d) { return std::string(static_cast<const char*>(d.data), d.size); }

}  // namespace

struct LibraryHashFile::Library {
  void* handle = nullptr;
  DbOpen open = nullptr;
};

// The library is never unloaded: it keeps buffers of its own until the
// process ends, and a leak check must still see that they are its own.
bool LibraryHashFile::Available() {
  void* handle = dlopen("libdb1.so.2", RTLD_NOW);
  return handle && dlsym(handle, "__dbopen") != nullptr;
}

LibraryHashFile::LibraryHashFile(const std::filesystem::path& file,
                                 const LibraryFileOptions& options)
    : lib_(new Library) {
  lib_->handle = dlopen("libdb1.so.2", RTLD_NOW);
  if (lib_->handle) lib_->open = reinterpret_cast<DbOpen>(dlsym(lib_->handle, "__dbopen"));
  if (!lib_->open) {
    // The destructor does not run when a constructor throws, so lib_ is freed by hand here and
    // below.
    delete lib_;
    throw std::runtime_error("libdb1-compat is not installed");
  }
  // Fields left at zero make the library use its defaults, its own hash function among them.
  HashInfo info{};
  info.bsize = options.page_size;
  info.lorder = options.big_endian ? 4321 : 1234;
  db_ = lib_->open(file.c_str(), O_RDWR | O_CREAT, 0644, kHashType, &info);
  if (!db_) {
    delete lib_;
    throw std::runtime_error("the database library cannot open " + file.string());
  }
}

LibraryHashFile::~LibraryHashFile() {
  Close();
  delete lib_;
}

void LibraryHashFile::Close() {
  if (!db_) return;
  Db* db = static_cast<Db*>(db_);
  // Cleared before the call, so a second Close or the destructor never closes the same handle
  // twice, even after a failure.
  db_ = nullptr;
  if (db->close(db) != 0) throw std::runtime_error("the database library cannot close the file");
}

void LibraryHashFile::Put(const std::string& key, const std::string& data) {
  Db* db = static_cast<Db*>(db_);
  Dbt k = View(key);
  const Dbt d = View(data);
  // Flag 0 replaces the data of a key already present.
  if (db->put(db, &k, &d, 0) != 0) throw std::runtime_error("the database library cannot store");
}

void LibraryHashFile::Store(const CacheRecord& record) {
  Put(EncodeKey(record), EncodeData(record));
}

bool LibraryHashFile::Remove(const CacheRecord& record) { return Delete(EncodeKey(record)); }

bool LibraryHashFile::Delete(const std::string& key) {
  Db* db = static_cast<Db*>(db_);
  const Dbt k = View(key);
  // The library returns 0 for a removed key, 1 for an absent one and a negative value for an
  // error.
  const int rc = db->del(db, &k, 0);
  if (rc < 0) throw std::runtime_error("the database library cannot delete");
  return rc == 0;
}

void LibraryHashFile::StoreCacheInfo(int32_t disk_cache_size, int32_t disk_cache_number) {
  // A pair's bytes hold the data first and the key from data_size on, so the halves are swapped
  // for Put.
  for (const detail::Pair& p : detail::InternalPairs(disk_cache_size, disk_cache_number))
    Put(p.bytes.substr(p.data_size), p.bytes.substr(0, p.data_size));
}

std::vector<std::pair<std::string, std::string>> LibraryHashFile::Pairs() {
  Db* db = static_cast<Db*>(db_);
  std::vector<std::pair<std::string, std::string>> pairs;
  Dbt key{}, value{};
  for (int rc = db->seq(db, &key, &value, kFirst); rc == 0; rc = db->seq(db, &key, &value, kNext))
    pairs.emplace_back(Text(key), Text(value));
  return pairs;
}

bool LibraryHashFile::Get(const std::string& key, std::string& data) {
  Db* db = static_cast<Db*>(db_);
  const Dbt k = View(key);
  Dbt d{};
  if (db->get(db, &k, &d, 0) != 0) return false;
  data = Text(d);
  return true;
}

}  // namespace navfixture

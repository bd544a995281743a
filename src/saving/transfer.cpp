#include "saving/transfer.h"

#include <cstdio>

#include "cacheindex/index_table.h"
#include "cacheindex/scan_run.h"
#include "saving/local_name.h"
#include "shell/messages.h"
#include "shell/services.h"
#include "win/files/errors.h"
#include "win/files/files.h"

namespace saving {

namespace {

constexpr long kBlockSize = 16384;

void Trace(shell::Services& services, const cacheindex::ScanRun& run, const std::string& text) {
  if (run.TraceMode()) services.trace.Write(text);
}

// The URL right-aligned in a field of 50 characters; longer URLs whole.
std::string RightAligned(const std::string& url) {
  return url.size() >= 50 ? url : std::string(50 - url.size(), ' ') + url;
}

}  // namespace

std::string WriteFailureText(int dos_error) {
  switch (dos_error) {
    case win::kDiskFull:
      return "Disk full ?";
    case win::kFileNotFound:
    case win::kPathNotFound:
      return "The local directory is not there";
    case win::kAccessDenied:
      return "Access denied";
    case win::kTooManyOpenFiles:
      return "Too many open files";
    case win::kFileExists:
    case win::kAlreadyExists:
      return "Another entry has taken the name";
    default:
      return "Error " + std::to_string(dos_error);
  }
}

int BlockCopy(shell::Services& services, cacheindex::ScanRun& run, const std::string& source,
              const std::string& destination, CopyTarget target, std::string* head,
              int* written_error) {
  if (run.TraceMode()) Trace(services, run, "\r\n" + source + " -copy-> " + destination + "\r\n");
  win::BinaryFile in;
  if (in.OpenRead(services.env, source) != 0) return kCopySourceFailed;
  win::BinaryFile out;
  const int created = target == CopyTarget::kNewName ? out.CreateNew(services.env, destination)
                                                     : out.Create(services.env, destination);
  if (created != 0) {
    in.Close();
    if (written_error != nullptr) *written_error = created;
    return kCopyDestinationFailed;
  }
  // One block on the stack: no allocation per file copied.
  char buffer[kBlockSize];
  int code = kCopyDone;
  int64_t written = 0;
  if (head != nullptr) head->clear();
  for (;;) {
    const long got = in.Read(buffer, kBlockSize);
    if (got < 0) {
      code = kCopySourceFailed;
      break;
    }
    if (got == 0) break;
    if (head != nullptr && written == 0) head->assign(buffer, static_cast<size_t>(got));
    const long put = out.Write(buffer, got);
    if (put != got) {
      // The bytes of the block that did reach the file still count.
      const int64_t size = out.Size();
      if (size > written) run.Save.TransferredBytes += static_cast<long>(size - written);
      if (written_error != nullptr) *written_error = out.LastError();
      code = kCopyDestinationFailed;
      break;
    }
    written += put;
    run.Save.TransferredBytes += put;
    // A short block is the end of the file: no read is needed to tell.
    if (got < kBlockSize) break;
  }
  in.Close();
  out.Close();
  // A file made for a new name is this copy's own: a failure part way
  // removes it, so that no cut-off copy stays in the local folder.
  if (code != kCopyDone && target == CopyTarget::kNewName) {
    (void)win::DeleteFile(services.env, destination);
  }
  return code;
}

bool CacheNameStaysInCache(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of("\\/:") == std::string::npos;
}

void TransferEntry(shell::Services& services, cacheindex::ScanRun& run,
                   cacheindex::IndexTable& table, int i, std::string* head) {
  cacheindex::IndexEntry& entry = table[i];
  std::string name = LocalFileName(entry.address.view(), entry.type_letter.view());
  if (run.TraceMode()) {  // the line is not even formed otherwise
    Trace(services, run,
          "\r\n[" + entry.type_letter.str() + "]" + RightAligned(entry.address.str()) + " ---> " +
              name + " ");
  }
  // The run's save index page is written under its name only at the end.
  MakeUniqueName(services, run, name, run.Save.SaveIndexName);
  const std::string cache_name = entry.name.str();
  int code = kCopySourceFailed;
  int written_error = win::kWriteFault;
  if (CacheNameStaysInCache(cache_name)) {
    // The name was just made unique: nothing, a planted link least of all,
    // may hold it.
    code = BlockCopy(services, run, run.NavigatorDir + "CACHE\\" + cache_name,
                     run.Save.LocalDir + "\\" + name, CopyTarget::kNewName, head, &written_error);
  }
  if (code == kCopyDone) {
    entry.save_state = "-" + name;
    ++run.Save.TransferredFiles;
    Trace(services, run, std::string(1, '\x10'));
    return;
  }
  entry.save_state = "?";
  if (code == kCopyDestinationFailed) {
    shell::FatalBox(services,
                    "Unable to write file: " + name + "\r\n\r\n" + WriteFailureText(written_error));
  }
  Trace(services, run, "\r\nERROR in transfer: " + cache_name + "\x07\r\n");
}

}  // namespace saving

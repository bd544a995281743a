#include "pages/output_page.h"

#include "shell/messages.h"
#include "shell/services.h"
#include "win/files/errors.h"
#include "win/files/files.h"
#include "win/paths/ascii.h"

namespace pages {

namespace {
constexpr const char* kWriteFailed = "Unable to write index. Disk full ?";
}  // namespace

std::string LowerCasePageName(const std::string& dos_path) {
  std::string out = dos_path;
  size_t start = out.find_last_of("\\/:");
  start = start == std::string::npos ? 0 : start + 1;
  return out.substr(0, start) + win::LowerAscii(std::string_view(out).substr(start));
}

OutputPage::OutputPage(shell::Services& services)
    : services_(services), file_(std::make_unique<win::TextFile>()) {}

OutputPage::~OutputPage() {
  if (services_.open_page == file_.get()) services_.open_page = nullptr;
  // The file's own destructor drops a page that was never closed.
}

bool OutputPage::IsOpen() const { return file_->IsOpen(); }

int OutputPage::OpenAsNamed(const std::string& dos_path) {
  if (file_->IsOpen()) Close();
  const int rc = file_->Rewrite(services_.env, dos_path);
  if (rc == 0) services_.open_page = file_.get();
  return rc;
}

int OutputPage::Open(const std::string& dos_path) {
  if (file_->IsOpen()) Close();
  const std::string target = LowerCasePageName(dos_path);
  // A page left under another spelling (copied from a Windows disk, say) takes
  // the lower-case name that the links between the pages use. When the rename
  // fails, the page is rewritten where it lies: the lookup finds it.
  if (win::FileExists(services_.env, dos_path)) {
    (void)win::RenameFile(services_.env, dos_path, target);
  }
  return OpenAsNamed(target);
}

void OutputPage::Close() {
  if (services_.open_page == file_.get()) services_.open_page = nullptr;
  file_->Close();
}

void OutputPage::WriteOrFail(std::string_view text) {
  try {
    file_->Write(text);
    file_->Flush();
  } catch (const win::IoError&) {
    shell::FatalBox(services_, kWriteFailed);
  }
}

}  // namespace pages

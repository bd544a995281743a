#include "pages/output_page.h"

#include "shell/app.h"
#include "shell/messages.h"
#include "win/ascii.h"
#include "win/errors.h"
#include "win/files.h"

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

int OpenOutputPageAsNamed(shell::App& app, const std::string& dos_path) {
  if (app.OutputPage.IsOpen()) app.OutputPage.Close();
  return app.OutputPage.Rewrite(app.env, dos_path);
}

int OpenOutputPage(shell::App& app, const std::string& dos_path) {
  if (app.OutputPage.IsOpen()) app.OutputPage.Close();
  const std::string target = LowerCasePageName(dos_path);
  // A page left under another spelling (copied from a Windows disk, say) takes
  // the lower-case name that the links between the pages use. When the rename
  // fails, the page is rewritten where it lies: the lookup finds it.
  if (win::FileExists(app.env, dos_path)) (void)win::RenameFile(app.env, dos_path, target);
  return OpenOutputPageAsNamed(app, target);
}

void WriteOrFail(shell::App& app, std::string_view text) {
  try {
    app.OutputPage.Write(text);
    app.OutputPage.Flush();
  } catch (const win::IoError&) {
    shell::FatalBox(app, kWriteFailed);
  }
}

}  // namespace pages

#include "bookmarks/bookmark_list.h"

#include <string_view>

#include "bookmarks/line_pass.h"
#include "bookmarks/list_run.h"
#include "pages/body_tags.h"
#include "pages/link_bar.h"
#include "pages/output_page.h"
#include "pages/signature_footer.h"
#include "shell/app.h"
#include "shell/strings.h"
#include "win/errors.h"
#include "win/files.h"

namespace bookmarks {

namespace {

// The BODY tag and link bar that go in front of each title line.
std::string ListHeader(const ListLetters& letters, const std::string& navigator_dir,
                       const pages::PageLinks& links) {
  shell::RunFlagSet flags;
  flags.C = letters.C;
  flags.B = letters.B;
  std::string header = pages::BookmarkListBodyTag(flags);
  header += pages::GeneratedByComment();
  header += pages::BookmarkListLinkBar(navigator_dir, links);
  return header;
}

// Drops the list file when a failed read or write leaves the run early: the
// old list stays as it was, and no partial one takes its place.
class ListFileCloser {
 public:
  explicit ListFileCloser(win::TextFile& file) : file_(file) {}
  ~ListFileCloser() { file_.Discard(); }
  ListFileCloser(const ListFileCloser&) = delete;
  ListFileCloser& operator=(const ListFileCloser&) = delete;

 private:
  win::TextFile& file_;
};

}  // namespace

int32_t BuildBookmarkList(shell::App& app, const std::string& option_letters) {
  const std::string navigator_dir = ListNavigatorDir(app.settings, app.cmdline);
  const std::string bookmark_path = BookmarkFilePath(app.settings, navigator_dir);
  const std::string list_path = ListFilePath(app.settings);
  const std::string run_letters = ListRunLetters(app.cmdline, option_letters);
  const ListLetters letters = ParseListLetters(run_letters);

  win::TextFile input;
  input.SetTextBuf(kBookmarkReadBuffer);
  if (input.Reset(app.env, bookmark_path) != 0) {
    if (letters.Trace) app.trace.Line("File not found: " + bookmark_path);
    return kInputNotFound;
  }
  if (letters.Trace) app.trace.Line("\r\n" + bookmark_path);

  // The list has a writing step of its own: a failed write is an I/O error
  // that ends this command, not the program.
  if (pages::OpenOutputPage(app, list_path) != 0) {
    if (letters.Trace) app.trace.Line("Unable to open output: " + list_path);
    return kOutputNotWritable;
  }
  win::TextFile& list = app.OutputPage;
  ListFileCloser closer(list);
  auto write = [&list](std::string_view piece) {
    list.Write(piece);
    list.Flush();
  };

  const pages::PageLinks links = pages::LinksFor(letters.Q, app.env, app.settings.ProgramDir);
  LinePass pass(letters, ListHeader(letters, navigator_dir, links), write, app.trace, links);
  do {
    pass.Take(input.ReadLn());
  } while (!input.Eof());

  write("\r\n" + std::string(pages::kRule) + "\r\n<p><b>Addresses: ");
  write(shell::IntToText(pass.Count()));
  write("</b><p>");
  write("\r\n");
  for (const std::string& piece : pages::SignatureFooterPieces()) write(piece);

  input.Close();
  list.Close();
  if (letters.Trace) app.trace.Line("\r\nOptions: " + run_letters);
  return pass.Count();
}

}  // namespace bookmarks

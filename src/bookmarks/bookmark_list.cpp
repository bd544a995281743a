#include "bookmarks/bookmark_list.h"

#include <string_view>

#include "bookmarks/line_pass.h"
#include "bookmarks/list_run.h"
#include "pages/body_tags.h"
#include "pages/link_bar.h"
#include "pages/output_page.h"
#include "pages/signature_footer.h"
#include "shell/services.h"
#include "shell/strings.h"
#include "win/files/errors.h"
#include "win/files/files.h"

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

}  // namespace

int32_t BuildBookmarkList(shell::Services& services, const ListRun& run) {
  const std::string& navigator_dir = run.NavigatorDir;
  const std::string& bookmark_path = run.BookmarkPath;
  const std::string& list_path = run.ListPath;
  const std::string& run_letters = run.RunLetters;
  const ListLetters& letters = run.Letters;

  win::TextFile input;
  input.SetTextBuf(kBookmarkReadBuffer);
  if (input.Reset(services.env, bookmark_path) != 0) {
    if (letters.Trace) services.trace.Line("File not found: " + bookmark_path);
    return kInputNotFound;
  }
  if (letters.Trace) services.trace.Line("\r\n" + bookmark_path);

  // The list has a writing step of its own: a failed write is an I/O error
  // that ends this command, not the program.
  // A failed read or write that leaves the run early drops the list with the
  // page: the old list stays as it was, and no partial one takes its place.
  pages::OutputPage page(services);
  if (page.Open(list_path) != 0) {
    if (letters.Trace) services.trace.Line("Unable to open output: " + list_path);
    return kOutputNotWritable;
  }
  win::TextFile& list = page.File();
  auto write = [&list](std::string_view piece) {
    list.Write(piece);
    list.Flush();
  };

  const pages::PageLinks links = pages::LinksFor(letters.Q, services.env, services.ProgramDir);
  LinePass pass(letters, ListHeader(letters, navigator_dir, links), write, services.trace, links);
  do {
    pass.Take(input.ReadLn());
  } while (!input.Eof());

  write("\r\n" + std::string(pages::kRule) + "\r\n<p><b>Addresses: ");
  write(shell::IntToText(pass.Count()));
  write("</b><p>");
  write("\r\n");
  for (const std::string& piece : pages::SignatureFooterPieces()) write(piece);

  input.Close();
  page.Close();
  if (letters.Trace) services.trace.Line("\r\nOptions: " + run_letters);
  return pass.Count();
}

}  // namespace bookmarks

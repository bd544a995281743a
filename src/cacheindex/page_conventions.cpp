/*
 * Builds the HTML fragments of the generated pages (body tags, link bars, comments, footer) and
 * puts page text and the icon picture on disk. The fragment functions only return text, from run
 * flags or a directory, and touch no file. Page output goes through the single app.OutputPage:
 * OpenOutputPage has to come before WriteOrFail and WriteSignatureFooter, and opening the next
 * page closes the one before. The icon goes through a file object of its own, so writing it leaves
 * the open page alone.
 */
#include "cacheindex/page_conventions.h"

#include "shell/app.h"
#include "shell/messages.h"
#include "shell/strings.h"
#include "win/errors.h"
#include "win/files.h"

namespace cacheindex {

namespace {

constexpr const char* kWriteFailed = "Unable to write index. Disk full ?";

// A page with a folded corner and a bookmark ribbon beside a cache disk with a
// check mark; 16 colours, the LZW stream restarted often enough that the file
// comes to exactly 351 bytes.
constexpr std::array<std::uint8_t, kIconSize> kIcon = {
    0x47, 0x49, 0x46, 0x38, 0x37, 0x61, 0x20, 0x00, 0x20, 0x00, 0xF3, 0x00, 0x00, 0xFF, 0xFF, 0xFF,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x00, 0x80, 0x80, 0xFF, 0xFF, 0xCC, 0xCC, 0x33, 0x00, 0x30,
    0xC8, 0x30, 0x99, 0x33, 0x00, 0xC0, 0xC0, 0xC0, 0x80, 0x80, 0x80, 0x00, 0xDD, 0xCC, 0xFF, 0xCC,
    0x00, 0x66, 0x99, 0xFF, 0x00, 0x60, 0x00, 0xFF, 0x80, 0x80, 0x40, 0x40, 0x40, 0x2C, 0x00, 0x00,
    0x00, 0x00, 0x20, 0x00, 0x20, 0x00, 0x00, 0x04, 0xFF, 0x10, 0xC8, 0x49, 0xAB, 0xBD, 0x98, 0x96,
    0x92, 0xBB, 0xDF, 0x5E, 0x58, 0x05, 0xC1, 0x46, 0x9E, 0x28, 0x04, 0xE4, 0xA4, 0x95, 0x06, 0x52,
    0x0A, 0xE1, 0xBD, 0x07, 0x2B, 0xAC, 0x30, 0xCD, 0x33, 0x09, 0x10, 0x02, 0x72, 0xD2, 0x0A, 0x02,
    0x29, 0x85, 0xF0, 0xEE, 0x49, 0x60, 0x89, 0x13, 0xA6, 0x09, 0x27, 0x0A, 0x11, 0x39, 0x03, 0xB0,
    0x17, 0xE7, 0x40, 0x4A, 0x99, 0x9F, 0x08, 0xC4, 0x31, 0x2B, 0xAF, 0xAD, 0x83, 0x88, 0x9C, 0x74,
    0x06, 0x80, 0xB3, 0xD6, 0x81, 0x1C, 0x06, 0x86, 0xA2, 0x78, 0x6D, 0x26, 0xD6, 0x41, 0x44, 0x4E,
    0x5A, 0x03, 0xC0, 0x59, 0xEB, 0x50, 0xBD, 0x5C, 0xA4, 0x6B, 0x23, 0xB1, 0x8E, 0x10, 0x20, 0x21,
    0xE7, 0x24, 0x96, 0x04, 0xA0, 0x37, 0xE7, 0xE1, 0x82, 0x21, 0x98, 0x75, 0xA5, 0xF6, 0x89, 0x10,
    0x91, 0x73, 0x0E, 0x70, 0x71, 0xCE, 0x41, 0x0A, 0xFF, 0x41, 0x61, 0x18, 0x49, 0x4B, 0xD3, 0x38,
    0x88, 0xC8, 0x49, 0xC9, 0x50, 0x38, 0xAB, 0x01, 0xBA, 0xFF, 0x41, 0x25, 0x5E, 0x9A, 0xC6, 0x7D,
    0x20, 0x44, 0x88, 0xA0, 0x95, 0x0E, 0x95, 0xF5, 0x56, 0x03, 0x7C, 0xF0, 0x0B, 0x24, 0xB2, 0x24,
    0x30, 0x0E, 0x52, 0x4D, 0xD1, 0x01, 0x2E, 0xBE, 0x81, 0xF0, 0xEE, 0x87, 0x44, 0x51, 0x8D, 0x21,
    0x5A, 0x19, 0x06, 0x05, 0x42, 0x44, 0xB5, 0x62, 0x0C, 0x65, 0x9A, 0x52, 0xCD, 0xF0, 0xBC, 0x0C,
    0x28, 0x4D, 0x40, 0x82, 0x88, 0x9C, 0x73, 0x28, 0x65, 0x5A, 0x33, 0xB7, 0x0F, 0x00, 0x86, 0x60,
    0x40, 0x95, 0x84, 0x75, 0x41, 0xC6, 0x28, 0x5A, 0x07, 0xC0, 0x19, 0x07, 0x42, 0xC4, 0x07, 0xBF,
    0xA1, 0x22, 0xC9, 0x4B, 0xCB, 0xA0, 0x40, 0x26, 0xAD, 0x64, 0xA8, 0xAC, 0xF5, 0x00, 0xFE, 0x7F,
    0x92, 0x35, 0x62, 0x5B, 0xD6, 0x81, 0x10, 0x90, 0x14, 0x32, 0x54, 0x7B, 0xEF, 0xD0, 0x7B, 0x4C,
    0xFF, 0xC1, 0x70, 0xEA, 0xC4, 0xD2, 0x3C, 0x51, 0x08, 0xC8, 0x49, 0xAB, 0x8D, 0x00, 0x3B,
};

// The parts are views, so a temporary string passed in, such as the result of CommonLinks, lasts
// just long enough: until the end of the caller's full expression. The result owns its text.
std::string Join(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view p : parts) out.append(p);
  return out;
}

}  // namespace

// Changes the part after the last backslash, slash or colon and leaves the directories as they
// are: "C:\WORK\CACHE.HTM" becomes "C:\WORK\cache.htm". Only A to Z are mapped, by hand, so the
// locale has no say and other bytes stay.
std::string LowerCasePageName(const std::string& dos_path) {
  std::string out = dos_path;
  size_t start = out.find_last_of("\\/:");
  // Without a separator the whole string is the name. A path that ends in one gives start == size,
  // and the loop does nothing.
  start = start == std::string::npos ? 0 : start + 1;
  for (size_t i = start; i < out.size(); ++i) {
    if (out[i] >= 'A' && out[i] <= 'Z') out[i] = static_cast<char>(out[i] - 'A' + 'a');
  }
  return out;
}

int OpenOutputPage(shell::App& app, const std::string& dos_path) {
  if (app.OutputPage.IsOpen()) app.OutputPage.Close();
  const std::string target = LowerCasePageName(dos_path);
  // A page left under another spelling (copied from a Windows disk, say) takes
  // the lower-case name that the links between the pages use. When the rename
  // fails, the page is rewritten where it lies: the lookup finds it.
  if (win::FileExists(app.env, dos_path)) (void)win::RenameFile(app.env, dos_path, target);
  // The caller gets the result of Rewrite alone; a failed rename does not show in it.
  return app.OutputPage.Rewrite(app.env, target);
}

// Flushes after each text, inside the try, so that an IoError from the flush is reported here as
// well as one from the write.
void WriteOrFail(shell::App& app, std::string_view text) {
  try {
    app.OutputPage.Write(text);
    app.OutputPage.Flush();
  } catch (const win::IoError&) {
    shell::FatalBox(app, kWriteFailed);
  }
}

const std::array<std::uint8_t, kIconSize>& IconPicture() { return kIcon; }

void WriteIconFile(shell::App& app, const std::string& dos_path) {
  win::BinaryFile file;
  // Here 0 means the file could be opened, so a picture is already there.
  if (file.OpenRead(app.env, dos_path) == 0) return;  // never replaced, whatever it holds
  // Gives up without a message, unlike WriteOrFail: the pages are still usable without their
  // picture.
  if (file.Create(app.env, dos_path) != 0) return;
  (void)file.Write(kIcon.data(), static_cast<long>(kIcon.size()));
  file.Close();
}

// With both flags off this gives "<BODY", three spaces and ">"; the lone spaces keep the
// attributes apart when they are there.
std::string CacheIndexBodyTag(const shell::RunFlagSet& flags) {
  return Join(
      {"<BODY ", flags.C ? "bgcolor=#00ddcc" : " ", " ", flags.B ? kLinkAttributes : "", ">\r\n"});
}

std::string BookmarkListBodyTag(const shell::RunFlagSet& flags) {
  return Join(
      {"<BODY ", flags.C ? " bgcolor=#00ddaa  " : "", flags.B ? kLinkAttributes : "", ">\r\n"});
}

// The line break depends on the link attributes: with them the tag ends in one, without them the
// next text follows directly after ">".
std::string SaveIndexBodyTag(const shell::RunFlagSet& flags) {
  if (flags.B) {
    return Join({"<BODY ", flags.C ? "bgcolor=#ccccff" : " ", " ", kLinkAttributes, ">\r\n"});
  }
  return Join({"<BODY ", flags.C ? "bgcolor=#ccccff" : " ", " ", ">"});
}

std::string SavedPageBodyTag(const shell::RunFlagSet& flags) {
  return Join(
      {"<BODY ", flags.C ? " bgcolor=#ccccff " : " ", flags.B ? kLinkAttributes : "", ">\r\n"});
}

std::string_view GeneratedByComment() { return kGeneratedByComment; }

// Begins with a line break of its own, so it starts a new line even after a tag that ended without
// one.
std::string_view SaveIndexGeneratedByComment() {
  return "\r\n<!- THIS FILE IS GENERATED BY SURFKEEP.EXE ->\r\n";
}

namespace {

// navigator_dir must end in its separator, since "cookies.txt" is appended as it stands. The text
// ends in "see" and a line break, so the caller has to add a further link.
std::string CommonLinks(const std::string& navigator_dir) {
  return Join({"<A HREF=\"", shell::PathToFileUrl(navigator_dir + "cookies.txt"),
               "\"> Cookies </A> see ", "\r\n", "<A HREF=\"saved.htm\"> Saved dir. </A> see ",
               "\r\n"});
}

}  // namespace

// The links other than the cookies one are relative: the page must lie in the same directory as
// webguide.htm, saved.htm, booklist.htm and the icon.
std::string CacheIndexLinkBar(const std::string& navigator_dir) {
  return Join(
      {"<A HREF=\"webguide.htm\"><IMG alt=\"Guide\" src=\"surfkico.gif\"> Guide</A> see \r\n",
       CommonLinks(navigator_dir), "<A HREF=\"booklist.htm\"> Bookmark List </A> \r\n"});
}

// Counterpart of CacheIndexLinkBar, with the link to cache.htm in place of the one to
// booklist.htm.
std::string BookmarkListLinkBar(const std::string& navigator_dir) {
  return Join({"<A HREF=\"webguide.htm\"><IMG src=\"surfkico.gif\"> Guide</A> see \r\n",
               CommonLinks(navigator_dir), "<A HREF=\"cache.htm\"> Cache Index </A> ", "\r\n"});
}

// For a page one directory below saved.htm; the picture has no "../", so that directory needs its
// own surfkico.gif.
std::string_view SaveIndexBackLink() {
  return "<p><IMG SRC=\"surfkico.gif\"> <A HREF=\"../saved.htm\"> All saved dir.</A>";
}

// The leading space separates it from the program name that the footer puts directly in front.
std::string_view VersionText() { return " 32, ver. 5.00 - made by the Surfkeep project"; }

std::string_view DescriptionText() {
  return "View /Save http, gopher, ftp addressses from Navigator Cache.";
}

// The order matters: the third piece opens the FONT element that the fourth closes, and the fourth
// also ends BODY and HTML, so the footer must be the last text of a page.
std::array<std::string, 4> SignatureFooterPieces() {
  return {
      Join({"<b><i> Surfkeep", VersionText(), "</i></b>", "\r\n", "<br><i>", DescriptionText(),
            "</i>", "\r\n", "<p>"}),
      "<A HREF=\"http://surfkeep.example.org/\"><b> Surfkeep Home Page</b></A><br>\r\n"
      "Send e-mail to the author: "
      "<A HREF=\"mailto:surfkeep@example.org\">surfkeep@example.org</A>\r\n",
      "<p><FONT SIZE=-1>The latest version of Surfkeep can be downloaded from "
      "<A HREF=\"http://surfkeep.example.org/download/\">the Surfkeep download page</A> or "
      "<A HREF=\"ftp://ftp.example.org/pub/surfkeep/\">the Surfkeep FTP folder</A>.\r\n",
      "<br>Copies are also kept in <A HREF=\"http://mirror.example.net/surfkeep/\">the first "
      "mirror</A> and <A HREF=\"ftp://ftp.example.net/mirror/surfkeep/\">the second "
      "mirror</A>.\r\n</FONT>\r\n<p>\r\n</BODY>\r\n</HTML>\r\n",
  };
}

std::string SignatureFooter() {
  std::string out;
  for (const std::string& piece : SignatureFooterPieces()) out += piece;
  return out;
}

// Writes the same text as SignatureFooter returns, but piece by piece, each with its own flush and
// failure check.
void WriteSignatureFooter(shell::App& app) {
  for (const std::string& piece : SignatureFooterPieces()) WriteOrFail(app, piece);
}

}  // namespace cacheindex

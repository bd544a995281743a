// The help layer (WinHelp). A help file is a small map file shipped beside the
// program: each line "CONTENTS=page" or "N=page" names the HTML page of the
// contents or of help context N, relative to the map file's folder. The front
// end shows the pages: the GUI in a help window, the command line by printing
// the page's path.
#pragma once

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace win {

class Env;

enum class HelpCommand { Contents, Context, Quit };

// Where the pages appear.
class HelpViewer {
 public:
  virtual ~HelpViewer() = default;
  virtual void ShowPage(const std::filesystem::path& host_page) = 0;
  // The help window, if one is open, goes away.
  virtual void CloseHelp() = 0;
};

// No desktop: "help: PATH" on a stream for every page shown.
class StreamHelpViewer : public HelpViewer {
 public:
  explicit StreamHelpViewer(std::FILE* out) : out_(out) {}
  void ShowPage(const std::filesystem::path& host_page) override;
  void CloseHelp() override {}

 private:
  std::FILE* out_;
};

class Help {
 public:
  // A help file given without a folder is looked for in search_dirs in order
  // (DOS folders ending in a backslash: the program's folder, then the Windows
  // folder), as WinHelp does.
  Help(const Env& env, HelpViewer& viewer) : env_(env), viewer_(viewer) {}

  void SetSearchDirs(std::vector<std::string> dos_dirs) { search_dirs_ = std::move(dos_dirs); }

  // The application's help file (Application.HelpFile).
  std::string HelpFile;

  // WinHelp(file, command, data): shows the contents or the page of context
  // data, or (Quit) tells the viewer that the file is no longer needed.
  // Returns false when the help file or its page cannot be found; an unknown
  // context shows the contents.
  bool WinHelp(const std::string& help_file, HelpCommand command, unsigned long data = 0);
  // The application's help-context request: WinHelp(HelpFile, Context, n).
  bool HelpContext(int context) { return WinHelp(HelpFile, HelpCommand::Context, context); }

  // The host page a request would show; empty when none is found.
  std::filesystem::path PageFor(const std::string& help_file, HelpCommand command,
                                unsigned long data) const;
  // Host path of a help file (the map file); empty when it does not exist.
  std::filesystem::path FindHelpFile(const std::string& help_file) const;

  // True between a page shown and the next Quit.
  bool Showing() const { return showing_; }

 private:
  const Env& env_;
  HelpViewer& viewer_;
  std::vector<std::string> search_dirs_;
  bool showing_ = false;
};

// Reads a help map file: key (upper-cased "CONTENTS" or the context number as
// text) -> page. Blank lines and lines starting with ";" are skipped.
std::map<std::string, std::string> ReadHelpMap(const std::filesystem::path& host_file);

}  // namespace win

// The letters of one command run: argument 1 in front of the caller's letters,
// upper-cased, and the flags and sort order they give. They are parsed once,
// when the run is made, into a value the run hands on; nothing else keeps them.
#pragma once

#include <string>
#include <string_view>

namespace shell {

struct CommandLine;
struct Settings;

// The flags of one run, one per run letter.
struct RunFlagSet {
  bool P = false;      // list pictures
  bool O = false;      // delete existing local files (also set by J)
  bool L = false;      // save mode
  bool R = false;      // follow other links
  bool Trace = false;  // "!"
  bool T = false;      // page titles
  bool A = false;      // addresses
  bool S = false;      // server separation
  bool W = false;      // new window
  bool C = false;      // colored
  bool B = false;      // back paper
  bool M = false;      // move from cache
  bool J = false;      // delete from cache
  bool K = false;      // keep links working: links not saved become web addresses
  bool E = false;      // exact index: read FAT.DB as the database file it is
  bool Q = false;      // host links: the pages' file addresses open in this computer's browsers
  bool V = false;      // records report: cache.csv beside CACHE.HTM at every scan
};

struct RunLetters {
  std::string Text;  // RunLetters: what the run's trace shows after "Options: "
  RunFlagSet Flags;
  int SortMode = 0;  // 0 unsorted, 1 by server address, 2 by surfing date
  // TraceMode: the run flag of "!".
  bool TraceMode() const { return Flags.Trace; }
  bool Has(char upper_letter) const { return Text.find(upper_letter) != std::string::npos; }
};

// The run letters of letters (the option letters, or those followed by the
// save letters) with argument 1, when given, in front.
RunLetters ParseRunLetters(const CommandLine& cmdline, std::string_view letters);

// NavigatorDir, the folder that holds Navigator's CACHE, for a scan: argument 2
// upper-cased when it is given and not "/", else the part of FatPath before
// "CACHE" (program_dir without a FatPath); always ending with a backslash.
std::string FormNavigatorDir(const std::string& program_dir, const Settings& settings,
                             const CommandLine& cmdline);

}  // namespace shell

#include "shell/run_letters.h"

#include "shell/pascal.h"
#include "shell/settings.h"
#include "shell/strings.h"

namespace shell {

RunLetters ParseRunLetters(const CommandLine& cmdline, std::string_view letters) {
  std::string run(letters);
  if (cmdline.Given(1)) run = cmdline.Arg(1) + run;
  RunLetters r;
  r.Text = UpperAscii(run);
  auto has = [&](char c) { return r.Has(c); };
  RunFlagSet& f = r.Flags;
  f.P = has('P');
  f.O = has('O');
  f.L = has('L');
  f.R = has('R');
  f.Trace = has('!');
  f.T = has('T');
  f.A = has('A');
  f.S = has('S');
  f.W = has('W');
  f.C = has('C');
  f.B = has('B');
  f.M = has('M');
  f.J = has('J');
  f.K = has('K');
  f.E = has('E');
  f.Q = has('Q');
  f.V = has('V');
  if (f.J) f.O = true;
  r.SortMode = has('D') ? 2 : has('U') ? 0 : 1;
  return r;
}

std::string FormNavigatorDir(const std::string& program_dir, const Settings& settings,
                             const CommandLine& cmdline) {
  std::string dir;
  if (cmdline.Given(2) && cmdline.Arg(2) != "/") {
    dir = UpperAscii(cmdline.Arg(2));
  } else {
    dir = program_dir;
    if (!settings.FatPath.empty()) {
      long at = Pos("CACHE", UpperAscii(settings.FatPath));
      dir = at > 0 ? Copy(settings.FatPath, 1, at - 1) : std::string();
    }
  }
  if (dir.empty() || dir.back() != '\\') dir += '\\';
  return dir;
}

}  // namespace shell

// The real services of the environment that a program holds for its whole
// run: program start on the host, the DDE client over the prefix's sockets,
// and HKEY_CURRENT_USER in <prefix>/user.reg.
#pragma once

#include <memory>

#include "win/dde/dde.h"
#include "win/programs/program_start.h"
#include "win/stores/registry.h"

namespace win {

class Env;

struct HostServices {
  std::unique_ptr<HostProgramStarter> starter;
  std::unique_ptr<DdeClient> dde;
  std::unique_ptr<Registry> registry;
};

// A program named without a folder is looked for beside the running program
// first.
std::unique_ptr<HostServices> MakeHostServices(Env& env);

}  // namespace win

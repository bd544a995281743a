// The real environment services a front end installs into its program object:
// program start on the host, the DDE client over the prefix's sockets, and
// HKEY_CURRENT_USER in <prefix>/user.reg.
#pragma once

#include <memory>

#include "win/dde.h"
#include "win/env.h"
#include "win/program_start.h"
#include "win/registry.h"

namespace shell {
class App;
}

namespace navigator {

struct RealServices {
  std::unique_ptr<win::ProgramStarter> starter;
  std::unique_ptr<win::DdeClient> dde;
  std::unique_ptr<win::Registry> registry;

  // Points app.starter, app.dde and app.registry at these services. They must
  // outlive every use of the App.
  void Install(shell::App& app) const;
};

std::unique_ptr<RealServices> MakeRealServices(win::Env& env);

}  // namespace navigator

/*
 * Builds the three services on the heap and lends the App plain pointers to them, while
 * RealServices keeps the ownership. Install on a RealServices not filled by MakeRealServices would
 * set null pointers.
 */
#include "navigator/services.h"

#include <filesystem>

#include "shell/app.h"
#include "win/dde_socket.h"

namespace navigator {

void RealServices::Install(shell::App& app) const {
  app.starter = starter.get();
  app.dde = dde.get();
  app.registry = registry.get();
}

std::unique_ptr<RealServices> MakeRealServices(win::Env& env) {
  auto s = std::make_unique<RealServices>();
  // A program named without a folder is looked for beside the running one first.
  std::string app_dir;
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  // If the link cannot be read, app_dir stays empty and the starter is still built.
  if (!ec) app_dir = env.FromHost(self.parent_path());
  s->starter = std::make_unique<win::HostProgramStarter>(env, app_dir);
  s->dde = std::make_unique<win::SocketDdeClient>(win::DdeDir(env.Prefix()));
  s->registry = std::make_unique<win::WineRegistry>(env.Prefix() / "user.reg");
  return s;
}

}  // namespace navigator

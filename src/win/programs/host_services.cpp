/*
 * Builds the host services of a program from its environment, all tied to the same prefix.
 */
#include "win/programs/host_services.h"

#include <filesystem>

#include "win/dde/dde_socket.h"
#include "win/paths/env.h"

namespace win {

std::unique_ptr<HostServices> MakeHostServices(Env& env) {
  auto s = std::make_unique<HostServices>();
  std::string app_dir;
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  // If the link cannot be read, app_dir stays empty and FindProgram leaves that folder out.
  if (!ec) app_dir = env.FromHost(self.parent_path());
  s->starter = std::make_unique<HostProgramStarter>(env, app_dir);
  s->dde = std::make_unique<SocketDdeClient>(DdeDir(env.Prefix()));
  s->registry = std::make_unique<WineRegistry>(env.Prefix() / "user.reg");
  return s;
}

}  // namespace win

#include "shell/services.h"

#include "win/programs/host_services.h"

namespace shell {

void Services::UseServices(const win::HostServices& services) {
  starter = services.starter.get();
  dde = services.dde.get();
  registry = services.registry.get();
}

}  // namespace shell

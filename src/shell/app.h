// The whole program object: the services it runs on, the saved settings and
// the command line. Forms and front ends hold it; the functions below them
// take the pieces they use. Tests make a fresh one for each case.
#pragma once

#include "shell/services.h"
#include "shell/settings.h"

namespace shell {

class App : public Services {
 public:
  App(win::Env& env, Ui& ui, win::Clipboard& clipboard) : Services(env, ui, clipboard) {}

  Settings settings;
  CommandLine cmdline;
};

}  // namespace shell

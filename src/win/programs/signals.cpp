/*
 * Ignores SIGPIPE and SIGXFSZ process-wide; ignored signals stay ignored across exec.
 */
#include "win/programs/signals.h"

#include <csignal>

namespace win {

void SetProgramSignals() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace win

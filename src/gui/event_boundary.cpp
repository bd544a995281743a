/*
 * Calls a handler and sorts out how ProgramEnded leaves it.
 */
#include "gui/event_boundary.h"

#include <QThread>

#include "shell/app.h"

namespace gui {

bool FromEventLoop(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const shell::ProgramEnded&) {
    // Level 0: no loop runs on this thread.
    if (QThread::currentThread()->loopLevel() == 0) throw;
    return false;
  }
  return true;
}

}  // namespace gui

// Where Qt's event loop calls into the program (a button's handler, a
// timer's): the one place a fatal box's shell::ProgramEnded stops while an
// event loop runs. The box's terminator (QtUi::EndEventLoops) has told the
// loops to end with the exit code, so main returns it once they have; Qt's
// own frames are never unwound. Before an event loop runs (start-up) the
// exception goes on to main.
#pragma once

#include <functional>

namespace gui {

// Runs handler; false when the program is ending (the caller returns at once).
bool FromEventLoop(const std::function<void()>& handler);

}  // namespace gui

// Start-up of the program as both front ends do it, before the windows exist.
#pragma once

#include <string>

#include "shell/app.h"

namespace cli {

// The trace flag from argument 1, ProgramDir (from program_dir when given,
// else from the running binary's own path), and the shipped icon file.
// Returns 0, or 2 when ProgramDir cannot be formed.
int StartUp(shell::App& app, const std::string& program_dir);

}  // namespace cli

// A started program's word that it serves: the line "ready" on stdout, and a
// byte on the pipe that the environment's program start passes in
// SURFKEEP_READY_FD (so that WinExec returns once it is ready).
#pragma once

namespace win {

void AnnounceReady();

}  // namespace win

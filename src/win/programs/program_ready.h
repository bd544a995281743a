// A started program's word that it serves: the line "ready" on stdout, and a
// byte on the pipe that the environment's program start passes in
// SURFKEEP_READY_FD (so that WinExec returns once it is ready); or, on the
// same pipe, that it could not start.
#pragma once

namespace win {

void AnnounceReady();
// The started program's word that it could not start after all (it found
// nothing to show its file with, say): WinExec returns code, below 32, as for
// a program that did not start. The program ends afterwards.
void AnnounceNotStarted(int code);

}  // namespace win

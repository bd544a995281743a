// The signal dispositions of the programs: set once, first thing in each
// program's main.
#pragma once

namespace win {

// A write into a pipe or socket that nobody reads (a trace or a listing into
// a closed pipe), and a write past the file size limit (ulimit -f), fail
// with their error, which the write's own path reports, instead of ending
// the program.
void SetProgramSignals();

}  // namespace win

// The signal dispositions of the programs: set once, first thing in each
// program's main.
#pragma once

namespace win {

// A write into a pipe or socket that nobody reads (a trace or a listing into
// a closed pipe) fails with its error instead of ending the program.
void SetProgramSignals();

}  // namespace win

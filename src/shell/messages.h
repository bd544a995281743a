// The four message boxes every command uses, and the application's general
// error handler for commands.
#pragma once

#include <functional>
#include <string>

#include "shell/ui.h"

namespace shell {

class Services;

inline constexpr const char* kFatalCaption = "Surfkeep ERROR";
inline constexpr const char* kErrorCaption = "Surfkeep Error";
inline constexpr const char* kInfoCaption = "Surfkeep Information";
inline constexpr const char* kQuestionCaption = "Surfkeep Question";
inline constexpr const char* kAppTitle = "Surfkeep";

// Error beep and box (unless text is empty), change to ProgramDir, then the
// program ends with exit code 1: services.terminate is told, and
// ProgramEnded{1} unwinds to the front end's main. A page still being written
// is dropped, so the old one stays as it was.
[[noreturn]] void FatalBox(Services& services, const std::string& text);
// Warning beep and box; counted in services.ErrorReports.
void ErrorBox(Services& services, const std::string& text);
void InfoBox(Services& services, const std::string& text);
// buttons is Buttons::YesNo or Buttons::YesNoCancel; returns IdYes, IdNo or IdCancel.
int QuestionBox(Services& services, const std::string& text, Buttons buttons);

// Runs one command the way the application's message loop runs a handler: an
// I/O error that escapes it is shown in a box ("I/O error " and the number,
// caption "Surfkeep"), any other exception with its own text; the progress
// window is taken away, and the program goes on (the box counts in
// services.ErrorReports). ProgramEnded passes through.
void RunCommand(Services& services, const std::function<void()>& command);

}  // namespace shell

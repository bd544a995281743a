// The installer's message boxes and its two small helpers: starting a program
// and waiting on the tick counter.
#pragma once

#include <string>

#include "setup/setup_services.h"
#include "shell/ui.h"

namespace setup {

inline constexpr const char* kInfoCaption = "SETUP INFO";
inline constexpr const char* kQuestionCaption = "SETUP QUESTION";
inline constexpr const char* kErrorCaption = "SETUP Error";
inline constexpr const char* kFatalCaption = "SETUP ERROR";

// Any message box: shown, and while it is open the main window's message loop
// runs (the DDE acknowledgements are handled there).
int ShowBox(SetupServices& services, const std::string& text, const std::string& caption,
            shell::Icon icon, shell::Buttons buttons);

void SetupInfoBox(SetupServices& services, const std::string& text);
// buttons: YesNo or YesNoCancel; returns IdYes, IdNo or IdCancel.
int SetupQuestionBox(SetupServices& services, const std::string& text, shell::Buttons buttons);
void SetupErrorBox(SetupServices& services, const std::string& text);
// The stop beep and box, then the program ends with exit code 1: services.terminate
// is told, and shell::ProgramEnded{1} unwinds to the front end's main.
[[noreturn]] void SetupFatalBox(SetupServices& services, const std::string& text);

// Starts "program argument" (the blank is there even for an empty argument)
// without waiting for it; a failure is reported with its WinExec code.
void RunProgram(SetupServices& services, const std::string& program, const std::string& argument);

// Waits by polling the tick counter until it has advanced by milliseconds,
// also across the wrap of the 32-bit counter. Handles no messages.
void Delay(SetupServices& services, uint32_t milliseconds);

}  // namespace setup

/*
 * Shows the installer's boxes through one user interface object, and adds a program start and a
 * timed wait. The information, question and error boxes go through ShowBox, which runs the message
 * loop after the box; the fatal box calls the interface directly and never returns.
 */
#include "setup/boxes.h"

#include "setup/text_limit.h"
#include "shell/services.h"
#include "win/programs/program_start.h"

namespace setup {

int ShowBox(SetupServices& services, const std::string& text, const std::string& caption,
            shell::Icon icon, shell::Buttons buttons) {
  int answer = services.ui.MessageBox(Cut(text), caption, icon, buttons);
  // The hook is optional, and the answer is held until it has run.
  if (services.box_message_loop) services.box_message_loop();
  return answer;
}

void SetupInfoBox(SetupServices& services, const std::string& text) {
  ShowBox(services, text, kInfoCaption, shell::Icon::Information, shell::Buttons::Ok);
}

int SetupQuestionBox(SetupServices& services, const std::string& text, shell::Buttons buttons) {
  return ShowBox(services, text, kQuestionCaption, shell::Icon::Question, buttons);
}

void SetupErrorBox(SetupServices& services, const std::string& text) {
  services.ui.MessageBeep(shell::Beep::Warning);
  ShowBox(services, text, kErrorCaption, shell::Icon::Warning, shell::Buttons::Ok);
}

void SetupFatalBox(SetupServices& services, const std::string& text) {
  services.ui.MessageBeep(shell::Beep::Error);
  services.ui.MessageBox(Cut(text), kFatalCaption, shell::Icon::Error, shell::Buttons::Ok);
  // The terminate hook may be unset or may return; the throw ends the run in either case.
  if (services.terminate) services.terminate(1);
  throw shell::ProgramEnded{1};  // unwinds to the front end's main
}

void RunProgram(SetupServices& services, const std::string& program, const std::string& argument) {
  int code = services.starter.WinExec(Cut(program + " " + argument), win::SW_SHOWNORMAL);
  // WinExec reports failure by a small code instead of a handle, so the code goes into the box.
  if (code < 32) SetupErrorBox(services, "Unable to Run program. Code=" + std::to_string(code));
}

void Delay(SetupServices& services, uint32_t milliseconds) {
  // Starting at 0xFFFFFFF0, a reading of 0x10 gives a difference of 0x20, that is 32 milliseconds.
  const uint32_t start = services.tick_count();
  // Unsigned difference: right also when the counter wraps meanwhile.
  while (static_cast<uint32_t>(services.tick_count() - start) < milliseconds) {
    if (services.idle) services.idle();
  }
}

}  // namespace setup

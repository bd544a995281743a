#include "setup/boxes.h"

#include "shell/app.h"
#include "win/program_start.h"

namespace setup {

int ShowBox(SetupApp& app, const std::string& text, const std::string& caption, shell::Icon icon,
            shell::Buttons buttons) {
  int answer = app.ui.MessageBox(Cut(text), caption, icon, buttons);
  if (app.box_message_loop) app.box_message_loop();
  return answer;
}

void SetupInfoBox(SetupApp& app, const std::string& text) {
  ShowBox(app, text, kInfoCaption, shell::Icon::Information, shell::Buttons::Ok);
}

int SetupQuestionBox(SetupApp& app, const std::string& text, shell::Buttons buttons) {
  return ShowBox(app, text, kQuestionCaption, shell::Icon::Question, buttons);
}

void SetupErrorBox(SetupApp& app, const std::string& text) {
  app.ui.MessageBeep(shell::Beep::Warning);
  ShowBox(app, text, kErrorCaption, shell::Icon::Warning, shell::Buttons::Ok);
}

void SetupFatalBox(SetupApp& app, const std::string& text) {
  app.ui.MessageBeep(shell::Beep::Error);
  app.ui.MessageBox(Cut(text), kFatalCaption, shell::Icon::Error, shell::Buttons::Ok);
  if (app.terminate) app.terminate(1);
  throw shell::ProgramEnded{1};  // unwinds to the front end's main
}

void RunProgram(SetupApp& app, const std::string& program, const std::string& argument) {
  int code = app.starter.WinExec(Cut(program + " " + argument), win::SW_SHOWNORMAL);
  if (code < 32) SetupErrorBox(app, "Unable to Run program. Code=" + std::to_string(code));
}

void Delay(SetupApp& app, uint32_t milliseconds) {
  const uint32_t start = app.tick_count();
  // Unsigned difference: right also when the counter wraps meanwhile.
  while (static_cast<uint32_t>(app.tick_count() - start) < milliseconds) {
    if (app.idle) app.idle();
  }
}

}  // namespace setup

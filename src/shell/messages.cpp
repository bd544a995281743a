#include "shell/messages.h"

#include <exception>

#include "shell/app.h"
#include "win/errors.h"

namespace shell {

void FatalBox(App& app, const std::string& text) {
  // The page being written is dropped: its temporary goes, the old page stays.
  app.OutputPage.Discard();
  if (!text.empty()) {
    app.ui.MessageBeep(Beep::Error);
    app.ui.MessageBox(text, kFatalCaption, Icon::Error, Buttons::Ok);
  }
  std::string dir = app.settings.ProgramDir;
  if (dir.size() > 3 && dir.back() == '\\') dir.pop_back();
  if (!dir.empty()) app.env.ChDir(dir);  // a failure is ignored
  if (app.terminate) app.terminate(1);
  // Unwinds to the front end's main, which ends with the code: what is open
  // is closed by its destructor on the way (a temporary file goes).
  throw ProgramEnded{1};
}

void ErrorBox(App& app, const std::string& text) {
  ++app.ErrorReports;
  app.ui.MessageBeep(Beep::Warning);
  app.ui.MessageBox(text, kErrorCaption, Icon::Warning, Buttons::Ok);
}

void InfoBox(App& app, const std::string& text) {
  app.ui.MessageBox(text, kInfoCaption, Icon::Information, Buttons::Ok);
}

int QuestionBox(App& app, const std::string& text, Buttons buttons) {
  return app.ui.MessageBox(text, kQuestionCaption, Icon::Question, buttons);
}

void RunCommand(App& app, const std::function<void()>& command) {
  std::string message;
  try {
    command();
    return;
  } catch (const win::IoError& e) {
    message = "I/O error " + std::to_string(e.code());
  } catch (const win::RegistryError& e) {
    message = e.what();
  } catch (const std::exception& e) {
    // Any other failure of a command is shown the same way, with its own text.
    message = e.what();
  }
  app.wait.Close();
  ++app.ErrorReports;
  app.ui.MessageBox(message, kAppTitle, Icon::Error, Buttons::Ok);
}

}  // namespace shell

#include "shell/messages.h"

#include <exception>

#include "shell/services.h"
#include "win/files/errors.h"
#include "win/files/text_file.h"
#include "win/paths/env.h"

namespace shell {

void FatalBox(Services& services, const std::string& text) {
  // The page being written is dropped: its temporary goes, the old page stays.
  if (services.open_page != nullptr) services.open_page->Discard();
  if (!text.empty()) {
    services.ui.MessageBeep(Beep::Error);
    services.ui.MessageBox(text, kFatalCaption, Icon::Error, Buttons::Ok);
  }
  std::string dir = services.ProgramDir;
  if (dir.size() > 3 && dir.back() == '\\') dir.pop_back();
  if (!dir.empty()) services.env.ChDir(dir);  // a failure is ignored
  if (services.terminate) services.terminate(1);
  // Unwinds to the front end's main, which ends with the code: what is open
  // is closed by its destructor on the way (a temporary file goes).
  throw ProgramEnded{1};
}

void ErrorBox(Services& services, const std::string& text) {
  ++services.ErrorReports;
  services.ui.MessageBeep(Beep::Warning);
  services.ui.MessageBox(text, kErrorCaption, Icon::Warning, Buttons::Ok);
}

void InfoBox(Services& services, const std::string& text) {
  services.ui.MessageBox(text, kInfoCaption, Icon::Information, Buttons::Ok);
}

int QuestionBox(Services& services, const std::string& text, Buttons buttons) {
  return services.ui.MessageBox(text, kQuestionCaption, Icon::Question, buttons);
}

void RunCommand(Services& services, const std::function<void()>& command) {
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
  services.wait.Close();
  ++services.ErrorReports;
  services.ui.MessageBox(message, kAppTitle, Icon::Error, Buttons::Ok);
}

}  // namespace shell

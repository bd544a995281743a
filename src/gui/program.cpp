#include "gui/program.h"

#include <QApplication>
#include <QIcon>
#include <cstdio>

#include "gui/window_frame.h"
#include "shell/messages.h"
#include "shell/settings.h"

namespace gui {

std::string ParseGuiOptions(const std::vector<std::string>& words, GuiOptions& options) {
  bool options_done = false;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (!options_done && (w == "--prefix" || w == "--program-dir")) {
      if (i + 1 >= words.size()) return w + " needs a value";
      (w == "--prefix" ? options.prefix : options.program_dir) = words[++i];
    } else if (!options_done && w == "--") {
      options_done = true;
    } else if (!options_done && w.size() > 2 && w.compare(0, 2, "--") == 0) {
      return "unknown option " + w;
    } else {
      options.args.push_back(w);
    }
  }
  if (options.args.size() > 4) return "at most four arguments";
  return "";
}

GuiProgram::GuiProgram(const GuiOptions& options, std::filesystem::path exe)
    : options_(options),
      exe_(std::move(exe)),
      env_(options.prefix.empty() ? win::Env::DefaultPrefix()
                                  : std::filesystem::path(options.prefix)),
      clipboard_(env_),
      app_(env_, ui_, clipboard_) {
  for (size_t k = 0; k < options_.args.size() && k < 4; ++k)
    app_.cmdline.args[k] = options_.args[k];
  // A fatal box ends the event loops; its exception unwinds to main.
  app_.terminate = [this](int code) { ui_.EndEventLoops(code); };
}

GuiProgram::~GuiProgram() {
  // The views refer to the forms: they go first (the about box before the
  // main window that owns it as a child).
  configure_view_.reset();
  options_view_.reset();
  about_view_.reset();
  save_view_.reset();
  main_view_.reset();
  ui_.SetProgressView(nullptr);
  wait_view_.reset();
}

int GuiProgram::Start() {
  if (!env_.LayoutError().empty()) {
    std::fprintf(stderr, "surfkeep: %s\n", env_.LayoutError().c_str());
    return 1;
  }
  if (env_.MadeNew()) {
    std::fprintf(stderr, "surfkeep: made a new environment folder %s\n", env_.Prefix().c_str());
  }
  // 1. The trace flag from the first argument, 2. ProgramDir and the icon file
  // beside the program.
  const std::string error = forms::StartUp(app_, options_.program_dir, exe_);
  if (!error.empty()) {
    std::fprintf(stderr, "surfkeep: %s\n", error.c_str());
    return 2;
  }
  if (!options_.program_dir.empty()) {
    // A program folder of the user's choice is made and gets the shipped
    // files it lacks.
    forms::PrepareProgramDir(app_, exe_);
  }
  forms::WriteProgramIcon(app_);
  // 3. The application's title and help file; the environment's services.
  QApplication::setApplicationName(QString::fromLatin1(shell::kAppTitle));
  QGuiApplication::setDesktopFileName(
      QStringLiteral("org.example.Surfkeep"));  // the installed entry
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/surfkeep/surfkeep.png")));
  services_ = std::make_unique<forms::ProgramServices>(app_, help_window_);
  // Programs the window starts are collected when they end.
  starter_ = std::make_unique<ReapingStarter>(services_->host_starter());
  app_.starter = starter_.get();
  // 4. The windows in their order: the main window (FormCreate), the about
  // box, the options, configure and save dialogs, then the progress window.
  // Only the main window will be shown.
  main_win_ = std::make_unique<forms::TMainWin>(app_, services_->saving());
  main_view_ = std::make_unique<MainView>(app_, *main_win_);
  ui_.SetOwner(main_view_.get());
  help_window_.SetAnchor(main_view_.get());
  main_view_->on_closed = [] { QApplication::quit(); };
  shell::RunCommand(app_, [this] { main_win_->FormCreate(); });
  about_view_ = std::make_unique<AboutView>(main_win_->AboutBox, main_view_.get());
  options_view_ = std::make_unique<OptionsView>(app_, main_win_->OptionsDlg, main_view_.get());
  configure_view_ =
      std::make_unique<ConfigureView>(app_, main_win_->ConfigureDlg, main_view_.get());
  save_view_ = std::make_unique<SaveView>(app_, main_win_->SaveDlg, main_view_.get());
  wait_view_ = std::make_unique<WaitView>(app_.wait);
  ui_.SetProgressView(wait_view_.get());
  return 0;
}

void GuiProgram::Show() {
  main_view_->show();
  CenterOnScreen(main_view_.get());
}

}  // namespace gui

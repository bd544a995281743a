/*
 * Reads the installer's command line, builds the objects of a run in the order they depend on one
 * another and brings the dialog up to the message loop. The setup program's DOS path is settled
 * first, since the start folder and the starter's folder are cut from it. The application gets the
 * DDE windows and the terminate hook before it starts, and the view is attached before the dialog
 * is set up, so that texts and closing reach the window. Answers from the command line are clicked
 * into the message boxes through the front end's before_box hook.
 */
#include "gui/setup/setup_program.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "shell/ui.h"
#include "win/dde/dde_socket.h"
#include "win/programs/standin_start.h"

namespace gui {

namespace {

// Started by setup, Program Manager's stand-in ends soon after setup's
// conversation with it (the group's last commands carried out).
constexpr int kProgmanAfterLastSeconds = 5;
constexpr int kProgmanIdleSeconds = 900;

// The reverse of AnswerOf in the front end.
QMessageBox::StandardButton ButtonOf(int answer) {
  switch (answer) {
    case shell::IdYes:
      return QMessageBox::Yes;
    case shell::IdNo:
      return QMessageBox::No;
    case shell::IdCancel:
      return QMessageBox::Cancel;
    default:
      return QMessageBox::Ok;
  }
}

}  // namespace

std::string ParseSetupOptions(const std::vector<std::string>& words, SetupOptions& options) {
  bool has_argument = false;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& a = words[i];
    // Takes the next word whatever it looks like and moves i past it: --prefix --cwd sets the
    // prefix to --cwd.
    auto value = [&](std::string& out) {
      if (i + 1 >= words.size()) return false;
      out = words[++i];
      return true;
    };
    std::string v;
    if (a == "--prefix") {
      if (!value(options.prefix)) return "--prefix needs a folder";
    } else if (a == "--program") {
      if (!value(options.program)) return "--program needs a DOS path";
    } else if (a == "--cwd") {
      if (!value(options.cwd)) return "--cwd needs a DOS path";
    } else if (a == "--answer") {
      if (!value(v) || (v != "yes" && v != "no" && v != "cancel")) {
        return "--answer takes yes, no or cancel";
      }
      options.answers.push_back(v == "yes"  ? shell::IdYes
                                : v == "no" ? shell::IdNo
                                            : shell::IdCancel);
      options.answering = true;
    } else if (!has_argument && (a.empty() || a[0] != '-' || a == "--")) {
      // After -- the next word is the argument even with a leading dash: -- -x gives -x. Only one
      // argument is taken; a second plain word ends in the error below.
      if (a == "--") {
        if (i + 1 < words.size()) options.argument = words[++i];
      } else {
        options.argument = a;
      }
      has_argument = true;
    } else {
      return "unknown option " + a;
    }
  }
  return "";
}

std::string StartFolder(const std::string& program) {
  size_t cut = program.rfind('\\');
  if (cut == std::string::npos) return {};
  // The root keeps its backslash: C:\SETUP.EXE starts in C:\.
  return program.substr(0, cut == 2 && program[1] == ':' ? 3 : cut);
}

// env_ reads the member options_, because the parameter has been moved from by then; options_ must
// therefore stay declared before env_.
SetupProgram::SetupProgram(SetupOptions options, std::filesystem::path self)
    : terminate([this](int code) { ui_.EndEventLoops(code); }),
      options_(std::move(options)),
      self_(std::move(self)),
      env_(options_.prefix.empty() ? win::Env::DefaultPrefix()
                                   : std::filesystem::path(options_.prefix)) {}

SetupProgram::~SetupProgram() {
  // The view refers to the dialog, the dialog to the program object.
  ui_.SetOwner(nullptr);
  view_.reset();
  dialog_.reset();
}

bool SetupProgram::Start() {
  if (env_.MadeNew()) {
    std::fprintf(stderr, "surfkeep-setup: made a new environment folder %s\n",
                 env_.Prefix().c_str());
  }
  std::string program = options_.program;
  if (program.empty()) program = env_.FromHost(self_);
  // Nothing serves PROGMAN: Program Manager's stand-in is started (the
  // build tree's when no other is found). It ends when idle, long enough
  // after the set-up for a user to fill in the window.
  win::ServeProgmanOnDemand(env_, self_, SURFKEEP_PROGMAN_BUILD, kProgmanIdleSeconds,
                            kProgmanAfterLastSeconds);
  std::string cwd = options_.cwd.empty() ? StartFolder(program) : options_.cwd;
  if (options_.answering) {
    ui_.before_box = [this](QMessageBox& box) {
      std::deque<int>& answers = options_.answers;
      QMessageBox::StandardButtons offered = box.standardButtons();
      QMessageBox::StandardButton pick = QMessageBox::Ok;
      if (!(offered & QMessageBox::Ok)) {
        // Cancel or No stands when the answers have run out or the next one is not offered. That
        // answer is used up all the same: cancel given to a Yes/No box answers No.
        pick = offered & QMessageBox::Cancel ? QMessageBox::Cancel : QMessageBox::No;
        if (!answers.empty()) {
          QMessageBox::StandardButton wanted = ButtonOf(answers.front());
          answers.pop_front();
          if (offered & wanted) pick = wanted;
        }
      }
      // The box is not running yet when the hook is called. The click waits for an event loop and
      // is dropped if the box is destroyed first.
      QTimer::singleShot(0, &box, [&box, pick] {
        if (QAbstractButton* b = box.button(pick)) b->click();
      });
    };
  }
  size_t cut = program.rfind('\\');
  host_starter_ = std::make_unique<win::HostProgramStarter>(
      env_, cut == std::string::npos ? "" : program.substr(0, cut));
  // Started programs that end are collected from the event loop.
  starter_ = std::make_unique<ReapingStarter>(*host_starter_);
  dde_ = std::make_unique<win::SocketDdeWindows>(win::DdeDir(env_.Prefix()));
  app_ = std::make_unique<setup::SetupApp>(env_, ui_, *starter_);
  app_->dde = dde_.get();
  app_->Argument = options_.argument;
  // Looks terminate up at each call, so a replacement set later takes effect.
  app_->terminate = [this](int code) { terminate(code); };
  app_->Start(program, cwd);
  dialog_ = std::make_unique<setup::TSetupDialog>(*app_);
  view_ = std::make_unique<SetupView>(*dialog_);
  ui_.SetOwner(view_.get());
  dialog_->SetUp();
  if (dialog_->Closed()) return false;
  // The set-up may have shown the window already through on_show.
  if (!view_->isVisible()) view_->show();
  return true;
}

}  // namespace gui

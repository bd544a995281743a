// The program object: the environment, the front end, and the program-wide
// state that the commands share. Tests make a fresh one for each case.
#pragma once

#include <functional>
#include <string>

#include "shell/settings.h"
#include "shell/trace.h"
#include "shell/ui.h"
#include "shell/wait_dlg.h"
#include "win/clipboard.h"
#include "win/env.h"
#include "win/files.h"
#include "win/host_services.h"

namespace win {
class Help;
}  // namespace win

namespace shell {

// The values of the current save run.
struct SaveRunState {
  std::string LocalDir;
  // The requested local directory name (set by the save dialog, replaced by
  // command-line argument 4); LocalDir is formed from it at every save run.
  std::string LocalDirName = "LOCAL";
  std::string SaveAddress = "/";
  bool KeepExistingFiles = false;
  std::string SaveIndexName;
  long TransferredFiles = 0;
  long TransferredBytes = 0;
  bool SaveDone = false;
};

// A records report asked for beside option letter v: surfkeep-cli's --report
// FILE (a host path, empty for none), and the summary line of the last scan
// that wrote a report.
struct RecordsReportRequest {
  std::string File;
  std::string Summary;
};

// Thrown by a fatal box: it unwinds to the front end's main, which ends the
// program with the code, so that every destructor on the way runs.
struct ProgramEnded {
  int code;
};

class App {
 public:
  App(win::Env& env, Ui& ui, win::Clipboard& clipboard)
      : env(env), ui(ui), clipboard(clipboard), wait(ui) {}

  win::Env& env;
  Ui& ui;
  win::Clipboard& clipboard;
  // Services of the environment that some commands need; set by the front end.
  win::ProgramStarter* starter = nullptr;
  win::DdeClient* dde = nullptr;
  win::Registry* registry = nullptr;
  win::Help* help = nullptr;

  // Points starter, dde and registry at these services. They must outlive
  // every use of the App.
  void UseServices(const win::HostServices& services) {
    starter = services.starter.get();
    dde = services.dde.get();
    registry = services.registry.get();
  }

  Settings settings;
  CommandLine cmdline;
  SaveRunState save;
  RecordsReportRequest records_report;
  TWaitDlg wait;  // the ProgressWindow
  Trace trace;

  // The one generated page open at a time (written through WriteOrFail), and
  // Navigator's cache index file while a scan reads it.
  win::TextFile OutputPage;
  win::BinaryFile FatFile;
  // The date text of FAT.DB, taken before each scan, for the page footers.
  std::string FatDateText;

  // Error reports shown so far: error boxes and the general error handler's
  // boxes. The command line ends with exit code 3 after any.
  int ErrorReports = 0;

  // Told of the program's end (with its exit code) right before a fatal box
  // throws ProgramEnded: the window program ends its event loops here.
  std::function<void(int)> terminate;
};

}  // namespace shell

/*
 * Start-up settles where the program folder is, then builds the services that depend on it.
 * StartUp must succeed first, because WriteProgramIcon and the ProgramServices constructor both
 * read app.ProgramDir. Errors travel as text, and an empty text means success.
 */
#include "forms/startup.h"

#include "forms/main_win.h"
#include "forms/shipped_files.h"
#include "pages/icon.h"
#include "shell/settings.h"
#include "win/paths/env.h"
#include "win/programs/host_services.h"
#include "win/stores/help.h"

namespace forms {

// Does nothing when ProgramDir has no host path or is already the binary's own folder. A folder
// that does not exist yet fails the equivalent test and is created. With an empty exe it is made
// but gets no files.
void PrepareProgramDir(shell::App& app, const std::filesystem::path& exe) {
  const std::filesystem::path host = app.env.ToHost(app.ProgramDir);
  if (host.empty()) return;
  std::error_code ec;
  if (!exe.empty() && std::filesystem::equivalent(host, exe.parent_path(), ec)) return;
  std::filesystem::create_directories(host, ec);
  if (!exe.empty()) CopyMissingShippedFiles(ShippedFilesDir(exe), host);
}

namespace {

// The help files are looked for here after ProgramDir.
constexpr const char* kWindowsDir = "C:\\WINDOWS\\";
// The program folder of a program installed on the system.
constexpr const char* kUserProgramDir = "C:\\SURFKEEP\\";

// A given folder wins over exe and is only recorded, not created or filled here; PrepareProgramDir
// runs only in the Z: case.
std::string FormProgramDir(shell::App& app, const std::string& program_dir,
                           const std::filesystem::path& exe) {
  if (!program_dir.empty()) {
    std::string dir = app.env.FullPath(program_dir);
    if (dir.empty()) return "bad --program-dir " + program_dir;
    // File names are appended to ProgramDir directly, as in WriteProgramIcon, so the closing
    // backslash is required.
    if (dir.back() != '\\') dir += '\\';
    app.ProgramDir = dir;
    return "";
  }
  std::string dos = exe.empty() ? std::string() : app.env.FromHost(exe);
  if (dos.empty()) return "cannot map the program's own path into the prefix";
  if (win::Env::SplitDrive(dos).first == 'Z') {
    // Installed on the system (outside every drive but Z:, which maps the
    // host's root): one program folder per environment, in its C: drive,
    // never beside the binary.
    app.ProgramDir = kUserProgramDir;
    PrepareProgramDir(app, exe);
  } else {
    app.ProgramDir = shell::ProgramDirFromProgramPath(dos);
  }
  return "";
}

}  // namespace

// An empty result makes StartUp fail unless a program folder was given.
std::filesystem::path OwnProgramPath() {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : self;
}

std::string StartUp(shell::App& app, const std::string& program_dir,
                    const std::filesystem::path& exe) {
  // A "!" anywhere in the first argument turns tracing on, and the flag is set even if finding the
  // folder then fails.
  app.TraceMode = app.cmdline.Arg(1).find('!') != std::string::npos;
  return FormProgramDir(app, program_dir, exe);
}

void WriteProgramIcon(shell::App& app) {
  pages::WriteIconFile(app.env, app.ProgramDir + pages::kIconFileName);
}

// ProgramDir goes into the help search list here, so it must be final by now. app.help is a plain
// pointer to an object that help_ owns.
ProgramServices::ProgramServices(shell::App& app, win::HelpViewer& viewer)
    : host_(win::MakeHostServices(app.env)), help_(std::make_unique<win::Help>(app.env, viewer)) {
  app.UseServices(*host_);
  help_->SetSearchDirs({app.ProgramDir, kWindowsDir});
  help_->HelpFile = TMainWin::kHelpFile;
  app.help = help_.get();
}

// Defined here because the header only declares HostServices and Help, and unique_ptr needs the
// complete types to delete them.
ProgramServices::~ProgramServices() = default;

win::HostProgramStarter& ProgramServices::host_starter() { return *host_->starter; }

}  // namespace forms

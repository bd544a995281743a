// StartInstallation and its steps: the path checks, the install directory,
// the preparation and copy passes over SETUP.MON, the install record, the
// Program Manager group and the program offered at the end.
#include <memory>
#include <new>

#include "setup/boxes.h"
#include "setup/d_main.h"
#include "setup/script.h"
#include "setup/setup_dialog.h"
#include "shell/pascal.h"
#include "shell/strings.h"
#include "win/files/errors.h"
#include "win/files/files.h"
#include "win/files/whole_file.h"
#include "win/paths/env.h"
#include "win/paths/same_place.h"
#include "win/stores/ini_file.h"

namespace setup {

namespace {

constexpr size_t kCopyBlock = 32768;
constexpr const char* kScriptKeyword = "/lst/";

// 46 pairs of square brackets.
std::string ProgressBarText() {
  // Each pair is two characters, so the bar is 92 characters long.
  std::string bar;
  for (int i = 0; i < 46; ++i) bar += "[]";
  return bar;
}

bool IsFullDosPath(const std::string& path) {
  return path.size() >= 4 && path[1] == ':' && path[2] == '\\';
}

void RemoveTrailingBackslash(std::string& path) {
  if (!path.empty() && path.back() == '\\') path.pop_back();
}

// Everything after the name's last backslash.
std::string LastPart(const std::string& name) {
  // The position counts from 1, so used as an index from 0 it already points behind the backslash:
  // "DOCS\A.TXT" gives 5 and "A.TXT".
  long cut = shell::LastPos('\\', name);
  return cut == 0 ? name : name.substr(static_cast<size_t>(cut));
}

// A folder is made; an existing entry gives 5 as under DOS.
int MakeDir(const win::Env& env, const std::string& path) {
  int r = win::CreateDir(env, path);
  // MakeDirectoryPath therefore has a single code to test for a folder that may be there already.
  return r == win::kAlreadyExists ? win::kAccessDenied : r;
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The script's names are in capitals; a new file takes the spelling its
// source has on the host (Surfkeep.hlp, not SURFKEEP.HLP), so that pages
// linking it by that name find it. An existing file keeps its own.
std::string NewFileSpelling(const win::Env& env, const std::string& source,
                            const std::string& destination) {
  if (win::GetFileAttributes(env, destination) >= 0) return destination;
  std::string host_name = env.ToHost(source).filename().string();
  std::string last = LastPart(destination);
  // The host's spelling is taken only when it differs from the script's name in nothing but case;
  // otherwise the script's name stands.
  if (host_name.size() != last.size() || shell::UpperAscii(host_name) != shell::UpperAscii(last)) {
    return destination;
  }
  return destination.substr(0, destination.size() - last.size()) + host_name;
}

}  // namespace

// Runs the installation in a fixed order: checks that only refuse, then the target directory, the
// preparation pass, the copying, the record and the group. A refused input or a declined question
// returns with the window still open, while a fatal box leaves by an exception, so a later step
// can rely on the earlier ones having succeeded.
void TSetupDialog::StartInstallation() {
  const std::string path_text = Cut(ItemText(IdPathField).substr(0, kIniBuffer - 1));
  const std::string group_text = Cut(ItemText(IdGroupField).substr(0, kIniBuffer - 1));
  // The keyword anywhere in the path field opens the script maintenance in place of an
  // installation.
  if (shell::Pos(kScriptKeyword, path_text) > 0) {
    ScriptMaintenance();
    return;
  }
  if (!InstallationInputIsValid(path_text, group_text)) return;
  // The "." stands for the setup directory, unless the program was given an argument, which takes
  // its place.
  Paths paths = CheckPaths(".", path_text);
  std::string target = paths.TargetDir;
  // True means the directory was made just now. That spares the question about existing files here
  // and the one about the group in MakeMenuGroup.
  const bool new_directory = MakeDirectoryPath(target, target);
  if (!new_directory && !InstallOverExistingDirectory(target)) return;
  // The preparation pass joins names to the target directly, so it needs the closing backslash.
  if (target.empty() || target.back() != '\\') target += '\\';
  // Must come before the copying: it makes the directories that files are copied into and deletes
  // the files the script names for removal.
  PreparationPass(target);
  app_.ui.SetCursor(shell::Cursor::HourGlass);
  CopyPass(paths.SourceDir, target);
  const std::string record = target + "SETUP.INI";
  // Reached only after a complete copy, since CopyPass does not return from a failure. The path is
  // recorded as typed, not in the capitals of target.
  win::WritePrivateProfileString(app_.env, "main", "Def_Path", path_text, record);
  const bool group_created = MakeMenuGroup(group_text, new_directory);
  win::WritePrivateProfileString(app_.env, "main", "Def_Group", group_text, record);
  win::WritePrivateProfileString(app_.env, "main", "SpaceNeed", "0", record);
  FinalDialogs(target, group_created);
  if (group_created) link_.SendReloadGroup(group_text);
  CloseWindow();
}

void TSetupDialog::ScriptMaintenance() {
  int answer = SetupQuestionBox(
      app_, "Create NEW script ?\r\n\r\n(Click No to edit it, Cancel to process it)",
      shell::Buttons::YesNoCancel);
  if (answer == shell::IdYes) {
    CreateScript(app_);
  } else if (answer == shell::IdNo) {
    // The script is opened in the editor without waiting for it, so nothing here sees the edited
    // text.
    RunProgram(app_, "NotePad.Exe", kScriptList);
  } else {
    ProcessScript(app_);
  }
}

bool TSetupDialog::InstallationInputIsValid(const std::string& path_text,
                                            const std::string& group_text) {
  // A blank in first place passes this test, but " C:\PROG" then fails the next one because its
  // second character is not a colon.
  if (shell::Pos(" ", path_text) >= 2) {
    SetupErrorBox(app_, "Please do not use long directory name !");
    return false;
  }
  // In uninstall mode the installation is refused without a box.
  if (app_.UninstallMode()) return false;
  if (!IsFullDosPath(path_text)) {
    SetupErrorBox(app_, "Full directory path must be specified !\r\n\r\nexample: C:\\PROG");
    return false;
  }
  // A group name that would change the Program Manager commands is refused
  // before anything is done.
  if (!GroupNameIsSafe(group_text)) {
    SetupErrorBox(app_, "The group name must not hold any of the characters [ ] ( ) , \"\r\n\r\n" +
                            group_text);
    return false;
  }
  return true;
}

bool TSetupDialog::InstallOverExistingDirectory(const std::string& target) {
  int answer = SetupQuestionBox(app_,
                                "TARGET DIRECTORY EXISTS ALREADY : \r\n\r\n" + target + "\r\n" +
                                    "\r\n" + "Install over existing files (recomended) ? ",
                                shell::Buttons::YesNo);
  return answer != shell::IdNo;
}

void TSetupDialog::PreparationPass(const std::string& target) {
  // Cleared so that a second attempt from the same window does not offer a program left over from
  // the first.
  run_after_install_.clear();
  win::TextFile script;
  if (script.Reset(app_.env, kScriptFile) != win::kNoError) {
    SetupFatalBox(app_, "Unable to find list file!");
  }
  items_.Clear();
  // The first character of a line chooses the action and the rest is its argument. Lines under two
  // characters are skipped, and continue still goes through the end-of-file test below.
  do {
    std::string line = ReadScriptLine(script);
    if (line.size() < 2) continue;
    std::string rest = line.substr(1);
    switch (line[0]) {
      case '+':
        // The list gets the full target path of each "+" line; the file itself is copied later by
        // CopyPass, which reads the script again.
        items_.Add(Cut(target + rest));
        break;
      case '>':
        // With several such lines the last one wins.
        run_after_install_ = rest;
        break;
      case '!':
        (void)win::DeleteFile(app_.env, Cut(target + rest));
        break;
      case '\\':
        // The answer is not needed: a directory that is already there serves as well as a new one.
        MakeDirectoryPath(ScriptDirectory(rest, target), target);
        break;
      default:
        break;
    }
  } while (!script.Eof());
}

bool TSetupDialog::MakeMenuGroup(const std::string& group_text, bool new_directory) {
  Delay(app_, 1500);
  Delay(app_, 200);
  // With an empty group name this answer stands, and no group is made.
  int answer = shell::IdNo;
  if (!group_text.empty()) {
    // A fresh directory means the group is made without asking; over an existing one the icons may
    // be there already, so the user decides.
    if (new_directory) {
      answer = shell::IdYes;
    } else {
      answer =
          SetupQuestionBox(app_,
                           "Program group: " + group_text + "\r\n" + "\r\n" +
                               "Create/ Use this group and put icons in it ? " + "\r\n" + "\r\n" +
                               "(click No if you already installed in same group & "
                               "directory)",
                           shell::Buttons::YesNo);
    }
  }
  Delay(app_, 200);
  bool group_created = false;
  if (answer == shell::IdYes) group_created = link_.SendCreateGroup(group_text);
  app_.ui.SetCursor(shell::Cursor::HourGlass);
  Delay(app_, 1000);
  // False covers an empty name, a refusal and a failed request alike; the caller then shows the
  // other closing box and sends no reload.
  return group_created;
}

void TSetupDialog::FinalDialogs(const std::string& target, bool group_created) {
  if (group_created) {
    ShowBox(app_, "SETUP IS COMPLETE!", app_.settings.ApplicName, shell::Icon::Information,
            shell::Buttons::Ok);
  } else {
    ShowBox(app_, "Setup is done without group create.", app_.settings.ApplicName,
            shell::Icon::Warning, shell::Buttons::Ok);
  }
  if (!run_after_install_.empty()) {
    if (SetupQuestionBox(app_, "Run " + run_after_install_ + " now ?", shell::Buttons::YesNo) ==
        shell::IdYes) {
      // The name from the ">" line is joined directly to target, which ends with a backslash.
      RunProgram(app_, target + run_after_install_, "");
    }
  } else {
    SetupInfoBox(app_, "Click on " + app_.settings.ApplicName + " icon now !");
  }
}

std::string TSetupDialog::ScriptDirectory(const std::string& rest,
                                          const std::string& base_dir) const {
  // base_dir ends with a backslash at installation; the uninstall passes the
  // install directory with one added.
  if (!rest.empty() && rest[0] == '.') return Cut(base_dir + rest.substr(1));
  return Cut(base_dir.substr(0, 2) + rest);
}

// Settles both paths before anything is written and returns them in capitals without a closing
// backslash. Every failure goes to a fatal box, so a returned pair has passed all the checks.
TSetupDialog::Paths TSetupDialog::CheckPaths(const std::string& source_text,
                                             const std::string& target_text) {
  std::string source = source_text;
  std::string target = target_text;
  if (!app_.Argument.empty()) source = app_.Argument;
  if (source == ".") source = app_.SetupDir;
  RemoveTrailingBackslash(source);
  source = shell::UpperAscii(source);
  // A bare name or a network path has no colon in second place and is refused.
  if (source.size() < 2 || source[1] != ':') {
    SetupFatalBox(app_, "Full source path must be specified:\r\n\r\n" + source);
  }
  // Entering the directory is the test that it exists; the current directory is set back to
  // StartDir straight after.
  if (app_.env.ChDir(source) != win::kNoError) {
    SetupFatalBox(app_, "Source path does not exist:\r\n\r\n" + source);
  }
  app_.env.ChDir(app_.StartDir);
  target = shell::UpperAscii(target);
  RemoveTrailingBackslash(target);
  // The folders the paths name are compared, not their spellings: C:\DIST\.
  // is C:\DIST, and installing there would copy every file onto itself.
  if (source == target || win::SamePlace(app_.env, source + "\\", target + "\\")) {
    SetupFatalBox(app_, "Source and Target paths are the same");
  }
  // Stays at -1 when the target does not begin with a letter, so that case ends in the same box as
  // a drive that gives no figure.
  int64_t free_bytes = -1;
  if (IsLetter(target[0])) {
    // The disk_free hook, when set, answers in place of the environment.
    free_bytes = app_.disk_free ? app_.disk_free(target[0]) : app_.env.DiskFree(target[0]);
  }
  if (free_bytes == -1) SetupFatalBox(app_, "Target drive not in function");
  // SpaceNeed counts units of 1024 bytes, and 128 more are asked for: a need of 1000 requires 1128
  // * 1024 = 1155072 bytes. Widening before the multiplication keeps a large need from
  // overflowing.
  if (free_bytes < (static_cast<int64_t>(app_.settings.SpaceNeed) + 128) * 1024) {
    SetupFatalBox(app_, "Not enough space on target drive");
  }
  return {source, target};
}

// Makes path with its missing parents. Returns true when the last attempt made it, and false when
// it did not but target_dir can be entered; if that fails too, the program ends.
bool TSetupDialog::MakeDirectoryPath(const std::string& path, const std::string& target_dir) {
  // A bare drive such as C: has nothing to make.
  if (path.size() <= 2) return true;
  int r = MakeDir(app_.env, path);
  // Access denied is the code for an existing folder, so the parents are tried only after other
  // errors.
  if (r != win::kNoError && r != win::kAccessDenied) {
    // Starts behind the root's backslash: for C:\A\B\C it makes C:\A and then C:\A\B. Their
    // results are ignored because a parent may exist; the attempt on the whole path after the loop
    // decides.
    for (size_t i = 3; i < path.size(); ++i) {
      if (path[i] == '\\') (void)MakeDir(app_.env, path.substr(0, i));
    }
    r = MakeDir(app_.env, path);
  }
  if (r == win::kNoError) return true;
  // Entering target_dir also changes the current directory, so StartDir is restored below.
  if (app_.env.ChDir(target_dir) != win::kNoError) {
    SetupFatalBox(app_, "Unable to create Target directory: \r\n\r\n" + path);
  }
  app_.env.ChDir(app_.StartDir);
  return false;
}

// Goes through the script a second time and copies its "+", "-" and "=" lines, stopping at the
// first failure. Its fatal boxes do not return, so the caller only ever sees 0.
int TSetupDialog::CopyPass(const std::string& source_dir, const std::string& target_dir) {
  bytes_copied_ = 0;
  uint16_t files_handled = 0;
  // The non-throwing form gives a null pointer on failure, which the next line turns into a box.
  copy_buffer_.reset(new (std::nothrow) char[kCopyBlock]);
  if (!copy_buffer_) SetupFatalBox(app_, "Not enough memory");
  win::TextFile script;
  if (script.Reset(app_.env, kScriptFile) != win::kNoError) {
    SetupFatalBox(app_, "Unable to find file list");
  }
  std::string source_base = source_dir, target_base = target_dir;
  if (source_base.empty() || source_base.back() != '\\') source_base += '\\';
  if (target_base.empty() || target_base.back() != '\\') target_base += '\\';
  const std::string bar = ProgressBarText();
  const uint64_t need = static_cast<uint64_t>(app_.settings.SpaceNeed) * 1024;
  int result = 0;
  // Declared outside the loop so that the box for a failed copy can name the last file.
  std::string source, destination;
  do {
    std::string line = ReadScriptLine(script);
    if (line.size() < 2 || (line[0] != '+' && line[0] != '-' && line[0] != '=')) continue;
    std::string name = line.substr(1);
    // The source folder is flat: for "HELP\A.HLP" the file read is A.HLP directly in it, while the
    // destination keeps the subdirectory.
    source = Cut(source_base + LastPart(name));
    // An "=" line goes to the Windows directory; in the others a name beginning with a backslash
    // starts at the root of the target drive, and any other name lies below the target directory.
    if (line[0] == '=') {
      destination = Cut(app_.WindowsDir + "\\" + name);
    } else if (name[0] == '\\') {
      destination = Cut(target_base.substr(0, 2) + name);
    } else {
      destination = Cut(target_base + name);
    }
    result = CopyOneFile(source, destination);
    // A file the user chose not to overwrite counts here too, though it adds no bytes.
    ++files_handled;
    // A need of zero would divide by zero, so it counts as complete. The files may hold more than
    // SpaceNeed states, hence the cap in the next line.
    uint64_t percent = need == 0 ? 100 : bytes_copied_ * 100 / need;
    if (percent > 100) percent = 100;
    // The text grows by two characters for every three percent: 50 percent shows 33 characters and
    // 100 percent shows 66.
    SetItemText(IdProgressLine, bar.substr(0, static_cast<size_t>(percent * 4 / 6)));
    Delay(app_, 100);
  } while (result == 0 && !script.Eof());
  script.Close();
  copy_buffer_.reset();
  // The failing cases need no break because SetupFatalBox never returns.
  switch (result) {
    case 0:
      break;
    case 2:
      SetupFatalBox(app_, "Unable to Read file: " + source);
    case 101:
      SetupFatalBox(app_, "Unable to Write file: " + destination);
    case kSameFile:
      SetupFatalBox(app_, "Source and Target paths are the same");
    default:
      SetupFatalBox(app_, "Unable to Transfer files!");
  }
  SetItemText(IdStatusLine, "FILE COPY DONE (" + std::to_string(files_handled) + " files, " +
                                std::to_string(bytes_copied_ / 1024) + " kB)");
  return result;
}

// Copies one file and returns 0 when it is done or declined, 2 for a source that cannot be read,
// 101 for a destination that cannot be opened or written, kSameFile, or kCloseError. CopyPass
// picks its box by these codes.
int TSetupDialog::CopyOneFile(const std::string& source, const std::string& destination) {
  win::BinaryFile in;
  if (in.OpenRead(app_.env, source) != win::kNoError) return 2;
  // A file is never copied onto itself (the Windows folder may be the
  // source folder of an "=" line).
  if (win::SamePlace(app_.env, source, destination)) return kSameFile;
  {
    win::BinaryFile probe;
    // Being able to open the destination for reading is the test that it exists.
    if (probe.OpenRead(app_.env, destination) == win::kNoError && !app_.OverwriteAll) {
      probe.Close();
      int answer = SetupQuestionBox(
          app_, "\r\nFile exists, overwrite Y-N (Cancel for all) ?\r\n\r\n" + destination + "\r\n",
          shell::Buttons::YesNoCancel);
      // Declining is no failure: 0 lets the pass go on with the next file.
      if (answer == shell::IdNo) return 0;
      // Cancel means yes to this file and to all later ones, as the flag is kept in app_ and not
      // in this call.
      if (answer == shell::IdCancel) app_.OverwriteAll = true;
    }
  }
  win::WholeFileWriter out;
  if (out.Open(app_.env, NewFileSpelling(app_.env, source, destination)) != win::kNoError)
    return 101;
  // CopyPass provides the buffer for its whole run; this allocation serves a call made without
  // one.
  if (!copy_buffer_) copy_buffer_.reset(new (std::nothrow) char[kCopyBlock]);
  if (!copy_buffer_) return kCloseError;
  for (;;) {
    long n = in.Read(copy_buffer_.get(), static_cast<long>(kCopyBlock));
    // The early returns in this loop leave before Commit, which is reached only when the whole
    // source has been read and written.
    if (n < 0) return 2;
    if (n == 0) break;
    if (out.Write(copy_buffer_.get(), static_cast<size_t>(n)) != win::kNoError) return 101;
    bytes_copied_ += static_cast<uint64_t>(n);
  }
  out.SetModeLike(app_.env.ToHost(source));
  int64_t stamp = win::FileAge(app_.env, source);
  // A negative stamp means that none could be read, and the source's time is then not set.
  if (stamp >= 0) out.SetDosTime(static_cast<uint32_t>(stamp));
  in.Close();
  // The copy counts as done only if the commit succeeds.
  return out.Commit() == win::kNoError ? 0 : kCloseError;
}

}  // namespace setup

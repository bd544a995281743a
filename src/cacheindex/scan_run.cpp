#include "cacheindex/scan_run.h"

#include "shell/services.h"
#include "shell/settings.h"
#include "shell/strings.h"
#include "win/files/binary_file.h"

namespace cacheindex {

std::string SaveOrder::SaveLetters() const {
  std::string letters = "l";
  if (What == Action::kMove) letters += "m";
  if (What == Action::kDelete) letters += "j";
  if (FollowLinks) letters += "r";
  if (DeleteExisting) letters += "o";
  return letters;
}

std::string SaveOrder::RunLettersOf(std::string_view option_letters) const {
  std::string letters(option_letters);
  if (KeepLinks && letters.find('k') == std::string::npos) letters += 'k';
  return letters + SaveLetters();
}

ScanRun::ScanRun(shell::Services& services, const shell::Settings& settings,
                 const shell::CommandLine& cmdline, std::string_view letters, SaveOrder order)
    : Letters(shell::ParseRunLetters(cmdline, letters)),
      NavigatorDir(shell::FormNavigatorDir(services.ProgramDir, settings, cmdline)),
      Cmdline(cmdline),
      Order(std::move(order)),
      Page(services),
      fat_(std::make_unique<win::BinaryFile>()) {
  if (cmdline.Given(3)) Order.Address = cmdline.Arg(3);
  if (cmdline.Given(4)) Order.DirName = cmdline.Arg(4);
  Save.SaveAddress = shell::UpperAscii(Order.Address);
}

ScanRun::~ScanRun() = default;

}  // namespace cacheindex

// The commands of surfkeep-cli, one per menu entry of the main window: one
// constant table of names, usage texts and functions; main.cpp looks the word
// up there. A new command is a cmd_*.cpp file and a row of the table.
#pragma once

#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "forms/main_win.h"

namespace cli {

struct CommandContext {
  shell::App& app;
  forms::TMainWin& main_win;
  std::vector<std::string> options;  // the words between the command and "--"
};

// Runs the command; returns 0, or 2 after printing a usage error.
using CommandFn = int (*)(CommandContext& ctx);

// The commands, one function each (in the cmd_*.cpp files).
int AboutCommand(CommandContext& ctx);
int ArchiveCommand(CommandContext& ctx);
int ConfigureCommand(CommandContext& ctx);
int GuideCommand(CommandContext& ctx);
int RestoreDefaultsCommand(CommandContext& ctx);
int RunNavigatorCommand(CommandContext& ctx);
int SaveCommand(CommandContext& ctx);
int SaveOptionsCommand(CommandContext& ctx);
int ScanBookmarksCommand(CommandContext& ctx);
int ScanCacheCommand(CommandContext& ctx);
int SetOptionsCommand(CommandContext& ctx);
int ViewSavedCommand(CommandContext& ctx);

struct Command {
  std::string_view name;
  std::string_view usage;  // the command's own options, for the usage text
  CommandFn run;
};

// Every command, in the order of their names (the usage lists them so).
inline constexpr Command kCommands[] = {
    {"about", "", AboutCommand},
    {"archive", "OUT.warc.gz|OUT.wacz [--exact] [--listed] [--created DATE]", ArchiveCommand},
    {"configure", "(--search | [--fat PATH] [--run PATH] [--bmf PATH])", ConfigureCommand},
    {"guide", "", GuideCommand},
    {"restore-defaults", "", RestoreDefaultsCommand},
    {"run-navigator", "", RunNavigatorCommand},
    {"save",
     "ADDRESS [--dir NAME] [--move|--delete] [--follow] [--delete-existing] [--keep-links] "
     "[--exact] [--host-links] [--report FILE]",
     SaveCommand},
    {"save-options", "", SaveOptionsCommand},
    {"scan-bookmarks", "[--host-links]", ScanBookmarksCommand},
    {"scan-cache", "[--exact] [--host-links] [--report FILE]", ScanCacheCommand},
    {"set-options", "[--on LETTERS] [--off LETTERS] [--save]", SetOptionsCommand},
    {"view-saved", "[--host-links]", ViewSavedCommand},
};

constexpr bool NamesInOrder() {
  for (size_t i = 1; i < std::size(kCommands); ++i) {
    if (!(kCommands[i - 1].name < kCommands[i].name)) return false;
  }
  return true;
}
static_assert(NamesInOrder(), "kCommands: each name once, in order");

// The command of that name, or nullptr.
constexpr const Command* FindCommand(std::string_view name) {
  for (const Command& c : kCommands) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

// Switches run letters on for every run of this command, as letters in the
// program's first argument do.
void AddRunLetters(CommandContext& ctx, const std::string& letters);

// After a command run with --report FILE: the records report's summary line
// on stdout, when a scan wrote one.
void PrintRecordsSummary(const cacheindex::RecordsReportRequest& report);

// Prints "surfkeep-cli: MESSAGE" and the usage on stderr; returns 2.
int UsageError(const std::string& message);

}  // namespace cli

// The commands of surfkeep-cli, one per menu entry of the main window. Each
// command file registers itself; main.cpp looks the word up.
#pragma once

#include <map>
#include <string>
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

struct CommandInfo {
  std::string usage;  // the command's own options, for the usage text
  CommandFn run;
};

std::map<std::string, CommandInfo>& Commands();

struct CommandRegistrar {
  CommandRegistrar(const char* name, const char* usage, CommandFn fn) {
    Commands()[name] = CommandInfo{usage, fn};
  }
};

// Switches run letters on for every run of this command, as letters in the
// program's first argument do.
void AddRunLetters(CommandContext& ctx, const std::string& letters);

// After a command run with --report FILE: the records report's summary line
// on stdout, when a scan wrote one.
void PrintRecordsSummary(CommandContext& ctx);

// Prints "surfkeep-cli: MESSAGE" and the usage on stderr; returns 2.
int UsageError(const std::string& message);

}  // namespace cli

// What the Program Manager stand-in does with an execute block: the commands
// CreateGroup, ShowGroup, AddItem, ReloadGroup and DeleteGroup carried out in
// order on the desktop menu, the items started through the environment's
// program start.
#pragma once

#include <string>

#include "menu_store.h"
#include "win/paths/env.h"

namespace progman {

class Progman {
 public:
  // self: this program's host path, which the items' Exec lines run.
  Progman(const win::Env& env, MenuStore& store, std::string self)
      : env_(env), store_(store), self_(std::move(self)) {}

  // Carries out a block; false for a malformed block, an unknown command or
  // one that failed (the commands before it stay done).
  bool Execute(const std::string& block);

  // The Exec line of an item with this Windows command line and working
  // folder (empty: its program's folder).
  std::string ExecLine(const std::string& command_line, const std::string& folder = {}) const;
  // The program an Exec line runs: the environment's own Program Manager,
  // PROGMAN.EXE in its Windows folder, when that is this very program (an
  // installation puts it there, stripped of its symbols: the same build ID
  // counts as the same program), so that the menu keeps working after the
  // medium or build tree this one runs from has gone; else this program.
  std::string Runner() const;
  // The Icon line of an item: the picture beside its program that has the
  // program's name (SURFKEEP.PNG, .SVG or .XPM for SURFKEEP.EXE, in any
  // case), else the desktop's icon for a program.
  std::string IconOf(const std::string& command_line) const;

 private:
  bool AddItem(const std::vector<std::string>& args);

  const win::Env& env_;
  MenuStore& store_;
  std::string self_;
  std::string current_;  // the group last created or shown
};

// The DOS folder of a command line's program (up to its last backslash).
std::string ProgramFolder(const std::string& command_line);

}  // namespace progman

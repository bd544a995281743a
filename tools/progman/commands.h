// Program Manager's DDE command strings, parsed apart from what they do:
// a block is a run of [Name(arg,arg,...)] commands; an argument in double
// quotes may hold commas, brackets and parentheses.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace progman {

struct Command {
  std::string name;               // as spelled
  std::vector<std::string> args;  // blanks around unquoted arguments dropped
};

// The commands of a block, or no value when it is malformed (unbalanced
// brackets, text outside the brackets, an unterminated quote).
std::optional<std::vector<Command>> ParseBlock(const std::string& block);

}  // namespace progman

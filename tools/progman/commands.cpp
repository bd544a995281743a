/*
 * Reads a block from left to right with one index, i, which the helpers take by reference and move
 * past what they consumed. ParseBlock handles brackets and names and hands over to ParseArgs after
 * an opening parenthesis. The first malformed part rejects the whole block, so a caller gets no
 * partial list.
 */
#include "commands.h"

namespace progman {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

void SkipBlanks(const std::string& s, size_t& i) {
  while (i < s.size() && IsBlank(s[i])) ++i;
}

std::string Trimmed(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// The arguments between "(" and ")"; i stands after the "(" and ends after
// the ")".
bool ParseArgs(const std::string& s, size_t& i, std::vector<std::string>& args) {
  std::string current;
  bool quoted = false;
  for (;;) {
    SkipBlanks(s, i);
    if (i < s.size() && s[i] == '"') {
      size_t close = s.find('"', i + 1);
      if (close == std::string::npos) return false;
      current = s.substr(i + 1, close - i - 1);
      quoted = true;
      i = close + 1;
      SkipBlanks(s, i);
    } else {
      size_t start = i;
      while (i < s.size() && s[i] != ',' && s[i] != ')' && s[i] != '[' && s[i] != ']' &&
             s[i] != '(' && s[i] != '"') {
        ++i;
      }
      current = Trimmed(s.substr(start, i - start));
      quoted = false;
    }
    if (i >= s.size()) return false;
    if (s[i] == ',') {
      args.push_back(current);
      ++i;
      continue;
    }
    if (s[i] == ')') {
      // "()" gives no arguments, ("") gives one empty argument, and (a,) gives two, the second
      // empty: once a comma has been seen, args is not empty and the last piece counts even when
      // blank.
      if (!args.empty() || quoted || !current.empty()) args.push_back(current);
      ++i;
      return true;
    }
    return false;  // a bracket, parenthesis or quote inside an unquoted argument
  }
}

}  // namespace

std::optional<std::vector<Command>> ParseBlock(const std::string& block) {
  std::vector<Command> out;
  size_t i = 0;
  for (;;) {
    SkipBlanks(block, i);
    if (i == block.size()) break;
    if (block[i] != '[') return std::nullopt;
    ++i;
    SkipBlanks(block, i);
    size_t start = i;
    while (i < block.size() &&
           ((block[i] >= 'A' && block[i] <= 'Z') || (block[i] >= 'a' && block[i] <= 'z'))) {
      ++i;
    }
    Command c;
    // A name is made of ASCII letters, so [Add2(x)] stops after "Add" and fails below, where "2"
    // is neither a parenthesis nor a closing bracket.
    c.name = block.substr(start, i - start);
    if (c.name.empty()) return std::nullopt;
    SkipBlanks(block, i);
    if (i < block.size() && block[i] == '(') {
      ++i;
      if (!ParseArgs(block, i, c.args)) return std::nullopt;
      SkipBlanks(block, i);
    }
    if (i >= block.size() || block[i] != ']') return std::nullopt;
    ++i;
    out.push_back(std::move(c));
  }
  // An empty or blank block counts as malformed, not as a success with nothing to do.
  if (out.empty()) return std::nullopt;
  return out;
}

}  // namespace progman

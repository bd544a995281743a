// The logic speaks Windows ANSI byte strings (code page 1252); Qt speaks
// Unicode. These convert at the front end's edge, and turn CR LF into the
// line breaks Qt draws.
#pragma once

#include <QString>
#include <string>

namespace gui {

QString FromAnsi(const std::string& bytes);
// Characters outside code page 1252 become "?".
std::string ToAnsi(const QString& text);
// FromAnsi with every CR LF (and lone CR) turned into one line break.
QString FromAnsiLines(const std::string& bytes);

}  // namespace gui

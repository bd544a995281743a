/*
 * Stands in for message boxes on a terminal: MessageBox prints the text, then takes the next
 * scripted answer if the box asks a question.
 */
#include "cli/console_ui.h"

namespace cli {

namespace {

std::string ShowLines(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Only a full CR LF pair is folded; a CR on its own is copied unchanged.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      out += '\n';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

const char* AnswerWord(int id) {
  switch (id) {
    case shell::IdYes:
      return "yes";
    case shell::IdNo:
      return "no";
    case shell::IdCancel:
      return "cancel";
    default:
      return "ok";
  }
}

}  // namespace

int ParseAnswer(const std::string& word) {
  if (word == "yes") return shell::IdYes;
  if (word == "no") return shell::IdNo;
  if (word == "cancel") return shell::IdCancel;
  return 0;
}

int ConsoleUi::MessageBox(const std::string& text, const std::string& caption, shell::Icon,
                          shell::Buttons buttons) {
  std::string line = "[" + caption + "] " + ShowLines(text) + "\n";
  std::fwrite(line.data(), 1, line.size(), err_);
  int answer = shell::IdOk;
  // A box with only an Ok button uses up no answer, so the queue stays in step with the questions.
  if (buttons != shell::Buttons::Ok) {
    bool has_cancel = buttons == shell::Buttons::YesNoCancel;
    if (!answers_.empty()) {
      answer = answers_.front();
      answers_.pop_front();
      // A Yes/No box cannot return Cancel, so a scripted cancel counts as no.
      if (answer == shell::IdCancel && !has_cancel) answer = shell::IdNo;
      std::fprintf(err_, "answer: %s\n", AnswerWord(answer));
    } else {
      // With the queue empty, the most cautious button the box offers is taken.
      answer = has_cancel ? shell::IdCancel : shell::IdNo;
      std::fprintf(err_, "answer: %s (no answer given)\n", AnswerWord(answer));
    }
  }
  std::fflush(err_);
  return answer;
}

}  // namespace cli

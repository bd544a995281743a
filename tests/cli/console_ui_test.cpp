// The command line's front end: boxes as "[CAPTION] TEXT" lines, scripted
// answers in order, and the fallback when no answer is left.
#include "cli/console_ui.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using shell::Buttons;
using shell::Icon;

class ConsoleUiTest : public ::testing::Test {
 protected:
  // Each test prints into its own temporary file, which the system removes when it is closed.
  void SetUp() override { err = std::tmpfile(); }
  void TearDown() override { std::fclose(err); }
  // Flushing and rewinding are needed between writing and reading the same stream. The int keeps
  // EOF apart from a byte of value 255.
  std::string Printed() {
    std::fflush(err);
    std::rewind(err);
    std::string out;
    int c;
    while ((c = std::fgetc(err)) != EOF) out += static_cast<char>(c);
    return out;
  }
  std::FILE* err = nullptr;
};

TEST_F(ConsoleUiTest, BoxesArePrintedWithCaptionAndLines) {
  cli::ConsoleUi ui({}, err);
  // A CR LF pair is printed as one line feed, while a CR on its own is kept.
  EXPECT_EQ(ui.MessageBox("first\r\n\r\nsecond\rthird", "Surfkeep Information", Icon::Information,
                          Buttons::Ok),
            shell::IdOk);
  // The explicit length 10 (3 + 1 + 6) carries the text past its NUL, which a plain literal would
  // cut; the expected 22 characters do the same.
  ui.MessageBox(std::string("nul\0inside", 10), "Surfkeep", Icon::Error, Buttons::Ok);
  EXPECT_EQ(Printed(), "[Surfkeep Information] first\n\nsecond\rthird\n" +
                           std::string("[Surfkeep] nul\0inside\n", 22));
}

TEST_F(ConsoleUiTest, AnswersAreTakenInOrderThenTheFallback) {
  // Three answers serve four questions and more: q1, q2 and q3 use them up, and the OK box between
  // takes none. From q4 on the fallback applies, which is Cancel where the box offers it and No
  // otherwise, and the printed line says so.
  cli::ConsoleUi ui({shell::IdYes, shell::IdCancel, shell::IdNo}, err);
  EXPECT_EQ(ui.MessageBox("q1", "Surfkeep Question", Icon::Question, Buttons::YesNoCancel),
            shell::IdYes);
  // Cancel on a box without Cancel counts as No.
  EXPECT_EQ(ui.MessageBox("q2", "Surfkeep Question", Icon::Question, Buttons::YesNo), shell::IdNo);
  // An OK box takes no answer from the list.
  EXPECT_EQ(ui.MessageBox("info", "Surfkeep Information", Icon::Information, Buttons::Ok),
            shell::IdOk);
  EXPECT_EQ(ui.MessageBox("q3", "Surfkeep Question", Icon::Question, Buttons::YesNo), shell::IdNo);
  EXPECT_EQ(ui.MessageBox("q4", "Surfkeep Question", Icon::Question, Buttons::YesNoCancel),
            shell::IdCancel);
  EXPECT_EQ(ui.MessageBox("q5", "Surfkeep Question", Icon::Question, Buttons::YesNo), shell::IdNo);
  EXPECT_EQ(Printed(),
            "[Surfkeep Question] q1\nanswer: yes\n"
            "[Surfkeep Question] q2\nanswer: no\n"
            "[Surfkeep Information] info\n"
            "[Surfkeep Question] q3\nanswer: no\n"
            "[Surfkeep Question] q4\nanswer: cancel (no answer given)\n"
            "[Surfkeep Question] q5\nanswer: no (no answer given)\n");
}

// Matching is exact and in lower case; a word that is not known gives 0, which is none of the
// answer codes.
TEST(ParseAnswerTest, Words) {
  EXPECT_EQ(cli::ParseAnswer("yes"), shell::IdYes);
  EXPECT_EQ(cli::ParseAnswer("no"), shell::IdNo);
  EXPECT_EQ(cli::ParseAnswer("cancel"), shell::IdCancel);
  EXPECT_EQ(cli::ParseAnswer("YES"), 0);
  EXPECT_EQ(cli::ParseAnswer(""), 0);
}

}  // namespace

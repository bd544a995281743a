// The installer's script: the scramble key's limits, line normalising, the
// reading of SETUP.MON, and the maintenance steps that write SETUP.LST and
// turn it into SETUP.MON.
#include "setup/script.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <random>

#include "setup/d_main.h"
#include "setup_world.h"
#include "win/files/files.h"

namespace {

using testing_support::SetupWorld;

// ScrambleLine must undo itself, and its output must stay free of CR, LF and Ctrl-Z (\x1a),
// because SETUP.MON is a text file in which the first two end a line and the third ends the file.
TEST(Scramble, KeyKeepsScriptCharactersOffLineEndsAndTwiceGivesTheLineBack) {
  // Every byte a script line may hold: names in UTF-8 or ANSI hold 128 to 255.
  std::string all;
  // The counter is an int because a char could not count past 255.
  for (int c = 32; c <= 255; ++c) all += static_cast<char>(c);
  all += '\t';
  std::string scrambled = setup::ScrambleLine(all);
  EXPECT_NE(scrambled, all);
  for (char c : scrambled) {
    EXPECT_NE(c, '\r');
    EXPECT_NE(c, '\n');
    EXPECT_NE(c, '\x1a');
  }
  EXPECT_EQ(setup::ScrambleLine(scrambled), all);
  // The built-in notice line is stored under the same key.
  std::string notice = setup::BuiltInNotice();
  // An empty notice would pass the loop below with no byte tested.
  EXPECT_FALSE(notice.empty());
  for (char c : notice) EXPECT_TRUE(c >= 32 && c <= 126) << notice;
}

// Names with bytes that another key would turn into CR, LF or Ctrl-Z (e with
// grave, i with diaeresis, y with diaeresis in UTF-8; the diaeresis, macron
// and inverted question mark in ANSI) go through the script list, its
// processing and the installation.
TEST(Scramble, NamesWithAnyByteAreListedProcessedAndInstalled) {
  const std::vector<std::string> names = {"CAF\xc3\xa8.TXT", "NA\xc3\xafVE.TXT", "\xc3\xbf.TXT",
                                          "\xa8\xaf\xbf.TXT"};
  SetupWorld w;
  w.WriteFile("C:\\DIST\\SETUP.INI", "[main]\r\nApplicName=Names\r\nSpaceNeed=1\r\n");
  for (const std::string& n : names) w.WriteFile("C:\\DIST\\" + n, "bytes of " + n);
  w.Start();
  // The order is fixed: CreateScript lists the current directory in SETUP.LST, ProcessScript
  // scrambles that list into SETUP.MON, and the installation reads SETUP.MON. A result of -1 means
  // the step returned without ending the program.
  ASSERT_EQ(w.Run([&] { setup::CreateScript(w.app); }), -1);
  ASSERT_EQ(w.Run([&] { setup::ProcessScript(w.app); }), -1);
  EXPECT_EQ(w.BoxTexts().back(), "List created: SETUP.MON");
  ASSERT_EQ(w.Install("c:\\names", ""), -1) << w.BoxTexts().back();
  EXPECT_TRUE(w.dialog->Closed());
  for (const std::string& n : names) {
    EXPECT_EQ(w.ReadFile("C:\\NAMES\\" + n), "bytes of " + n) << n;
  }
  // The four names and SETUP.INI.
  EXPECT_EQ(w.dialog->ItemText(setup::IdStatusLine).rfind("FILE COPY DONE (5 files, ", 0), 0u)
      << w.dialog->ItemText(setup::IdStatusLine);
}

// NormalizeLine drops everything from the semicolon on, then the blanks, tabs and NULs at the end,
// and raises a..z: "+readme.exe ; main program" is cut to "+readme.exe " and ends as
// "+README.EXE". Leading blanks stay. The NUL case states its length (9 characters, 2 NULs, a
// blank), since the literal alone would stop at the first NUL.
TEST(Scramble, NormalizeLine) {
  const std::pair<std::string, std::string> cases[] = {
      {"+readme.exe ; main program", "+README.EXE"},
      {"-data.txt  \t", "-DATA.TXT"},
      {";tot.kB$=120, files=3", ""},
      {"+", "+"},
      {"abc", "ABC"},
      {" -lead.txt", " -LEAD.TXT"},
      {std::string("-zero.txt\0\0 ", 12), "-ZERO.TXT"},
      {"-\xe4\xf6 \x7f", "-\xe4\xf6 \x7f"},  // only a..z change
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(setup::NormalizeLine(in), out) << in;
}

TEST(Script, ProcessedListReadsBackAsTheAuthorWroteIt) {
  SetupWorld w;
  w.Start();
  // 301 characters, 46 more than a line may hold; the excess is dropped and does not turn up as a
  // line of its own.
  const std::string long_line = "-" + std::string(300, 'x');
  w.WriteFile(
      "C:\\DIST\\SETUP.LST",
      "+readme.exe ; main program\r\n-data.txt  \t\r\n;tot.kB$=120, files=3\r\n+\r\nabc\r\n" +
          long_line + "\r\n -lead.txt");
  ASSERT_EQ(w.Run([&] { setup::ProcessScript(w.app); }), -1);
  EXPECT_EQ(w.BoxTexts().back(), "List created: SETUP.MON");
  win::TextFile mon;
  ASSERT_EQ(mon.Reset(w.env, "SETUP.MON"), 0);
  std::vector<std::string> read;
  do {
    read.push_back(setup::ReadScriptLine(mon));
  } while (!mon.Eof());
  const std::vector<std::string> expected = {
      "+README.EXE", "-DATA.TXT", "", "+", "ABC", "-" + std::string(254, 'X'), " -LEAD.TXT"};
  EXPECT_EQ(read, expected);
  // Each line of SETUP.MON scrambled once more gives the list's line back.
  std::string mon_bytes = w.ReadFile("C:\\DIST\\SETUP.MON");
  std::string back;
  size_t pos = 0;
  // Searching the scrambled bytes for CR LF works only because scrambling yields neither CR nor
  // LF. The walk also needs a CR LF after the last line, which ProcessScript adds though the list
  // has none there.
  while (pos < mon_bytes.size()) {
    size_t end = mon_bytes.find("\r\n", pos);
    back += setup::ScrambleLine(mon_bytes.substr(pos, end - pos)) + "\r\n";
    pos = end + 2;
  }
  // Remarks, trailing blanks and small letters survive in SETUP.MON: ProcessScript only cuts lines
  // at 255 characters, and normalising happens in ReadScriptLine.
  EXPECT_EQ(back,
            "+readme.exe ; main program\r\n-data.txt  \t\r\n;tot.kB$=120, files=3\r\n+\r\n"
            "abc\r\n" +
                long_line.substr(0, 255) + "\r\n -lead.txt\r\n");
}

TEST(Script, EmptyOrMissingList) {
  SetupWorld w;
  w.Start();
  w.WriteFile("C:\\DIST\\SETUP.LST", "");
  w.Run([&] { setup::ProcessScript(w.app); });
  EXPECT_EQ(w.ReadFile("C:\\DIST\\SETUP.MON"), "\r\n");
  // Both files go, so a SETUP.MON found afterwards could only come from the run without a list.
  std::filesystem::remove(w.Host("C:\\DIST\\SETUP.LST"));
  std::filesystem::remove(w.Host("C:\\DIST\\SETUP.MON"));
  w.Run([&] { setup::ProcessScript(w.app); });
  EXPECT_EQ(w.ui.boxes.back().text, "File not found: SETUP.LST");
  EXPECT_EQ(w.ui.boxes.back().caption, "SETUP Error");
  EXPECT_FALSE(w.Exists("C:\\DIST\\SETUP.MON"));
}

TEST(Script, CreateScriptListsTheFilesOfTheCurrentDirectory) {
  SetupWorld w;
  w.WriteFile("C:\\DIST\\setup.exe", std::string(2000, 'e'));
  w.WriteFile("C:\\DIST\\SETUP.INI", std::string(100, 'i'));
  w.WriteFile("C:\\DIST\\README.TXT", std::string(1000, 'r'));
  w.WriteFile("C:\\DIST\\SETUP.LST", "old list");
  w.WriteFile("C:\\DIST\\.hidden", "h");
  w.WriteFile("C:\\DIST\\SUB\\INNER.TXT", "not listed");
  w.Start();
  w.Run([&] { setup::CreateScript(w.app); });
  // Names come out sorted and in capitals, with "+" for the program and "-" for the rest; the old
  // list, the dot file and the subfolder are left out. The sizes 2000, 100 and 1000 add up to 3100
  // bytes, given as 3 kB.
  EXPECT_EQ(w.ReadFile("C:\\DIST\\SETUP.LST"),
            "; += copy& make icon, -= copy, .= no copy, ==copy WinDir, !=delete, >=run, \\=dir\r\n"
            ";\r\n-README.TXT\r\n+SETUP.EXE\r\n-SETUP.INI\r\n;\r\n;tot.kB$=3, files=3\r\n");
  EXPECT_EQ(w.BoxTexts().back(), "List created: SETUP.LST");
  // An empty directory: nothing written, nothing shown.
  SetupWorld e;
  std::filesystem::create_directories(e.Host("C:\\EMPTY"));
  e.Start("C:\\EMPTY\\SETUP.EXE", "C:\\EMPTY");
  // Counted after Start, so boxes shown by the start itself do not matter.
  size_t boxes = e.ui.boxes.size();
  e.Run([&] { setup::CreateScript(e.app); });
  EXPECT_FALSE(e.Exists("C:\\EMPTY\\SETUP.LST"));
  EXPECT_EQ(e.ui.boxes.size(), boxes);
}

TEST(Script, MaintenanceKeywordChoosesCreateEditOrProcess) {
  SetupWorld w;
  w.WriteDistribution("[main]\r\nSpaceNeed=10\r\n", {"-A.TXT"}, {{"A.TXT", "a"}});
  w.Start();
  // The order of the answers matters: Yes writes the SETUP.LST that Cancel processes in the third
  // round. No only starts the editor, which is why two questions follow each other in the box
  // list.
  w.ui.answers = {shell::IdYes, shell::IdNo, shell::IdCancel};
  for (const char* typed : {"/LST/", "x/lst/", "/lst/"}) {
    ASSERT_EQ(w.Install(typed, "G"), -1) << typed;
    EXPECT_FALSE(w.dialog->Closed());
  }
  const std::string q = "Create NEW script ?\r\n\r\n(Click No to edit it, Cancel to process it)";
  EXPECT_EQ(w.BoxTexts(), (std::vector<std::string>{q, "List created: SETUP.LST", q, q,
                                                    "List created: SETUP.MON"}));
  EXPECT_EQ(w.ui.boxes[0].buttons, shell::Buttons::YesNoCancel);
  ASSERT_EQ(w.starter.calls.size(), 1u);
  EXPECT_EQ(w.starter.calls[0].command_line, "NotePad.Exe SETUP.LST");
  EXPECT_TRUE(w.dde.executes.empty());
}

TEST(Script, ScrambledGarbageIsReadWithoutHarm) {
  // A fixed seed makes every run read the same bytes, so a failure can be repeated.
  std::mt19937 rng(7);
  SetupWorld w;
  w.Start();
  for (int round = 0; round < 20; ++round) {
    std::string bytes(static_cast<size_t>(rng() % 3000), '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    if (round == 0) bytes = "+PLAIN.EXE\r\n-NOT SCRAMBLED.TXT\r\n";
    w.WriteFile("C:\\DIST\\SETUP.MON", bytes);
    win::TextFile mon;
    ASSERT_EQ(mon.Reset(w.env, "SETUP.MON"), 0);
    int lines = 0;
    // The cap stops a reader that no longer advances; files of under 3000 bytes cannot hold 100000
    // lines.
    do {
      std::string line = setup::ReadScriptLine(mon);
      EXPECT_LE(line.size(), 255u);
      ++lines;
    } while (!mon.Eof() && lines < 100000);
  }
}

}  // namespace

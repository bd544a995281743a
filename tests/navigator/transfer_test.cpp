// The hand-overs to Navigator: TransferDDE and RunNavigator, first against
// recording fakes for the exact calls, then against the stand-in browser as a
// real separate process and real program starts.
#include "navigator/transfer.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <thread>

#include "shell/messages.h"
#include "shell/strings.h"
#include "standin_process.h"
#include "support/dde_fake.h"
#include "support/program_start_fake.h"
#include "support/run_program.h"
#include "support/test_world.h"
#include "win/dde/dde_socket.h"
#include "win/paths/env.h"
#include "win/programs/host_services.h"

namespace {

using testing_support::StandinProcess;
using testing_support::TestWorld;
using testing_support::WaitForLines;
using testing_support::WriteScript;

constexpr const char* kPage = "C:\\DIR\\PAGE.HTM";
// How kPage looks as a URL: the drive colon becomes a bar and the backslashes become slashes. The
// DDE request and the clipboard carry this form, while a program really started receives the host
// form that HostPageUrl builds.
constexpr const char* kUrl = "file:///C|/DIR/PAGE.HTM";
constexpr const char* kItem = "file:///C|/DIR/PAGE.HTM,,0xFFFFFFFF,0x3,,,";
constexpr const char* kNav = "C:\\NETSCAPE\\PROGRAM\\NETSCAPE.EXE";

// Writes the recorded calls as one line per call, so a single string comparison checks their
// order, number and arguments together. A conversation of 0 is a refused connect: "connect
// Netscape/WWW_OpenURL none". A disconnect shows just its service.
std::string Describe(const testing_support::RecordingDdeClient& dde) {
  std::string out;
  for (const auto& c : dde.calls) {
    out += c.what + " " + c.service;
    if (c.what == "connect") out += "/" + c.topic + (c.conv != 0 ? " ok" : " none");
    if (c.what == "request") out += " " + c.text + " " + std::to_string(c.timeout_ms);
    out += "\n";
  }
  return out;
}

// Gives the app a recording DDE client and program starter, so nothing leaves the test process.
// The option string starts with a final "y", the letter a failed hand-over is expected to take
// away; the two helpers below check for either outcome.
class TransferFakeTest : public ::testing::Test {
 protected:
  TransferFakeTest() {
    w.app.dde = &dde;
    w.app.starter = &starter;
    w.app.settings.NavigatorExe = kNav;
    w.app.settings.OptionString = "hfgtasnby";
  }
  // The failure is expected to leave one box, the URL on the clipboard after a single write, and
  // the options without "y" and marked as changed. It suits tests that make one failing hand-over
  // of kPage; a second failure would upset the counts. A failed ASSERT here leaves just this
  // helper, and the calling test goes on.
  void ExpectDdeFailure() {
    ASSERT_EQ(w.ui.boxes.size(), 1u);
    EXPECT_EQ(w.ui.boxes[0].text,
              "Unable to open DDE link with Navigator!\r\nClick on Navigator Location field and "
              "press Ctrl-V to paste address");
    EXPECT_EQ(w.ui.boxes[0].caption, shell::kErrorCaption);
    EXPECT_EQ(w.clipboard.GetText(), kUrl);
    EXPECT_EQ(w.clipboard.Writes(), 1);
    EXPECT_EQ(w.app.settings.OptionString, "hfgtasnb");
    EXPECT_TRUE(w.app.settings.OptionsChanged);
  }
  // Holds for a request that went wrong as well as for one that succeeded: the box, the clipboard
  // and the loss of "y" belong to failing to connect.
  void ExpectNoFailure() {
    EXPECT_TRUE(w.ui.boxes.empty());
    EXPECT_EQ(w.clipboard.Writes(), 0);
    EXPECT_EQ(w.app.settings.OptionString, "hfgtasnby");
    EXPECT_FALSE(w.app.settings.OptionsChanged);
  }

  TestWorld w;
  testing_support::RecordingDdeClient dde;
  testing_support::RecordingProgramStarter starter;
};

TEST_F(TransferFakeTest, NetscapeAnswers_OneConversationNoStart) {
  // Both services are on offer, so the single connect below shows that Netscape is tried first and
  // that its answer ends the search.
  dde.services = {"Netscape", "NSShell"};
  navigator::TransferDDE(w.app, w.app.settings, kPage);
  EXPECT_EQ(Describe(dde),
            "connect Netscape/WWW_OpenURL ok\n"
            "request Netscape file:///C|/DIR/PAGE.HTM,,0xFFFFFFFF,0x3,,, 10000\n"
            "disconnect Netscape\n");
  EXPECT_TRUE(starter.calls.empty());
  EXPECT_EQ(dde.OpenConversations(), 0);
  EXPECT_FALSE(w.app.navigator.DdeLinkOpen);
  ExpectNoFailure();
}

TEST_F(TransferFakeTest, OnlyNsShellAnswers_FirstOpenStartsNavigatorOnce) {
  // The lower case name still answers for "NSShell", as the fake ignores case. The first open
  // connects, starts Navigator and connects again, both times in vain; the second open succeeds at
  // once and so needs no start. That makes three connects and one start.
  dde.services = {"nsshell"};
  navigator::TransferDDE(w.app, w.app.settings, kPage);
  EXPECT_EQ(Describe(dde),
            "connect Netscape/WWW_OpenURL none\n"
            "connect Netscape/WWW_OpenURL none\n"
            "connect NSShell/WWW_OpenURL ok\n"
            "request NSShell file:///C|/DIR/PAGE.HTM,,0xFFFFFFFF,0x3,,, 10000\n"
            "disconnect NSShell\n");
  ASSERT_EQ(starter.calls.size(), 1u);
  EXPECT_EQ(starter.calls[0].command_line, std::string(kNav) + " " + kUrl);
  EXPECT_EQ(starter.calls[0].show, win::SW_SHOWMINNOACTIVE);
  ExpectNoFailure();
}

TEST_F(TransferFakeTest, NeitherAnswers_StartsTwiceThenBoxClipboardAndLetterY) {
  navigator::TransferDDE(w.app, w.app.settings, kPage);
  // An open is connect, start, connect. With two services refusing, that gives 2 x 2 = 4 connects
  // and 2 starts before the failure is reported.
  EXPECT_EQ(Describe(dde),
            "connect Netscape/WWW_OpenURL none\n"
            "connect Netscape/WWW_OpenURL none\n"
            "connect NSShell/WWW_OpenURL none\n"
            "connect NSShell/WWW_OpenURL none\n");
  EXPECT_EQ(starter.calls.size(), 2u);
  ExpectDdeFailure();
}

TEST_F(TransferFakeTest, FailedStartIsNotFollowedByASecondConnect) {
  w.app.settings.NavigatorExe = "";
  // A start that reports an error makes the repeated connect pointless, so an open shrinks to one
  // connect and one start: two of each for the two services, instead of four connects.
  starter.default_result = win::kExecFileNotFound;
  navigator::TransferDDE(w.app, w.app.settings, kPage);
  EXPECT_EQ(dde.Count("connect"), 2);
  ASSERT_EQ(starter.calls.size(), 2u);
  // The program name is empty, but the blank between program and URL stays, so the command line
  // begins with it.
  EXPECT_EQ(starter.calls[0].command_line, std::string(" ") + kUrl);
  ExpectDdeFailure();
}

TEST_F(TransferFakeTest, NavigatorStartedByTheFirstOpenAnswersTheSecondConnect) {
  // The service appears while the start is being carried out, so it is there for the repeated
  // connect of the same open. NSShell is then never tried.
  starter.on_exec = [&](const std::string&, int) { dde.services.insert("Netscape"); };
  navigator::TransferDDE(w.app, w.app.settings, kPage);
  EXPECT_EQ(Describe(dde),
            "connect Netscape/WWW_OpenURL none\n"
            "connect Netscape/WWW_OpenURL ok\n"
            "request Netscape file:///C|/DIR/PAGE.HTM,,0xFFFFFFFF,0x3,,, 10000\n"
            "disconnect Netscape\n");
  ExpectNoFailure();
}

TEST_F(TransferFakeTest, FailedOrTimedOutRequestShowsNothingAndKeepsY) {
  dde.services = {"Netscape"};
  // An empty result is what the client returns for a refused request and for a timeout alike. The
  // conversation was open by then, so it must still be closed and the flag cleared, or later
  // hand-overs would find the link busy.
  dde.on_request = [](const std::string&, int) { return std::nullopt; };
  navigator::TransferDDE(w.app, w.app.settings, kPage);
  EXPECT_EQ(dde.Count("disconnect"), 1);
  EXPECT_FALSE(w.app.navigator.DdeLinkOpen);
  ExpectNoFailure();
}

TEST_F(TransferFakeTest, HandOverWhileAnotherWaitsDoesNothing) {
  dde.services = {"Netscape"};
  bool open_during = false;
  // The second hand-over is made from inside the first one's request, as could happen while the
  // program waits for an answer. DdeLinkOpen is already set then, so the inner call returns
  // without connecting; otherwise the counts below would be 2.
  dde.on_request = [&](const std::string&, int) -> std::optional<std::string> {
    open_during = w.app.navigator.DdeLinkOpen;
    navigator::TransferDDE(w.app, w.app.settings, "C:\\OTHER.HTM");
    return "1";
  };
  navigator::TransferDDE(w.app, w.app.settings, kPage);
  EXPECT_TRUE(open_during);
  EXPECT_EQ(dde.Count("connect"), 1);
  EXPECT_EQ(dde.Count("request"), 1);
  EXPECT_TRUE(starter.calls.empty());
  EXPECT_FALSE(w.app.navigator.DdeLinkOpen);
  ExpectNoFailure();
}

TEST_F(TransferFakeTest, ServiceApplicationIsUnquotedAndCutTo255) {
  w.app.settings.NavigatorExe = "C:\\Program Files\\Netscape\\netscape.exe";
  navigator::TransferDDE(w.app, w.app.settings, "C:\\My Pages\\A.HTM");
  ASSERT_EQ(starter.calls.size(), 2u);
  // Neither the program path nor the URL gets quotes, and the blank in "My Pages" stays a blank
  // here.
  EXPECT_EQ(starter.calls[0].command_line,
            "C:\\Program Files\\Netscape\\netscape.exe file:///C|/My Pages/A.HTM");

  // The recorder keeps adding to its list, so the calls of the first hand-over have to go before
  // the second is counted. That first failure also took "y" out of the options, yet the second
  // hand-over runs in full: TransferDDE does not look at the letter itself.
  starter.calls.clear();
  std::string long_path = "C:\\" + std::string(300, 'D') + "\\X.HTM";
  navigator::TransferDDE(w.app, w.app.settings, long_path);
  ASSERT_EQ(starter.calls.size(), 2u);
  std::string full = w.app.settings.NavigatorExe + " " + shell::PathToFileUrl(long_path);
  EXPECT_EQ(starter.calls[0].command_line, full.substr(0, 255));
  EXPECT_EQ(w.clipboard.GetText(), shell::PathToFileUrl(long_path));  // not cut
}

TEST_F(TransferFakeTest, WithoutServicesInstalledTheHandOverFails) {
  // A missing client counts as a refused connect and a missing starter as a failed start, so the
  // hand-over ends in the ordinary failure instead of using a null pointer.
  w.app.dde = nullptr;
  w.app.starter = nullptr;
  navigator::TransferDDE(w.app, w.app.settings, kPage);
  ExpectDdeFailure();
}

// RunNavigator: the two starts and the two boxes.
TEST_F(TransferFakeTest, RunNavigatorStartsAndFallsBackAndReports) {
  const std::string paths = "Unable to run browser! \r\n\r\nGo to Options /Configure to set paths.";
  struct Case {
    std::vector<int> results;
    int starts;
    std::string box;  // "" for none
  };
  // A result of 33 or 42 counts as started, 31 and below as failed, after cutting to 16 bits:
  // 0x10002 becomes 2 and leads to the second start. The box depends on the second result alone.
  // In {16, 0x10005} the first would have asked for the paths, but the second becomes 5 and is
  // shown as a code.
  const Case cases[] = {
      {{33}, 1, ""},
      {{2, 42}, 2, ""},
      {{0x10002, 33}, 2, ""},  // taken as an unsigned 16-bit number
      {{2, 2}, 2, paths},
      {{31, 3}, 2, paths},
      {{2, 16}, 2, paths},
      {{2, 11}, 2, "Unable to Run browser. Code=11"},
      {{5, 0}, 2, "Unable to Run browser. Code=0"},
      {{16, 0x10005}, 2, "Unable to Run browser. Code=5"},
  };
  for (const auto& c : cases) {
    // A new world and starter for each case, so that boxes and calls from an earlier case cannot
    // be counted in a later one.
    TestWorld fresh;
    testing_support::RecordingProgramStarter s;
    fresh.app.starter = &s;
    fresh.app.settings.NavigatorExe = kNav;
    s.results.assign(c.results.begin(), c.results.end());
    navigator::RunNavigator(fresh.app, fresh.app.settings, kPage);
    // Must stop the test when it fails, because the checks below index the calls up to c.starts.
    ASSERT_EQ(static_cast<int>(s.calls.size()), c.starts) << c.results[0];
    EXPECT_EQ(s.calls[0].command_line, std::string(kNav) + " " + kUrl);
    EXPECT_EQ(s.calls[0].show, win::SW_SHOWNORMAL);
    if (c.starts == 2) {
      EXPECT_EQ(s.calls[1].command_line, std::string("Netscape.exe ") + kUrl);
      EXPECT_EQ(s.calls[1].show, win::SW_SHOWNORMAL);
    }
    if (c.box.empty()) {
      EXPECT_TRUE(fresh.ui.boxes.empty());
    } else {
      ASSERT_EQ(fresh.ui.boxes.size(), 1u);
      EXPECT_EQ(fresh.ui.boxes[0].text, c.box);
      EXPECT_EQ(fresh.ui.boxes[0].caption, shell::kErrorCaption);
    }
  }
}

TEST_F(TransferFakeTest, RunNavigatorCommandLines) {
  // With 2 as the result both starts fail, so a call of RunNavigator records two command lines:
  // the configured program at even indexes, the plain "Netscape.exe" at odd ones. Three calls make
  // the six expected below.
  starter.default_result = 2;
  navigator::RunNavigator(w.app, w.app.settings, "");
  w.app.settings.NavigatorExe = "";
  navigator::RunNavigator(w.app, w.app.settings, kPage);
  w.app.settings.NavigatorExe = kNav;
  std::string long_path = "C:\\" + std::string(300, 'D') + "\\X.HTM";
  navigator::RunNavigator(w.app, w.app.settings, long_path);
  ASSERT_EQ(starter.calls.size(), 6u);
  // An empty page gives an empty URL, but the separating blank is still written.
  EXPECT_EQ(starter.calls[0].command_line, std::string(kNav) + " ");
  EXPECT_EQ(starter.calls[1].command_line, "Netscape.exe ");
  EXPECT_EQ(starter.calls[2].command_line, std::string(" ") + kUrl);
  EXPECT_EQ(starter.calls[4].command_line,
            (std::string(kNav) + " " + shell::PathToFileUrl(long_path)).substr(0, 255));
  EXPECT_EQ(starter.calls[5].command_line,
            ("Netscape.exe " + shell::PathToFileUrl(long_path)).substr(0, 255));
}

// ---------------------------------------------------------------- real processes

// A DDE client that counts the conversations of the real one it forwards to.
class CountingDdeClient : public win::DdeClient {
 public:
  // Keeps a reference and owns nothing, so the real client must outlive this one.
  explicit CountingDdeClient(win::DdeClient& real) : real_(real) {}
  win::HConv Connect(const std::string& service, const std::string& topic) override {
    // The service name goes into one of two lists according to the outcome, in the order tried and
    // with repeats. {"Netscape", "Netscape"} in refused therefore means two vain attempts.
    win::HConv c = real_.Connect(service, topic);
    (c != 0 ? opened : refused).push_back(service);
    return c;
  }
  std::optional<std::string> Request(win::HConv conv, const std::string& item,
                                     int timeout_ms) override {
    // Counted before forwarding, so a request that fails is included.
    ++requests;
    return real_.Request(conv, item, timeout_ms);
  }
  bool Execute(win::HConv conv, const std::string& command, int timeout_ms) override {
    return real_.Execute(conv, command, timeout_ms);
  }
  void Disconnect(win::HConv conv) override {
    ++closed;
    real_.Disconnect(conv);
  }
  std::vector<std::string> opened, refused;
  int requests = 0, closed = 0;

 private:
  win::DdeClient& real_;
};

class TransferProcessTest : public ::testing::Test {
 protected:
  TransferProcessTest() {
    services = win::MakeHostServices(w.env);
    w.app.UseServices(*services);
    // Put in place after UseServices, so that the counting client is the one the app is left with.
    // It wraps the real client, and the conversations still take place.
    counting = std::make_unique<CountingDdeClient>(*services->dde);
    w.app.dde = counting.get();
    w.app.settings.OptionString = "hfgtasnby";
    // The page has to exist because HostPageUrl resolves it with canonical, which fails for a
    // missing file.
    w.WriteFile(kPage, "<html></html>");
    log = w.prefix() / "requests.log";
    runs = w.prefix() / "runs.log";
  }
  ~TransferProcessTest() override {
    // Programs started by a test are children that may still be serving, up to their 60 idle
    // seconds. They are ended here, while services still exists; members are destroyed after this
    // body.
    auto* real = services->starter.get();
    for (const auto& s : real->started()) ::kill(s.pid, SIGTERM);
  }
  std::vector<std::string> Standin(std::vector<std::string> extra) {
    std::vector<std::string> args{"--prefix",   w.prefix().string(), "--log",
                                  log.string(), "--idle-exit",       "60"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  }
  // Navigator's program: a script that notes each run with its arguments.
  void RecordingNavigator() {
    // The line is the show value from the environment, a bar, and the arguments joined by blanks.
    // It is appended, so two starts leave two lines.
    WriteScript(w.Host("C:\\NAV\\NETSCAPE.EXE"),
                "printf '%s|%s\\n' \"$SURFKEEP_SHOW\" \"$*\" >> '" + runs.string() + "'\n");
    w.app.settings.NavigatorExe = "C:\\NAV\\NETSCAPE.EXE";
  }
  std::string HostPageUrl() {
    // Resolves the links on the way, the drive's own link included, to give the real host path.
    // Started programs get this address, whereas the DDE item keeps the DOS form.
    return "file://" + std::filesystem::canonical(w.Host(kPage)).string();
  }

  TestWorld w;
  // Declared before counting and so destroyed after it, which keeps the wrapped client alive for
  // as long as the wrapper.
  std::unique_ptr<win::HostServices> services;
  std::unique_ptr<CountingDdeClient> counting;
  std::filesystem::path log, runs;
};

TEST_F(TransferProcessTest, StandinOnNetscape_ExactlyOneConversation) {
  StandinProcess standin(Standin({}));
  ASSERT_TRUE(standin.ready());
  // Not expected to run: it is set up so that an unwanted start would create the runs file, which
  // is checked below.
  RecordingNavigator();
  navigator::TransferDDE(w.app, w.app.settings, kPage);
  EXPECT_EQ(counting->opened, std::vector<std::string>{"Netscape"});
  EXPECT_TRUE(counting->refused.empty());
  EXPECT_EQ(counting->requests, 1);
  EXPECT_EQ(counting->closed, 1);
  EXPECT_EQ(WaitForLines(log, 1), std::string(kItem) + "\n");
  EXPECT_FALSE(std::filesystem::exists(runs));  // nothing started
  EXPECT_TRUE(w.ui.boxes.empty());
  EXPECT_EQ(w.app.settings.OptionString, "hfgtasnby");
  EXPECT_EQ(standin.Terminate(), 0);
}

TEST_F(TransferProcessTest, StandinOnNsShellOnly_FirstOpenFailsSecondSucceeds) {
  StandinProcess standin(Standin({"--service", "NSShell"}));
  ASSERT_TRUE(standin.ready());
  RecordingNavigator();
  navigator::TransferDDE(w.app, w.app.settings, kPage);
  // The script starts but serves nothing, so the repeated connect to Netscape is refused as well.
  EXPECT_EQ(counting->refused, (std::vector<std::string>{"Netscape", "Netscape"}));
  EXPECT_EQ(counting->opened, std::vector<std::string>{"NSShell"});
  EXPECT_EQ(counting->closed, 1);
  EXPECT_EQ(WaitForLines(log, 1), std::string(kItem) + "\n");
  // The ServiceApplication started once, minimised, with the host URL.
  EXPECT_EQ(WaitForLines(runs, 1), "7|" + HostPageUrl() + "\n");
  EXPECT_TRUE(w.ui.boxes.empty());
}

TEST_F(TransferProcessTest, NoStandin_StartsTwiceThenFails) {
  RecordingNavigator();
  navigator::TransferDDE(w.app, w.app.settings, kPage);
  EXPECT_EQ(counting->refused.size(), 4u);
  EXPECT_TRUE(counting->opened.empty());
  EXPECT_EQ(WaitForLines(runs, 2), "7|" + HostPageUrl() + "\n7|" + HostPageUrl() + "\n");
  ASSERT_EQ(w.ui.boxes.size(), 1u);
  EXPECT_EQ(w.ui.boxes[0].text, navigator::kDdeFailedText);
  EXPECT_EQ(w.clipboard.GetText(), kUrl);
  EXPECT_EQ(w.app.settings.OptionString, "hfgtasnb");
  EXPECT_TRUE(w.app.settings.OptionsChanged);
}

TEST_F(TransferProcessTest, StaleSocketOfADeadNavigatorCountsAsNone) {
  {
    StandinProcess standin(Standin({}));
    ASSERT_TRUE(standin.ready());
    ::kill(standin.pid(), SIGKILL);  // no clean-up: its socket stays
    // The process must be gone before the hand-over, or the test could still be talking to a live
    // server.
    standin.WaitForExit(std::chrono::seconds(10));
  }
  ASSERT_TRUE(std::filesystem::exists(win::DdeDir(w.prefix()) / "netscape"));
  w.app.settings.NavigatorExe = "";
  navigator::TransferDDE(w.app, w.app.settings, kPage);
  ASSERT_EQ(w.ui.boxes.size(), 1u);
  EXPECT_EQ(w.ui.boxes[0].text, navigator::kDdeFailedText);
}

TEST_F(TransferProcessTest, NavigatorStartedByTheHandOverServesTheRequest) {
  // Navigator's program is the stand-in itself; it is not running yet.
  WriteScript(w.Host("C:\\NAV\\NETSCAPE.EXE"), "exec '" + testing_support::StandinBinary() +
                                                   "' --log '" + log.string() +
                                                   "' --idle-exit 60 \"$@\"\n");
  w.app.settings.NavigatorExe = "C:\\NAV\\NETSCAPE.EXE";
  navigator::TransferDDE(w.app, w.app.settings, kPage);
  // One refusal, the start, then success on the same service: the repeated connect reached the
  // program just started.
  EXPECT_EQ(counting->refused, std::vector<std::string>{"Netscape"});
  EXPECT_EQ(counting->opened, std::vector<std::string>{"Netscape"});
  // Its command line carried the page's host URL; then came the request.
  EXPECT_EQ(WaitForLines(log, 2), HostPageUrl() + "\n" + kItem + "\n");
  EXPECT_TRUE(w.ui.boxes.empty());
}

TEST_F(TransferProcessTest, RunNavigatorStartsTheStandinWithTheHostUrl) {
  std::string bin = testing_support::StandinBinary();
  ASSERT_EQ(bin.find(' '), std::string::npos);
  // The setting goes into the command line as it stands, so options can follow the program's path.
  // The line is split at blanks, which is why the path itself must not contain one.
  w.app.settings.NavigatorExe = w.env.FromHost(bin) + " --log " + log.string() + " --idle-exit 60";
  navigator::RunNavigator(w.app, w.app.settings, kPage);
  EXPECT_EQ(WaitForLines(log, 1), HostPageUrl() + "\n");
  EXPECT_TRUE(w.ui.boxes.empty());
}

TEST_F(TransferProcessTest, ShellCharactersInProgramAndUrlAreData) {
  const std::string odd_dir = "C:\\a;b|c$(touch${IFS}PWNED)`touch${IFS}PWNED2`";
  // Prints one line per argument, so an address broken into words would show up as extra lines.
  WriteScript(w.Host(odd_dir + "\\nav's.sh"),
              "for a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '" + runs.string() + "'\n");
  w.app.settings.NavigatorExe = odd_dir + "\\nav's.sh";
  const std::string page = "C:\\DIR\\x;y|z$(touch${IFS}PWNED3)&'q'.HTM";
  w.WriteFile(page, "x");
  navigator::RunNavigator(w.app, w.app.settings, page);
  std::string dir = std::filesystem::canonical(w.Host("C:\\DIR")).string();
  // The address arrives as one argument with the special characters percent-encoded: ";" as %3B,
  // "|" as %7C, "$" as %24. The program's own path has such characters too, and the script was
  // still found and run.
  EXPECT_EQ(WaitForLines(runs, 1),
            "file://" + dir + "/x%3By%7Cz%24%28touch%24%7BIFS%7DPWNED3%29%26%27q%27.HTM\n");
  EXPECT_TRUE(w.ui.boxes.empty());
  // These are the files that the embedded touch commands would have made had a shell carried them
  // out.
  for (const char* name : {"PWNED", "PWNED2", "PWNED3"}) {
    EXPECT_FALSE(w.Exists(std::string("C:\\") + name)) << name;
  }
}

// Navigator's program is the stand-in; every start with a page gets that page
// opened: the first one serves and opens it, each later one hands its page to
// the first over DDE and ends. A program folder with a blank passes the page
// in two words, which make one address again.
TEST_F(TransferProcessTest, EveryStartOfTheStandinWithAPageOpensIt) {
  std::string bin = testing_support::StandinBinary();
  ASSERT_EQ(bin.find(' '), std::string::npos);
  ASSERT_EQ(log.string().find(' '), std::string::npos);
  w.app.settings.NavigatorExe = w.env.FromHost(bin) + " --log " + log.string() + " --idle-exit 60";
  const char* pages[] = {"C:\\SURF KEEP\\CACHE.HTM", "C:\\SURF KEEP\\BOOKLIST.HTM",
                         "C:\\SURF KEEP\\CACHE.HTM"};
  std::string expected;
  for (const char* page : pages) {
    w.WriteFile(page, "x");
    navigator::RunNavigator(w.app, w.app.settings, page);
    std::string name = std::string(page).substr(std::string(page).rfind('\\') + 1);
    std::string url =
        "file://" + std::filesystem::canonical(w.Host("C:\\")).string() + "/SURF%20KEEP/" + name;
    // The first start logs the plain address from its command line. The later two reach the log as
    // DDE items, with a tail that has 0x0 where TransferDDE's item has 0x3.
    expected += expected.empty() ? url + "\n" : url + ",,0xFFFFFFFF,0x0,,,\n";
  }
  EXPECT_EQ(WaitForLines(log, 3), expected);
  EXPECT_TRUE(w.ui.boxes.empty());
  auto* real = services->starter.get();
  ASSERT_EQ(real->started().size(), 3u);
  // The later starts ended once their page was handed over (and were
  // collected); the first still serves.
  auto gone = [&](pid_t pid) {
    // Waits up to 500 x 10 ms, about 5 seconds. Ended children must be collected first: until then
    // the process entry remains and kill with signal 0 still succeeds, as if the program were
    // running.
    for (int i = 0; i < 500; ++i) {
      real->ReapEnded();
      if (::kill(pid, 0) != 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  };
  EXPECT_TRUE(gone(real->started()[1].pid));
  EXPECT_TRUE(gone(real->started()[2].pid));
  EXPECT_EQ(::kill(real->started()[0].pid, 0), 0);
}

TEST(StandinTest, OpensTheUrlOfTheFirstFieldAndEndsWhenIdle) {
  TestWorld w;
  auto opened = w.prefix() / "opened.txt";
  WriteScript(w.Host("C:\\BIN\\open.sh"), "printf '%s\\n' \"$@\" >> '" + opened.string() + "'\n");
  w.WriteFile(kPage, "x");
  StandinProcess standin({"--prefix", w.prefix().string(), "--service", "Netscape", "--service",
                          "NSShell", "--open-with", w.Host("C:\\BIN\\open.sh").string(),
                          "--idle-exit", "1"});
  ASSERT_TRUE(standin.ready());
  win::SocketDdeClient client(win::DdeDir(w.prefix()));
  // Spelled differently from the names served, to show that services are matched without regard to
  // case.
  for (const char* service : {"netscape", "NSSHELL"}) {
    win::HConv conv = client.Connect(service, "WWW_OpenURL");
    ASSERT_NE(conv, 0u) << service;
    EXPECT_TRUE(client.Request(conv, kItem, 5000).has_value());
    client.Disconnect(conv);
  }
  // The service is right but the topic is not, and that is enough for a refusal.
  EXPECT_EQ(client.Connect("Netscape", "WWW_Activate"), 0u);
  std::string url = "file://" + std::filesystem::canonical(w.Host(kPage)).string();
  // Of the item just the part before the first comma is opened, turned from its DOS form into the
  // host address. The two requests for one page open it twice.
  EXPECT_EQ(WaitForLines(opened, 2), url + "\n" + url + "\n");
  EXPECT_EQ(standin.WaitForExit(std::chrono::seconds(20)), 0);
  // An orderly end removes the socket, unlike the SIGKILL case above, where it stays behind.
  EXPECT_FALSE(std::filesystem::exists(win::DdeDir(w.prefix()) / "netscape"));
}

// A browser that holds the service but does not take the page: the new start
// opens the page itself, and says that it could not serve.
TEST(StandinTest, PageRefusedByTheRunningBrowserIsOpenedByTheNewStart) {
  TestWorld w;
  win::DdeServer deaf(win::DdeDir(w.prefix()));
  // An empty answer refuses the request although the conversation itself was accepted.
  deaf.on_request = [](const win::DdeServer::Conversation&, const std::string&) {
    return std::optional<std::string>();
  };
  ASSERT_TRUE(deaf.Serve("Netscape"));
  // Run keeps its thread busy until Stop is called, so it needs a thread of its own. Stop has to
  // come before join, which would otherwise wait without end.
  std::thread serving([&] { deaf.Run(); });
  auto log = w.prefix() / "opened.log";
  testing_support::ProgramResult r = testing_support::RunProgram(
      w.prefix(), {testing_support::StandinBinary(), "--prefix", w.prefix().string(), "--log",
                   log.string(), "http://host/a", "b.htm"});
  deaf.Stop();
  serving.join();
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("another server serves Netscape"), std::string::npos) << r.err;
  // The two arguments are put together again as one address with a blank between them.
  EXPECT_EQ(testing_support::Slurp(log), "http://host/a b.htm\n");
}

}  // namespace

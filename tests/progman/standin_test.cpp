// surfkeep-progman run as a real separate process: the raw DDE conversation
// with it, the freedesktop menu files it writes (checked with
// desktop-file-validate), and hostile command blocks.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "../navigator/standin_process.h"
#include "exec_line.h"
#include "menu_store.h"
#include "support/run_program.h"
#include "support/test_world.h"
#include "win/dde/dde_socket.h"
#include "win/dde/dde_window_socket.h"
#include "win/paths/env.h"

namespace fs = std::filesystem;

namespace {

using testing_support::RunProgram;
using testing_support::Slurp;
using testing_support::StandinProcess;
using testing_support::TempDir;

// Each test gets a process of its own over a fresh temporary directory. SetUp starts it and finds
// its window by broadcast, Execute then sends it command blocks as a DDE client, and the tests
// read the files it wrote straight from data_ and config_.
class ProgmanStandin : public ::testing::Test {
 protected:
  void SetUp() override {
    // All roots lie under the temporary directory. The two XDG variables must be set before the
    // process is started, since a child takes its environment at its start.
    data_ = temp_.path() / "data";
    config_ = temp_.path() / "config";
    prefix_ = temp_.path() / "prefix";
    ::setenv("XDG_DATA_HOME", data_.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
    env_ = std::make_unique<win::Env>(prefix_);
    log_ = temp_.path() / "blocks.log";
    process_ = std::make_unique<StandinProcess>(
        SURFKEEP_PROGMAN_BIN, std::vector<std::string>{"--prefix", prefix_.string(), "--log",
                                                       log_.string(), "--idle-exit", "60"});
    // A failed ASSERT in SetUp makes gtest skip the test body, so no test runs without a live
    // process and a known window.
    ASSERT_TRUE(process_->ready());
    dde_ = std::make_unique<win::SocketDdeWindows>(win::DdeDir(prefix_));
    win::Atom a = dde_->atoms().Add("PROGMAN"), t = dde_->atoms().Add("progman");
    // The answers must come in during this call, as server_ is checked right after it. Each answer
    // carries two atoms in lparam, which the receiver has to delete.
    dde_->BroadcastInitiate(kClient, a, t, [&](const win::WindowMessage& m) {
      // The first window to answer is kept; server_ staying 0 means nobody did.
      if (m.message == win::WM_DDE_ACK && server_ == 0) server_ = m.wparam;
      dde_->atoms().Delete(win::LoWord(m.lparam));
      dde_->atoms().Delete(win::HiWord(m.lparam));
    });
    dde_->atoms().Delete(a);
    dde_->atoms().Delete(t);
    ASSERT_NE(server_, 0u);
  }
  // The variables belong to the whole test program, so they are cleared before the next test.
  void TearDown() override {
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("XDG_CONFIG_HOME");
  }

  // Posts a block and waits for its acknowledgement: positive or not.
  bool Execute(const std::string& commands) {
    // The extra byte is for the closing NUL. The replace puts in as many bytes as it takes out, so
    // the size of the block does not change.
    win::HGlobal block = dde_->memory().Alloc(commands.size() + 1);
    dde_->memory().Lock(block)->replace(0, commands.size(), commands);
    EXPECT_TRUE(dde_->PostExecute(server_, kClient, block));
    std::vector<win::WindowMessage> got = dde_->TakeMessages(10000);
    // Exactly one message may come back; a second one fails the test as much as silence does.
    EXPECT_EQ(got.size(), 1u);
    if (got.empty()) return false;
    EXPECT_EQ(got[0].message, win::WM_DDE_ACK);
    // The acknowledgement of an execute returns the block's handle in the high word, and freeing
    // the block is then the client's task. The low word holds the status.
    EXPECT_EQ(win::HiWord(got[0].lparam), block);
    dde_->memory().Free(block);
    return (win::LoWord(got[0].lparam) & win::kDdeAckPositive) != 0;
  }

  // A root that does not exist sets ec and counts as empty, so an empty result means no files, not
  // that the folders are gone. The log lies outside both roots and is not counted.
  std::vector<fs::path> AllFiles() const {
    std::vector<fs::path> out;
    for (const fs::path& root : {data_, config_}) {
      std::error_code ec;
      for (auto it = fs::recursive_directory_iterator(root, ec);
           !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file()) out.push_back(it->path());
      }
    }
    return out;
  }

  void ExpectValid(const fs::path& file) {
    auto r = RunProgram(temp_.path(), {"/usr/bin/desktop-file-validate", file.string()});
    EXPECT_EQ(r.code, 0) << file << "\n" << r.out << r.err << Slurp(file);
  }

  static constexpr win::HWnd kClient = 0x100;
  // Declared first and so destroyed last: the directory outlives the process and DDE objects that
  // work in it.
  TempDir temp_;
  fs::path data_, config_, prefix_, log_;
  std::unique_ptr<win::Env> env_;
  std::unique_ptr<StandinProcess> process_;
  std::unique_ptr<win::SocketDdeWindows> dde_;
  win::HWnd server_ = 0;
};

TEST_F(ProgmanStandin, GroupBecomesAMenuFolderAndGoesAgain) {
  // The folder has to exist, because the entry's Path is compared with its canonical form. The two
  // programs themselves are not created.
  fs::create_directories(prefix_ / "drive_c" / "APPS" / "VIEWER");
  // VIEW.EXE has its picture beside it (the name in any case); SETUP.EXE none.
  const fs::path picture = prefix_ / "drive_c" / "APPS" / "VIEWER" / "View.png";
  std::ofstream(picture, std::ios::binary) << "\x89PNG";
  const std::string create =
      "[CreateGroup(Viewer)][ShowGroup(Viewer,1)][AddItem(C:\\APPS\\VIEWER\\SETUP.EXE,Uninstall)]"
      "[AddItem(C:\\APPS\\VIEWER\\VIEW.EXE)]";
  ASSERT_TRUE(Execute(create));
  EXPECT_TRUE(Execute("[ReloadGroup(Viewer)]"));
  progman::MenuStore store({data_, config_});
  ASSERT_TRUE(fs::exists(store.DirectoryFile("Viewer")));
  ASSERT_TRUE(fs::exists(store.MenuFile("Viewer")));
  // The order matters below: items[0] is SETUP.EXE and items[1] is VIEW.EXE, as they were added.
  std::vector<fs::path> items = store.ItemFiles("viewer");  // names are case-blind
  ASSERT_EQ(items.size(), 2u);
  // One directory file, one menu file and two items.
  EXPECT_EQ(AllFiles().size(), 4u);
  ExpectValid(store.DirectoryFile("Viewer"));
  for (const fs::path& f : items) ExpectValid(f);
  std::string first = Slurp(items[0]);
  EXPECT_NE(first.find("\nName=Uninstall\n"), std::string::npos) << first;
  EXPECT_NE(first.find("\nPath=" + fs::canonical(prefix_ / "drive_c" / "APPS" / "VIEWER").string() +
                       "\n"),
            std::string::npos)
      << first;
  // Each backslash of the DOS path stands as four in the file (eight in this literal): reading the
  // entry's string value halves them to two, and undoing the quotes of Exec leaves one.
  EXPECT_NE(first.find("\"--run\" \"C:\\\\\\\\APPS\\\\\\\\VIEWER\\\\\\\\SETUP.EXE\""),
            std::string::npos)
      << first;
  // Without a title the item is named after its program, less the extension.
  EXPECT_NE(Slurp(items[1]).find("\nName=VIEW\n"), std::string::npos);
  EXPECT_EQ(testing_support::EntryValue(first, "Icon"), "application-x-executable");
  // View.png matched VIEW.EXE despite the case; the item without a picture got a generic icon name
  // above.
  EXPECT_EQ(testing_support::EntryValue(Slurp(items[1]), "Icon"), fs::canonical(picture).string());
  std::string menu = Slurp(store.MenuFile("Viewer"));
  for (const fs::path& f : items) {
    EXPECT_NE(menu.find("<Filename>" + f.filename().string() + "</Filename>"), std::string::npos);
  }
  // The same item again replaces its entry.
  EXPECT_TRUE(Execute("[ShowGroup(Viewer,1)][AddItem(C:\\APPS\\VIEWER\\VIEW.EXE,Viewer)]"));
  // The title is new but the command line is the same, so the count stays at two.
  EXPECT_EQ(store.ItemFiles("Viewer").size(), 2u);
  EXPECT_TRUE(Execute("[DeleteGroup(Viewer)]"));
  EXPECT_TRUE(AllFiles().empty());
  // The group is already gone, so a second delete is refused, yet it still appears in the log.
  EXPECT_FALSE(Execute("[DeleteGroup(Viewer)]"));
  // Each block was logged as received.
  EXPECT_EQ(Slurp(log_),
            create +
                "\n[ReloadGroup(Viewer)]\n[ShowGroup(Viewer,1)][AddItem(C:\\APPS\\VIEWER"
                "\\VIEW.EXE,Viewer)]\n[DeleteGroup(Viewer)]\n[DeleteGroup(Viewer)]\n");
}

TEST_F(ProgmanStandin, HostileBlocksWriteNothingOutsideTheMenuFolders) {
  const std::string huge(300000, 'x');
  struct Case {
    std::string block;
    bool acknowledged;
  };
  // A block is checked as a whole before anything runs: in the third case CreateGroup(X) is well
  // formed, but the broken command after it keeps X from being made. Odd or oversized names are no
  // error and are acknowledged.
  const Case cases[] = {
      {"[CreateGroup(A]", false},
      {"[CreateGroup(A)", false},
      {"[CreateGroup(X)][DeleteGroup(Main]", false},
      {"[ShowGroup(Nowhere,1)]", false},
      {"[AddItem(C:\\NO\\GROUP.EXE)]", false},
      {"[Unknown(x)]", false},
      {"[CreateGroup(../../evil)][AddItem(..\\..\\..\\x.exe,../../../y)]", true},
      {"[CreateGroup(/etc/passwd)][AddItem(\"C:\\\x01\xff\\q.exe\",\"a\nb\")]", true},
      {"[CreateGroup(" + huge + ")][AddItem(C:\\" + huge + ".EXE," + huge + ")]", true},
  };
  // One process takes all the blocks in turn, so each case also shows that it survived those
  // before.
  for (const Case& c : cases) {
    EXPECT_EQ(Execute(c.block), c.acknowledged) << c.block.substr(0, 80);
  }
  const fs::path allowed[] = {data_ / "applications", data_ / "desktop-directories",
                              config_ / "menus" / "applications-merged"};
  std::vector<fs::path> files = AllFiles();
  // Only the three acknowledged blocks leave files: a directory file, a menu file and one item
  // each. A group X would raise the count.
  EXPECT_EQ(files.size(), 9u);  // three groups of three files
  for (const fs::path& f : files) {
    bool inside = false;
    // The parent must be equal, so a file in a subfolder of an allowed folder fails too.
    for (const fs::path& a : allowed) inside = inside || f.parent_path() == a;
    EXPECT_TRUE(inside) << f;
    EXPECT_LT(f.filename().string().size(), 120u);
    // Menu files are XML, which desktop-file-validate does not read.
    if (f.extension() != ".menu") ExpectValid(f);
  }
  // This is where ../../evil leads from data/applications, a place AllFiles does not search.
  EXPECT_FALSE(fs::exists(temp_.path() / "evil"));
  // Still serving.
  EXPECT_TRUE(
      Execute("[DeleteGroup(../../evil)][DeleteGroup(/etc/passwd)][DeleteGroup(" + huge + ")]"));
  // The raw names find their groups again, so a name must turn into the same file names each time.
  EXPECT_TRUE(AllFiles().empty());
  // The low seven bits of a wait status hold the signal that ended a process; 0 means it exited by
  // itself.
  EXPECT_EQ(process_->Terminate() & 0x7f, 0);
}

TEST_F(ProgmanStandin, ItsEndIsATerminateFromItsWindow) {
  EXPECT_TRUE(dde_->IsWindow(server_));
  EXPECT_EQ(process_->Terminate() & 0x7f, 0);
  // The process has ended by now, but the message it posted on its way out can still be taken.
  std::vector<win::WindowMessage> got = dde_->TakeMessages(5000);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].message, win::WM_DDE_TERMINATE);
  EXPECT_EQ(got[0].wparam, server_);
  EXPECT_FALSE(dde_->IsWindow(server_));
  // With no server left nobody answers the broadcast.
  int answers = 0;
  win::Atom a = dde_->atoms().Add("PROGMAN");
  dde_->BroadcastInitiate(kClient, a, a, [&](const win::WindowMessage&) { ++answers; });
  EXPECT_EQ(answers, 0);
}

TEST_F(ProgmanStandin, ItemsStartInTheirOwnFolderThroughTheProgramStart) {
  // A program that tells where it was started.
  fs::path out = temp_.path() / "started.txt";
  testing_support::WriteScript(prefix_ / "drive_c" / "APPS" / "WHERE.EXE",
                               "pwd > '" + out.string() + "'\n");
  fs::create_directories(prefix_ / "drive_c" / "DATA");
  // The first item names no folder and gets that of its program; the second gives C:\DATA as its
  // seventh field. The /x makes it a different command line, so it does not replace the first.
  ASSERT_TRUE(
      Execute("[CreateGroup(G)][AddItem(C:\\APPS\\WHERE.EXE)]"
              "[AddItem(C:\\APPS\\WHERE.EXE /x,There,,,,,C:\\DATA)]"));
  progman::MenuStore store({data_, config_});
  std::vector<fs::path> items = store.ItemFiles("G");
  ASSERT_EQ(items.size(), 2u);
  const fs::path folders[] = {prefix_ / "drive_c" / "APPS", prefix_ / "drive_c" / "DATA"};
  for (size_t i = 0; i < 2; ++i) {
    std::string entry = Slurp(items[i]);
    EXPECT_EQ(testing_support::EntryValue(entry, "Path"), fs::canonical(folders[i]).string());
    // Otherwise the second round could read the answer of the first.
    fs::remove(out);
    // Started from the temporary directory, which is neither expected folder, so the change of
    // folder must come from the command in Exec.
    auto run = RunProgram(
        temp_.path(), testing_support::ExecArguments(testing_support::EntryValue(entry, "Exec")));
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(testing_support::WaitForLines(out, 1), fs::canonical(folders[i]).string() + "\n");
  }
}

}  // namespace

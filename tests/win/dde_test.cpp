// The DDE transport over Unix sockets: a server on a thread of the test and
// the real client, plus hand-made sockets for the misbehaving cases.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "support/test_world.h"
#include "win/dde/dde_socket.h"

namespace {

using testing_support::TempDir;

// A DdeServer running on its own thread until the fixture ends.
class ServerThread {
 public:
  explicit ServerThread(const std::filesystem::path& dir) : server(dir) {}
  ~ServerThread() { Stop(); }
  void Start() {
    thread_ = std::thread([this] { server.Run(); });
  }
  void Stop() {
    server.Stop();
    if (thread_.joinable()) thread_.join();
  }
  win::DdeServer server;

 private:
  std::thread thread_;
};

// A listening socket bound at a path, driven by hand.
int ListenAt(const std::filesystem::path& path) {
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
  EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  EXPECT_EQ(::listen(fd, 4), 0);
  return fd;
}

std::string Frame(char type, const std::string& payload) {
  uint32_t n = static_cast<uint32_t>(payload.size());
  std::string f{type, static_cast<char>(n >> 24), static_cast<char>(n >> 16),
                static_cast<char>(n >> 8), static_cast<char>(n)};
  return f + payload;
}

std::string ReadSome(int fd) {
  char buf[4096];
  ssize_t n = ::read(fd, buf, sizeof buf);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

class DdeTest : public ::testing::Test {
 protected:
  TempDir temp;
  std::filesystem::path dir = win::DdeDir(temp.path());
};

TEST_F(DdeTest, ConversationRoundTripIsCaseBlindAndRefusesUnknownTopicsAndServices) {
  ServerThread t(dir);
  std::vector<std::string> seen;
  t.server.on_connect = [](const std::string&, const std::string& topic) {
    return topic == "WWW_OpenURL" || topic == "www_openurl";
  };
  t.server.on_request = [&](const win::DdeServer::Conversation& c,
                            const std::string& item) -> std::optional<std::string> {
    seen.push_back(c.service + "|" + c.topic + "|" + item);
    if (item == "none") return std::nullopt;
    return "answer:" + item;
  };
  t.server.on_execute = [](const win::DdeServer::Conversation&, const std::string& cmd) {
    return cmd == "[ok]";
  };
  ASSERT_TRUE(t.server.Serve("Netscape")) << t.server.error();
  t.Start();
  EXPECT_TRUE(std::filesystem::exists(dir / "netscape"));

  win::SocketDdeClient client(dir);
  win::HConv conv = client.Connect("NETSCAPE", "WWW_OpenURL");
  ASSERT_NE(conv, 0u);
  std::string item = std::string("file:///C|/DIR/PAGE.HTM,,0xFFFFFFFF,0x3,,,") + '\0' + "x";
  EXPECT_EQ(client.Request(conv, item, 2000), "answer:" + item);
  EXPECT_EQ(client.Request(conv, "none", 2000), std::nullopt);  // refused, conversation kept
  EXPECT_TRUE(client.Execute(conv, "[ok]", 2000));
  EXPECT_FALSE(client.Execute(conv, "[bad]", 2000));
  EXPECT_EQ(client.Request(conv, "again", 2000), "answer:again");
  client.Disconnect(conv);
  EXPECT_EQ(client.Request(conv, "after", 2000), std::nullopt);

  EXPECT_EQ(client.Connect("Netscape", "OtherTopic"), 0u);
  EXPECT_EQ(client.Connect("NSShell", "WWW_OpenURL"), 0u);
  EXPECT_EQ(client.Connect("", "WWW_OpenURL"), 0u);
  t.Stop();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], "NETSCAPE|WWW_OpenURL|" + item);
}

TEST_F(DdeTest, StaleSocketAndNonSocketCountAsNoServer) {
  std::filesystem::create_directories(dir);
  // A server that died: its socket file is still there.
  ::close(ListenAt(dir / "netscape"));
  std::ofstream(dir / "nsshell") << "not a socket";

  win::SocketDdeClient client(dir);
  EXPECT_EQ(client.Connect("Netscape", "WWW_OpenURL"), 0u);
  EXPECT_EQ(client.Connect("NSShell", "WWW_OpenURL"), 0u);

  // A new server takes the stale socket's place but leaves the file alone.
  win::DdeServer server(dir);
  EXPECT_TRUE(server.Serve("Netscape")) << server.error();
  EXPECT_FALSE(server.Serve("NSShell"));
  EXPECT_NE(server.error().find("not a socket"), std::string::npos);
  // A second server for a live service is refused.
  win::DdeServer second(dir);
  EXPECT_FALSE(second.Serve("netscape"));
}

TEST_F(DdeTest, ServerRemovesItsSocketButNotAnotherOne) {
  {
    win::DdeServer server(dir);
    ASSERT_TRUE(server.Serve("Netscape"));
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "netscape"));

  // While a server lives, its name stays taken even when its socket file
  // went; a file put there meanwhile is not removed by it when it ends.
  auto first = std::make_unique<win::DdeServer>(dir);
  ASSERT_TRUE(first->Serve("Netscape"));
  std::filesystem::remove(dir / "netscape");
  win::DdeServer second(dir);
  EXPECT_FALSE(second.Serve("Netscape"));
  EXPECT_NE(second.error().find("another server serves"), std::string::npos);
  int planted = ListenAt(dir / "netscape");
  first.reset();
  EXPECT_TRUE(std::filesystem::exists(dir / "netscape"));
  ::close(planted);
  // Now the name is free: the next server takes the place and answers.
  ASSERT_TRUE(second.Serve("Netscape")) << second.error();
  win::SocketDdeClient client(dir, 500);
  std::thread serve([&] {
    second.RunOnce(2000);
    second.RunOnce(500);
  });
  win::HConv conv = client.Connect("Netscape", "WWW_OpenURL");
  serve.join();
  EXPECT_NE(conv, 0u);
}

TEST_F(DdeTest, ABusyServerWithAFullQueueKeepsItsName) {
  // A live server that is busy (it accepts nothing meanwhile) until its
  // connection queue is full refuses connects: it is still alive, and a
  // second server neither takes its name nor removes its socket.
  win::DdeServer busy(dir);
  ASSERT_TRUE(busy.Serve("Netscape"));
  struct stat before {};
  ASSERT_EQ(::stat((dir / "netscape").c_str(), &before), 0);
  std::vector<int> waiting;
  for (int i = 0; i < 1000; ++i) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, (dir / "netscape").c_str(), sizeof addr.sun_path - 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
      ::close(fd);
      break;  // the queue is full
    }
    waiting.push_back(fd);
  }
  ASSERT_LT(waiting.size(), 1000u);
  win::DdeServer second(dir);
  EXPECT_FALSE(second.Serve("Netscape"));
  EXPECT_NE(second.error().find("another server serves"), std::string::npos) << second.error();
  struct stat after {};
  ASSERT_EQ(::stat((dir / "netscape").c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  for (int fd : waiting) ::close(fd);
}

TEST_F(DdeTest, ServerThatNeverAnswersIsCutOffAtTheTimeOut) {
  std::filesystem::create_directories(dir);
  int listener = ListenAt(dir / "netscape");  // accepts into its queue, never answers
  win::SocketDdeClient client(dir, 200);
  EXPECT_EQ(client.Connect("Netscape", "WWW_OpenURL"), 0u);
  ::close(listener);

  // A server that accepts the conversation, then hangs on the request.
  ServerThread t(dir);
  std::mutex m;
  std::condition_variable cv;
  bool release = false;
  t.server.on_request = [&](const win::DdeServer::Conversation&, const std::string&) {
    std::unique_lock<std::mutex> lock(m);
    cv.wait(lock, [&] { return release; });
    return std::optional<std::string>("late");
  };
  ASSERT_TRUE(t.server.Serve("NSShell"));
  t.Start();
  win::HConv conv = client.Connect("NSShell", "WWW_OpenURL");
  ASSERT_NE(conv, 0u);
  EXPECT_EQ(client.Request(conv, "item", 200), std::nullopt);
  {
    std::lock_guard<std::mutex> lock(m);
    release = true;
  }
  cv.notify_all();
  // The late answer is not taken for the answer to a later request.
  EXPECT_EQ(client.Request(conv, "item", 200), std::nullopt);
  client.Disconnect(conv);
}

TEST_F(DdeTest, ServerThatDropsTheConnectionMidAnswer) {
  std::filesystem::create_directories(dir);
  int listener = ListenAt(dir / "netscape");
  std::thread server([&] {
    int fd = ::accept(listener, nullptr, nullptr);
    ReadSome(fd);  // the connect frame
    std::string ack = Frame('A', "");
    ::write(fd, ack.data(), ack.size());
    ReadSome(fd);  // the request
    std::string half = Frame('D', std::string(100, 'x')).substr(0, 15);
    ::write(fd, half.data(), half.size());
    ::close(fd);
  });
  win::SocketDdeClient client(dir, 2000);
  win::HConv conv = client.Connect("Netscape", "WWW_OpenURL");
  ASSERT_NE(conv, 0u);
  EXPECT_EQ(client.Request(conv, "item", 5000), std::nullopt);
  server.join();
  ::close(listener);
  client.Disconnect(conv);
}

TEST_F(DdeTest, ServerDropsAClientThatSendsGarbage) {
  ServerThread t(dir);
  t.server.on_request = [](const win::DdeServer::Conversation&, const std::string& item) {
    return std::optional<std::string>(item);
  };
  ASSERT_TRUE(t.server.Serve("Netscape"));
  t.Start();
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, (dir / "netscape").c_str(), sizeof addr.sun_path - 1);
  ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  std::string bad = "R\xff\xff\xff\xff";  // a request before a connect, far too long
  ::write(fd, bad.data(), bad.size());
  EXPECT_EQ(ReadSome(fd), "");  // closed without an answer
  ::close(fd);
  // The server still serves others.
  win::SocketDdeClient client(dir);
  win::HConv conv = client.Connect("Netscape", "WWW_OpenURL");
  ASSERT_NE(conv, 0u);
  EXPECT_EQ(client.Request(conv, "ok", 2000), "ok");
}

TEST_F(DdeTest, WorksInAPrefixWithAPathLongerThanASocketAddress) {
  std::filesystem::path deep = temp.path();
  for (int i = 0; i < 6; ++i) deep /= std::string(30, static_cast<char>('a' + i));
  std::filesystem::path long_dir = win::DdeDir(deep);
  ASSERT_GT((long_dir / "netscape").string().size(), sizeof(sockaddr_un::sun_path));
  ServerThread t(long_dir);
  t.server.on_request = [](const win::DdeServer::Conversation&, const std::string& item) {
    return std::optional<std::string>(item);
  };
  ASSERT_TRUE(t.server.Serve("Netscape")) << t.server.error();
  t.Start();
  win::SocketDdeClient client(long_dir);
  win::HConv conv = client.Connect("Netscape", "WWW_OpenURL");
  ASSERT_NE(conv, 0u);
  EXPECT_EQ(client.Request(conv, "deep", 2000), "deep");
}

TEST(DdeNamesTest, SocketNamesAreLowerCaseWithOtherBytesEncoded) {
  EXPECT_EQ(win::DdeSocketName("NetScape"), "netscape");
  EXPECT_EQ(win::DdeSocketName("PROGMAN"), "progman");
  EXPECT_EQ(win::DdeSocketName("../a b"), "%2E%2E%2Fa%20b");
}

}  // namespace

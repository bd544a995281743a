/*
 * Presents DDE servers reached over sockets as windows: window messages become frames, and reply
 * frames become messages. BroadcastInitiate files a connected socket in conversations_ under an
 * invented handle, and PostExecute sends a frame and queues its memory handle. TakeMessages polls
 * the sockets and lets Drain pair each reply with the oldest queued handle. PostTerminate, or a
 * failure in Drain, leads to Close, which shuts the descriptor and drops the entry.
 */
#include "win/dde/dde_window_socket.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "win/dde/dde_socket.h"
#include "win/dde/dde_wire.h"

namespace win {

using namespace dde_wire;

SocketDdeWindows::SocketDdeWindows(std::filesystem::path dde_dir, int connect_timeout_ms)
    : dir_(std::move(dde_dir)), connect_timeout_ms_(connect_timeout_ms) {}

SocketDdeWindows::~SocketDdeWindows() {
  for (auto& [w, c] : conversations_) ::close(c.fd);
}

void SocketDdeWindows::BroadcastInitiate(HWnd client, Atom application, Atom topic,
                                         const std::function<void(const WindowMessage&)>& handle) {
  std::string service = atoms().Name(application);
  std::string topic_name = atoms().Name(topic);
  if (service.empty()) return;
  int fd = ConnectTo(dir_, DdeSocketName(service));
  if (fd < 0) return;
  // One deadline covers both the send and the reply, so with 2000 ms a slow send leaves less time
  // for the answer.
  auto deadline = Clock::now() + std::chrono::milliseconds(connect_timeout_ms_);
  std::optional<std::pair<char, std::string>> answer;
  // A NUL parts the names: service "Ab" and topic "C" travel as four bytes, A, b, NUL, C.
  if (SendAll(fd, FrameOf(kConnect, service + '\0' + topic_name), deadline)) {
    answer = ReceiveFrame(fd, deadline);
  }
  if (!answer || answer->first != kAccept) {
    ::close(fd);
    return;
  }
  HWnd server = next_window_++;
  // Stored before handle runs, so the callback can already post to the new window.
  conversations_[server] = {fd, client, {}};
  // The server's acknowledgement carries atoms of its own.
  handle({WM_DDE_ACK, server, MakeLong(atoms().Add(service), atoms().Add(topic_name))});
}

bool SocketDdeWindows::PostExecute(HWnd server, HWnd client, HGlobal commands) {
  auto it = conversations_.find(server);
  std::string* block = memory().Lock(commands);
  if (it == conversations_.end() || block == nullptr || it->second.client != client) return false;
  std::string text = block->substr(0, block->find('\0'));
  if (text.size() > kMaxDdePayload) return false;
  auto deadline = Clock::now() + std::chrono::milliseconds(connect_timeout_ms_);
  if (!SendAll(it->second.fd, FrameOf(kExecute, text), deadline)) return false;
  // Queued only once the whole frame is out. Replies are matched by order alone, so an entry for
  // an unsent execute would shift each later acknowledgement onto the wrong block.
  it->second.unanswered.push_back(commands);
  return true;
}

bool SocketDdeWindows::PostTerminate(HWnd to, HWnd /*from*/) {
  auto it = conversations_.find(to);
  if (it == conversations_.end()) return false;
  // A single non-blocking attempt whose result is ignored, since the conversation is closed either
  // way. MSG_NOSIGNAL keeps a departed server from raising SIGPIPE here.
  std::string frame = FrameOf(kTerminate, {});
  ::send(it->second.fd, frame.data(), frame.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  Close(to);
  return true;
}

bool SocketDdeWindows::IsWindow(HWnd window) const { return conversations_.count(window) != 0; }

void SocketDdeWindows::Close(HWnd server) {
  auto it = conversations_.find(server);
  if (it == conversations_.end()) return;
  ::close(it->second.fd);
  conversations_.erase(it);
}

bool SocketDdeWindows::Drain(HWnd server, Conversation& c, std::vector<WindowMessage>& out) {
  for (;;) {
    pollfd p{c.fd, POLLIN, 0};
    // A zero timeout only asks whether something is waiting. A hang-up counts as ready too, and
    // ReceiveFrame then gives no value, which is how a closed server is noticed.
    int r = ::poll(&p, 1, 0);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return true;
    // A frame that has begun to arrive is read to its end.
    auto frame = ReceiveFrame(c.fd, Clock::now() + std::chrono::milliseconds(connect_timeout_ms_));
    if (!frame) return false;
    if ((frame->first == kAccept || frame->first == kRefuse) && !c.unanswered.empty()) {
      HGlobal block = c.unanswered.front();
      c.unanswered.pop_front();
      uint16_t status = frame->first == kAccept ? kDdeAckPositive : 0;
      out.push_back({WM_DDE_ACK, server, MakeLong(status, block)});
    } else {
      return false;  // nothing this client waits for: the conversation is broken
    }
  }
}

std::vector<WindowMessage> SocketDdeWindows::TakeMessages(int wait_ms) {
  std::vector<WindowMessage> out;
  auto deadline = Clock::now() + std::chrono::milliseconds(wait_ms < 0 ? 0 : wait_ms);
  for (;;) {
    // Collected first and closed afterwards, because Close erases from the map this loop walks.
    std::vector<HWnd> gone;
    for (auto& [server, c] : conversations_) {
      if (!Drain(server, c, out)) gone.push_back(server);
    }
    // Acknowledgements read before the failure are already in out, so the client gets them ahead
    // of the terminate.
    for (HWnd server : gone) {
      Close(server);
      out.push_back({WM_DDE_TERMINATE, server, 0});
    }
    // With a wait of 0 the loop makes one pass and returns without sleeping.
    if (!out.empty() || conversations_.empty() || RemainingMs(deadline) == 0) return out;
    std::vector<pollfd> fds;
    for (auto& [server, c] : conversations_) fds.push_back({c.fd, POLLIN, 0});
    int r = ::poll(fds.data(), fds.size(), RemainingMs(deadline));
    if (r < 0 && errno != EINTR) return out;
  }
}

}  // namespace win

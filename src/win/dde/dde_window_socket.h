// The raw DDE conversation over the socket transport of dde_socket.h: the
// initiate broadcast connects to the server of the application's name (one
// socket per name, so at most one answers), an execute is sent without
// waiting, and its acknowledgement is read when the client's message loop
// takes its messages; a server that closes its side is a WM_DDE_TERMINATE.
#pragma once

#include <deque>
#include <filesystem>
#include <map>

#include "win/dde/dde_window.h"

namespace win {

class SocketDdeWindows : public DdeWindows {
 public:
  explicit SocketDdeWindows(std::filesystem::path dde_dir, int connect_timeout_ms = 2000);
  ~SocketDdeWindows() override;
  SocketDdeWindows(const SocketDdeWindows&) = delete;
  SocketDdeWindows& operator=(const SocketDdeWindows&) = delete;

  void BroadcastInitiate(HWnd client, Atom application, Atom topic,
                         const std::function<void(const WindowMessage&)>& handle) override;
  bool PostExecute(HWnd server, HWnd client, HGlobal commands) override;
  bool PostTerminate(HWnd to, HWnd from) override;
  bool IsWindow(HWnd window) const override;
  std::vector<WindowMessage> TakeMessages(int wait_ms) override;

 private:
  struct Conversation {
    int fd = -1;
    HWnd client = 0;
    std::deque<HGlobal> unanswered;  // executes in the order they went out
  };
  // Reads the frames that have arrived on a conversation into messages;
  // false when the server has gone.
  bool Drain(HWnd server, Conversation& c, std::vector<WindowMessage>& out);
  void Close(HWnd server);

  std::filesystem::path dir_;
  int connect_timeout_ms_;
  std::map<HWnd, Conversation> conversations_;
  HWnd next_window_ = 0x1000;
};

}  // namespace win

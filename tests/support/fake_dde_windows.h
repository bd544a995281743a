// The window-message side of DDE for tests: servers that answer the initiate
// broadcast or not, a record of every execute block and terminate posted, and
// acknowledgements and terminates that the test delivers when it chooses.
#pragma once

#include <deque>
#include <set>
#include <string>
#include <vector>

#include "win/dde/dde_window.h"

namespace testing_support {

class FakeDdeWindows : public win::DdeWindows {
 public:
  struct Posted {
    win::HWnd server;
    std::string commands;
    win::HGlobal block;
  };

  std::vector<win::HWnd> servers;  // answer the broadcast in this order
  // Every execute is acknowledged at once, the acknowledgement waiting in
  // the client's queue until its message loop runs.
  bool auto_ack = true;
  std::vector<Posted> executes;
  std::vector<win::HWnd> terminated;   // the windows WM_DDE_TERMINATE went to
  std::vector<std::string> initiated;  // "application|topic" of each broadcast

  void BroadcastInitiate(win::HWnd, win::Atom application, win::Atom topic,
                         const std::function<void(const win::WindowMessage&)>& handle) override {
    std::string app = atoms().Name(application), top = atoms().Name(topic);
    initiated.push_back(app + "|" + top);
    for (win::HWnd s : servers) {
      handle({win::WM_DDE_ACK, s, win::MakeLong(atoms().Add(app), atoms().Add(top))});
    }
  }
  bool PostExecute(win::HWnd server, win::HWnd, win::HGlobal commands) override {
    if (!IsWindow(server)) return false;
    std::string* block = memory().Lock(commands);
    if (block == nullptr) return false;
    executes.push_back({server, block->substr(0, block->find('\0')), commands});
    unanswered.push_back(executes.back());
    if (auto_ack) Acknowledge(true);
    return true;
  }
  bool PostTerminate(win::HWnd to, win::HWnd) override {
    terminated.push_back(to);
    gone.insert(to);
    return true;
  }
  bool IsWindow(win::HWnd w) const override {
    for (win::HWnd s : servers) {
      if (s == w) return gone.count(w) == 0;
    }
    return false;
  }
  std::vector<win::WindowMessage> TakeMessages(int) override {
    std::vector<win::WindowMessage> out(queue.begin(), queue.end());
    queue.clear();
    return out;
  }

  // Queues the acknowledgement of the oldest unanswered execute.
  void Acknowledge(bool positive) {
    if (unanswered.empty()) return;
    Posted p = unanswered.front();
    unanswered.pop_front();
    queue.push_back(
        {win::WM_DDE_ACK, p.server, win::MakeLong(positive ? win::kDdeAckPositive : 0, p.block)});
  }
  void QueueTerminate(win::HWnd from) { queue.push_back({win::WM_DDE_TERMINATE, from, 0}); }
  void QueueMessage(const win::WindowMessage& m) { queue.push_back(m); }

  std::deque<Posted> unanswered;
  std::deque<win::WindowMessage> queue;
  std::set<win::HWnd> gone;
};

}  // namespace testing_support

// The conversation with Program Manager (service and topic PROGMAN) over the
// raw DDE window messages, and the sorted item list whose entries become the
// group's program items.
#pragma once

#include <string>
#include <vector>

#include "setup/setup_services.h"
#include "win/dde/dde_window.h"

namespace setup {

// The hidden sorted list box: items in ascending order by a comparison with
// A..Z folded to a..z; an item goes in before the first one that compares
// greater, so equal items keep their order of arrival.
class IconItemList {
 public:
  // The longest item, its ",Uninstall" suffix included.
  static constexpr size_t kMaxItem = 127;
  // False (and nothing added) for an item that would be longer than kMaxItem.
  bool Add(const std::string& item);
  void Clear() { items_.clear(); }
  const std::vector<std::string>& Items() const { return items_; }

 private:
  std::vector<std::string> items_;
};

// The suffix that makes Program Manager call setup's own item "Uninstall".
std::string ItemWithSuffix(const std::string& item);

class ProgmanLink {
 public:
  enum class Pending { None, Initiate, Execute };

  ProgmanLink(SetupServices& services, win::HWnd window, IconItemList& items)
      : services_(services), window_(window), items_(items) {}

  // The initiate broadcast; a box when no Program Manager answers.
  void InitiateProgmanLink();
  // Each returns whether its command block was posted.
  bool SendCreateGroup(const std::string& group);
  bool SendReloadGroup(const std::string& group);
  bool SendDeleteGroup(const std::string& group);
  void TerminateProgmanLink();

  // The main window's responses to WM_DDE_ACK and WM_DDE_TERMINATE.
  void HandleMessage(const win::WindowMessage& msg);
  // One turn of a message loop: handles what has been posted to the main
  // window, waiting up to wait_ms for it while an execute is unanswered.
  void RunMessageLoop(int wait_ms);

  win::HWnd partner() const { return partner_; }
  Pending pending() const { return pending_; }

 private:
  bool Post(const std::string& commands, size_t block_size);

  SetupServices& services_;
  win::HWnd window_;
  IconItemList& items_;
  win::HWnd partner_ = 0;
  Pending pending_ = Pending::None;
};

}  // namespace setup

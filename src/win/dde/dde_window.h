// The raw DDE conversation of window messages: a client window broadcasts
// WM_DDE_INITIATE to every server of an application and topic (the servers'
// acknowledgements arrive while the broadcast runs, as sent messages), posts
// WM_DDE_EXECUTE with a block of global memory holding the commands, and
// receives the acknowledgement later, when its message loop runs; either side
// ends the conversation with WM_DDE_TERMINATE.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace win {

using HWnd = uint32_t;     // a window handle; 0 is none
using Atom = uint16_t;     // a global atom; 0 is none
using HGlobal = uint16_t;  // a global memory block; 0 is none

inline constexpr unsigned WM_DDE_INITIATE = 0x03E0;
inline constexpr unsigned WM_DDE_TERMINATE = 0x03E1;
inline constexpr unsigned WM_DDE_ACK = 0x03E4;
inline constexpr unsigned WM_DDE_EXECUTE = 0x03E8;
// The status word of a positive acknowledgement.
inline constexpr uint16_t kDdeAckPositive = 0x8000;

inline constexpr uint32_t MakeLong(uint16_t lo, uint16_t hi) {
  return static_cast<uint32_t>(lo) | static_cast<uint32_t>(hi) << 16;
}
inline constexpr uint16_t LoWord(uint32_t v) { return static_cast<uint16_t>(v & 0xFFFF); }
inline constexpr uint16_t HiWord(uint32_t v) { return static_cast<uint16_t>(v >> 16); }

// A message delivered to the client window.
struct WindowMessage {
  unsigned message = 0;
  HWnd wparam = 0;  // the sender's window
  uint32_t lparam = 0;
};

// Global atoms: case-blind names with a use count.
class AtomTable {
 public:
  Atom Add(const std::string& name);
  // Drops one use; the atom goes with its last one.
  void Delete(Atom atom);
  // The name, empty for an unknown atom.
  std::string Name(Atom atom) const;
  size_t Count() const { return atoms_.size(); }

 private:
  struct Entry {
    std::string name;
    int uses = 0;
  };
  std::map<Atom, Entry> atoms_;
  Atom next_ = 0xC000;
};

// Blocks of shareable global memory.
class GlobalMemory {
 public:
  // A new block of size bytes (zero-filled); 0 when none can be had.
  HGlobal Alloc(size_t size);
  // The block's bytes; nullptr for an unknown handle.
  std::string* Lock(HGlobal block);
  void Free(HGlobal block);
  size_t Count() const { return blocks_.size(); }

 private:
  std::map<HGlobal, std::string> blocks_;
  HGlobal next_ = 1;
};

// The window-message side of the environment that a DDE client needs.
class DdeWindows {
 public:
  virtual ~DdeWindows() = default;

  AtomTable& atoms() { return atoms_; }
  GlobalMemory& memory() { return memory_; }

  // Sends WM_DDE_INITIATE for the application and topic atoms to all
  // top-level windows. Each server that answers sends WM_DDE_ACK back at
  // once: handle() is called with it before this returns, its lparam holding
  // two atoms the server added (application low, topic high).
  virtual void BroadcastInitiate(HWnd client, Atom application, Atom topic,
                                 const std::function<void(const WindowMessage&)>& handle) = 0;
  // Posts WM_DDE_EXECUTE with a command block (its zero-terminated text) to
  // a server; false when the post is refused.
  virtual bool PostExecute(HWnd server, HWnd client, HGlobal commands) = 0;
  // Posts WM_DDE_TERMINATE to a window.
  virtual bool PostTerminate(HWnd to, HWnd from) = 0;
  virtual bool IsWindow(HWnd window) const = 0;
  // The messages posted to the client that have arrived (acknowledgements
  // of executes, terminates), oldest first. With wait_ms > 0 and none there
  // yet, waits up to that long for the first.
  virtual std::vector<WindowMessage> TakeMessages(int wait_ms) = 0;

 private:
  AtomTable atoms_;
  GlobalMemory memory_;
};

}  // namespace win

#include "setup/progman_link.h"

#include <cstring>

#include "setup/boxes.h"
#include "shell/pascal.h"
#include "win/paths/ascii.h"

namespace setup {

namespace {

// Case-blind byte order: negative, 0 or positive.
int CompareFolded(const std::string& a, const std::string& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // Bytes are compared unsigned, so characters above 127 sort after the letters. When one text
    // is the beginning of the other, the shorter comes first.
    unsigned char x = static_cast<unsigned char>(win::LowerAsciiChar(a[i]));
    unsigned char y = static_cast<unsigned char>(win::LowerAsciiChar(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

constexpr const char* kProgman = "PROGMAN";
constexpr const char* kUninstallSuffix = ",Uninstall";

}  // namespace

// The search is for capitals, which suits the script's lines because NormalizeLine has raised
// them.
std::string ItemWithSuffix(const std::string& item) {
  return shell::Pos("SETUP.EXE", item) > 0 ? item + kUninstallSuffix : item;
}

bool IconItemList::Add(const std::string& item) {
  // The length is measured with the suffix, though the item is stored without it: ",Uninstall"
  // takes 10 characters, leaving 117 for an item that holds SETUP.EXE.
  if (ItemWithSuffix(item).size() > kMaxItem) return false;
  auto it = items_.begin();
  while (it != items_.end() && CompareFolded(*it, item) <= 0) ++it;
  items_.insert(it, item);
  return true;
}

void ProgmanLink::InitiateProgmanLink() {
  pending_ = Pending::Initiate;
  if (services_.dde != nullptr) {
    win::AtomTable& atoms = services_.dde->atoms();
    win::Atom application = atoms.Add(kProgman);
    win::Atom topic = atoms.Add(kProgman);
    services_.dde->BroadcastInitiate(window_, application, topic,
                                     [this](const win::WindowMessage& m) { HandleMessage(m); });
    atoms.Delete(application);
    atoms.Delete(topic);
  }
  pending_ = Pending::None;
  if (partner_ == 0) {
    ShowBox(services_, "Cannot establish DDE link to Program Manager.", "Error",
            shell::Icon::Warning, shell::Buttons::Ok);
  }
}

void ProgmanLink::HandleMessage(const win::WindowMessage& msg) {
  if (services_.dde == nullptr) return;
  if (msg.message == win::WM_DDE_ACK) {
    switch (pending_) {
      case Pending::Initiate:
        if (partner_ == 0) {
          partner_ = msg.wparam;
        } else {
          services_.dde->PostTerminate(msg.wparam, window_);
        }
        services_.dde->atoms().Delete(win::LoWord(msg.lparam));
        services_.dde->atoms().Delete(win::HiWord(msg.lparam));
        break;
      case Pending::Execute:
        services_.dde->memory().Free(win::HiWord(msg.lparam));
        pending_ = Pending::None;
        items_.Clear();
        break;
      case Pending::None:
        break;
    }
  } else if (msg.message == win::WM_DDE_TERMINATE) {
    if (msg.wparam == partner_ && partner_ != 0) TerminateProgmanLink();
  }
}

void ProgmanLink::RunMessageLoop(int wait_ms) {
  if (services_.dde == nullptr) return;
  int wait = pending_ == Pending::Execute && partner_ != 0 ? wait_ms : 0;
  for (const win::WindowMessage& m : services_.dde->TakeMessages(wait)) HandleMessage(m);
}

void ProgmanLink::TerminateProgmanLink() {
  win::HWnd partner = partner_;
  partner_ = 0;
  if (services_.dde != nullptr && partner != 0 && services_.dde->IsWindow(partner)) {
    services_.dde->PostTerminate(partner, window_);
  }
}

bool ProgmanLink::Post(const std::string& commands, size_t block_size) {
  win::GlobalMemory& memory = services_.dde->memory();
  win::HGlobal block = memory.Alloc(block_size);
  if (block == 0) return false;
  std::string* bytes = memory.Lock(block);
  if (commands.size() + 1 > bytes->size()) {
    memory.Free(block);
    return false;
  }
  std::memcpy(bytes->data(), commands.data(), commands.size());
  if (!services_.dde->PostExecute(partner_, window_, block)) {
    memory.Free(block);
    return false;
  }
  pending_ = Pending::Execute;
  return true;
}

bool ProgmanLink::SendCreateGroup(const std::string& group) {
  if (group.empty() || partner_ == 0 || pending_ != Pending::None || services_.dde == nullptr) {
    return false;
  }
  size_t size = 2 * group.size() + 33;
  std::string commands = "[CreateGroup(" + group + ")][ShowGroup(" + group + ",1)]";
  for (const std::string& item : items_.Items()) {
    std::string text = ItemWithSuffix(item);
    size += item.size() + 11 + (text.size() - item.size());
    commands += "[AddItem(" + text + ")]";
  }
  return Post(commands, size);
}

bool ProgmanLink::SendReloadGroup(const std::string& group) {
  if (partner_ == 0 || pending_ != Pending::None || services_.dde == nullptr) return false;
  return Post("[ReloadGroup(" + group + ")]", group.size() + 16);
}

bool ProgmanLink::SendDeleteGroup(const std::string& group) {
  if (group.empty() || partner_ == 0 || pending_ != Pending::None || services_.dde == nullptr) {
    return false;
  }
  return Post("[DeleteGroup(" + group + ")]", group.size() + 16);
}

}  // namespace setup

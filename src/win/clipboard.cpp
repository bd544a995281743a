#include "win/clipboard.h"

#include "win/atomic_file.h"
#include "win/input_file.h"

namespace win {

namespace {
// Clipboard text larger than this is not read back.
constexpr int64_t kMaxClipboardBytes = 16ll << 20;
}  // namespace

void FileClipboard::SetText(const std::string& text) {
  // Whole or not at all, and never through a link put in its place.
  (void)WriteWholeFile(path_, text);
}

std::string FileClipboard::GetText() const {
  std::string text;
  (void)ReadWholeFile(path_, text, kMaxClipboardBytes);
  return text;
}

void StreamClipboard::SetText(const std::string& text) {
  text_ = text;
  if (out_ != nullptr) {
    std::fprintf(out_, "clipboard: %s\n", text.c_str());
    std::fflush(out_);
  }
}

}  // namespace win

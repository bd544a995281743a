#include "win/stores/clipboard.h"

#include "win/files/errors.h"
#include "win/files/input_file.h"
#include "win/files/named_output.h"

namespace win {

namespace {
// Clipboard text larger than this is not read back.
constexpr int64_t kMaxClipboardBytes = 16ll << 20;
}  // namespace

void FileClipboard::SetText(const std::string& text) {
  // A file whole or not at all, and never through a link put in its place.
  std::string problem;
  if (WriteNamedOutput(path_, text, &problem) == kNoError) return;
  ++failures_;
  if (failed_) failed_(problem);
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

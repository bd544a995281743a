#include "win/clipboard.h"

#include <fstream>
#include <iterator>

namespace win {

void FileClipboard::SetText(const std::string& text) {
  std::ofstream out(path_, std::ios::binary | std::ios::trunc);
  out << text;
}

std::string FileClipboard::GetText() const {
  std::ifstream in(path_, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void StreamClipboard::SetText(const std::string& text) {
  text_ = text;
  if (out_ != nullptr) {
    std::fprintf(out_, "clipboard: %s\n", text.c_str());
    std::fflush(out_);
  }
}

}  // namespace win

// The clipboard as text. Implementations: memory (tests), a file (the command
// line's --clipboard FILE), stdout (no desktop), and the desktop one (Qt).
#pragma once

#include <cstdio>
#include <string>

namespace win {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual void SetText(const std::string& text) = 0;
  virtual std::string GetText() const = 0;
  // Releases the clipboard if the program still holds it open.
  virtual void Close() {}
};

class MemoryClipboard : public Clipboard {
 public:
  void SetText(const std::string& text) override {
    text_ = text;
    ++writes_;
  }
  std::string GetText() const override { return text_; }
  int Writes() const { return writes_; }

 private:
  std::string text_;
  int writes_ = 0;
};

}  // namespace win

namespace win {

// Clipboard text kept in a host file (surfkeep-cli --clipboard FILE).
class FileClipboard : public Clipboard {
 public:
  explicit FileClipboard(std::string host_path) : path_(std::move(host_path)) {}
  void SetText(const std::string& text) override;
  std::string GetText() const override;

 private:
  std::string path_;
};

// No desktop: the text is printed on a stream as "clipboard: TEXT".
class StreamClipboard : public Clipboard {
 public:
  explicit StreamClipboard(std::FILE* out) : out_(out) {}
  void SetText(const std::string& text) override;
  std::string GetText() const override { return text_; }

 private:
  std::FILE* out_;
  std::string text_;
};

}  // namespace win

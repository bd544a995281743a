// The clipboard as text. Implementations: memory (tests), a file (the command
// line's --clipboard FILE), stdout (no desktop), and the desktop one (Qt).
#pragma once

#include <cstdio>
#include <functional>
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

// Clipboard text kept in a host file the user names (surfkeep-cli
// --clipboard FILE), written as a NamedOutput: a regular file whole, a
// device or a FIFO with a reader as it is.
class FileClipboard : public Clipboard {
 public:
  // failed, when given, is told each time the text cannot be written, with
  // "PATH cannot be written: REASON".
  explicit FileClipboard(std::string host_path,
                         std::function<void(const std::string&)> failed = nullptr)
      : path_(std::move(host_path)), failed_(std::move(failed)) {}
  void SetText(const std::string& text) override;
  std::string GetText() const override;
  // How many texts could not be written.
  int Failures() const { return failures_; }

 private:
  std::string path_;
  std::function<void(const std::string&)> failed_;
  int failures_ = 0;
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

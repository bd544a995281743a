// The trace: lines end in CR LF, and a closed or broken output never stops
// the program.
#include "shell/trace.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "win/programs/signals.h"

namespace {

std::string ReadAll(std::FILE* f) {
  std::rewind(f);
  std::string out;
  int c;
  while ((c = std::fgetc(f)) != EOF) out += static_cast<char>(c);
  return out;
}

TEST(TraceTest, WritesTextAndCrLfLines) {
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  shell::Trace t(f);
  t.Write("C");
  t.Write("c");
  t.Line("");
  t.Line("Found 3 entries");
  EXPECT_EQ(ReadAll(f), "Cc\r\nFound 3 entries\r\n");
  std::fclose(f);
}

TEST(TraceTest, ClosedPipeDoesNotStopTheProgram) {
  win::SetProgramSignals();  // as each program's main does
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ::close(fds[0]);  // nobody reads
  std::FILE* f = ::fdopen(fds[1], "w");
  ASSERT_NE(f, nullptr);
  shell::Trace t(f);
  for (int i = 0; i < 100; ++i) t.Line(std::string(1000, 'x'));  // SIGPIPE would end the test
  t.Write("still here");
  std::fclose(f);
  SUCCEED();
}

TEST(TraceTest, ClosedDescriptorAndNoOutputAreIgnored) {
  int fd = ::open("/dev/null", O_WRONLY);
  ASSERT_GE(fd, 0);
  std::FILE* f = ::fdopen(fd, "w");
  ASSERT_NE(f, nullptr);
  ::close(fd);  // the stream's descriptor is gone
  shell::Trace t(f);
  t.Line("lost");
  t.Line("lost again");
  EXPECT_EQ(std::ferror(f), 0);  // the error is cleared, later writes are tried again
  std::fclose(f);
  shell::Trace none(nullptr);
  none.Line("nowhere");
}

}  // namespace

// Host limits for the life of an object, to make writes and opens fail the
// way a full disk or an exhausted process does. Child processes started
// meanwhile inherit them.
#pragma once

#include <signal.h>
#include <sys/resource.h>

namespace testing_support {

class ScopedLimit {
 public:
  // RLIMIT_FSIZE: a write past soft bytes fails with EFBIG, as on a full disk
  // (the signal it would raise is ignored meanwhile). RLIMIT_NOFILE: no
  // descriptor at or above soft can be opened.
  ScopedLimit(int resource, rlim_t soft) : resource_(resource) {
    ::getrlimit(resource_, &old_);
    if (resource_ == RLIMIT_FSIZE) old_signal_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit now = old_;
    now.rlim_cur = soft;
    ::setrlimit(resource_, &now);
  }
  ~ScopedLimit() {
    ::setrlimit(resource_, &old_);
    if (resource_ == RLIMIT_FSIZE) ::signal(SIGXFSZ, old_signal_);
  }
  ScopedLimit(const ScopedLimit&) = delete;
  ScopedLimit& operator=(const ScopedLimit&) = delete;

 private:
  int resource_;
  rlimit old_{};
  sighandler_t old_signal_ = SIG_DFL;
};

}  // namespace testing_support

/*
 * Provides a lock holder in a forked process and a pump that counts waits without sleeping. Start
 * returns once the child has reported over one pipe; Release wakes it over the other and waits for
 * its end.
 */
#include "msgbase/core/locktesting.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "msgbase/core/hooks.h"

ForeignLock::ForeignLock(const std::string& path, int64_t offset, int64_t length) {
  Start({Range{path, offset, length}});
}

ForeignLock::ForeignLock(const std::vector<Range>& ranges) { Start(ranges); }

void ForeignLock::Start(const std::vector<Range>& ranges) {
  if (::pipe(ready_) != 0 || ::pipe(release_) != 0) return;
  pid_ = ::fork();
  if (pid_ < 0) return;
  if (pid_ == 0) {
    char status = 'y';
    for (const Range& r : ranges) {
      int fd = ::open(r.Path.c_str(), O_RDWR);
      struct flock fl {};
      fl.l_type = F_WRLCK;
      fl.l_whence = SEEK_SET;
      fl.l_start = r.Offset;
      fl.l_len = r.Length;
      // One failed range spoils the whole status. The descriptors stay open because closing one
      // would drop the child's locks on that file.
      if (fd < 0 || ::fcntl(fd, F_SETLK, &fl) != 0) status = 'n';
    }
    if (::write(ready_[1], &status, 1) != 1) ::_exit(2);
    char c;
    if (::read(release_[0], &c, 1) != 1) ::_exit(3);
    ::_exit(0);
  }
  char status = 0;
  held_ = ::read(ready_[0], &status, 1) == 1 && status == 'y';
}

void ForeignLock::Release() {
  if (pid_ > 0) {
    char c = 'x';
    if (::write(release_[1], &c, 1) != 1) ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  // Clearing the state lets the destructor call Release again after an explicit one.
  pid_ = -1;
  held_ = false;
  for (int* fd : {&ready_[0], &ready_[1], &release_[0], &release_[1]}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
}

ForeignLock::~ForeignLock() { Release(); }

CountingPump::CountingPump() {
  // The hook keeps a pointer to this object, which must therefore stay in place until its
  // destructor removes the hook.
  SetEventPump([this](int ms) {
    ++calls;
    total_ms += ms;
  });
}

CountingPump::~CountingPump() { SetEventPump(nullptr); }

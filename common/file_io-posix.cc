#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "common/file_io.h"

namespace {

long write_some(int fd, const char* data, std::size_t size) { return ::write(fd, data, size); }
long read_some(int fd, char* data, std::size_t size) { return ::read(fd, data, size); }
int close_fd(int fd) { return ::close(fd); }
int truncate_fd(int fd, std::uint64_t size) { return ::ftruncate(fd, static_cast<off_t>(size)); }

FileIdentity identity_of(const struct stat& info) {
  return FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

// The pipe size asked for when standard output is a pipe: room for several
// of the output stream's blocks at once.
constexpr int kPipeSize = 1 << 20;

}  // namespace

const SystemCalls kPlatformCalls{write_some, read_some, close_fd, truncate_fd};

bool FileSource::open(const char* path) {
  int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  identity_ = identity_of(info);
  return true;
}

bool FileSink::open_held(const char* path, std::span<const FileIdentity> keep) {
  int fd = ::open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  // Another run writing the same log waits here until that run has closed it.
  // A file system that refuses locks leaves the run to go on without one.
  while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || is_one_of(identity_of(info), keep)) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  failed_ = false;
  written_ = 0;
  // Only a regular file has an old run's entries to cut off; a device such
  // as /dev/null is written as it is.
  old_size_ = S_ISREG(info.st_mode) ? static_cast<std::uint64_t>(info.st_size) : 0;
  return true;
}

int prepare_standard_streams() {
  // One look at all three: a closed descriptor reports POLLNVAL.
  pollfd standard[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  bool output_closed = false;
  if (::poll(standard, 3, 0) > 0) {
    for (const pollfd& fd : standard) {
      if ((fd.revents & POLLNVAL) == 0) continue;
      if (fd.fd == 1) output_closed = true;
      // open returns the lowest free descriptor, which is this one.
      ::open("/dev/null", O_RDWR);
    }
  }
  std::signal(SIGPIPE, SIG_IGN);
  if (output_closed) return -1;
#ifdef F_SETPIPE_SZ
  // Refused for anything but a pipe, and where the system's limit is lower.
  ::fcntl(1, F_SETPIPE_SZ, kPipeSize);
#endif
  return 1;
}

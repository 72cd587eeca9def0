#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>

#include "common/file_io.h"

namespace {

long write_some(int fd, const char* data, std::size_t size) { return ::write(fd, data, size); }
long read_some(int fd, char* data, std::size_t size) { return ::read(fd, data, size); }
int close_fd(int fd) { return ::close(fd); }
int wait_writable(int fd) {
  pollfd output{fd, POLLOUT, 0};
  for (;;) {
    if (::poll(&output, 1, -1) > 0) return (output.revents & POLLNVAL) != 0 ? -1 : 0;
    if (errno != EINTR) return -1;
  }
}

// The pipe size asked for when standard output is a pipe: room for several
// of the output stream's blocks at once.  Its unread bytes are counted
// (FIONREAD) when the reader goes, so a list printer's resume point holds
// however large it is.
constexpr int kPipeSize = 1 << 20;

long long unread_count(int fd, bool lost) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return -1;
  if (S_ISFIFO(info.st_mode)) {
    // A pipe keeps its unread bytes after its reader has gone.
#ifdef FIONREAD
    int count = 0;
    if (::ioctl(fd, FIONREAD, &count) == 0) return count;
#endif
    return -1;
  }
  if (!S_ISSOCK(info.st_mode)) return 0;
  // A local socket drops what its reader left when the reader goes; a
  // network socket still counts what its peer did not acknowledge.
  sockaddr_storage address{};
  socklen_t size = sizeof address;
  if (lost && (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0 || address.ss_family == AF_UNIX)) {
    return -1;
  }
#if defined(SIOCOUTQ)
  int count = 0;
  if (::ioctl(fd, SIOCOUTQ, &count) == 0) return count;
#elif defined(__linux__) && defined(TIOCOUTQ)
  // Linux's SIOCOUTQ, which only its kernel headers name.
  int count = 0;
  if (::ioctl(fd, TIOCOUTQ, &count) == 0) return count;
#endif
  return -1;
}

long long capacity_of(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return kPipeSize;
  if (S_ISFIFO(info.st_mode)) {
#ifdef F_GETPIPE_SZ
    int size = ::fcntl(fd, F_GETPIPE_SZ);
    if (size > 0) return size;
#endif
    return kPipeSize;
  }
  if (!S_ISSOCK(info.st_mode)) return 0;
  // What a socket has sent and its reader not taken is charged to its send
  // buffer until it is.
  int size = 0;
  socklen_t length = sizeof size;
  if (::getsockopt(fd, SOL_SOCKET, SO_SNDBUF, &size, &length) != 0 || size <= 0) return kPipeSize;
  return size;
}

// A pipe whose reader has gone reports POLLERR, a socket whose peer has
// gone POLLHUP or POLLERR; they are reported without being asked for.
int wait_reader(int fd, int microseconds) {
  pollfd output{fd, 0, 0};
  if (::poll(&output, 1, 0) > 0 && (output.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) return -1;
  timespec pause{0, 1000L * microseconds};
  ::nanosleep(&pause, nullptr);
  return 0;
}

FileIdentity identity_of(const struct stat& info) {
  return FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

// Empties the regular file held open as fd, found at path.  Some file
// systems (ext4) write a file out to disk when it is closed after it was
// emptied and written again, which would cost a run more than all the rest
// of its work; they do so only when the descriptor that emptied it is the
// last to close after the writes.  So the file is emptied through a second
// descriptor of its own, closed at once, before anything is written.
void empty_file(int fd, const char* path, const FileIdentity& identity) {
  int other = ::open(path, O_WRONLY | O_CLOEXEC | O_NONBLOCK);
  struct stat info {};
  if (other >= 0 && ::fstat(other, &info) == 0 && identity_of(info) == identity && ::ftruncate(other, 0) == 0) {
    ::close(other);
    return;
  }
  if (other >= 0) ::close(other);
  // The name no longer leads to the file held: it is emptied as it is.
  while (::ftruncate(fd, 0) != 0 && errno == EINTR) {
  }
}

// Waits for the lock of the log held as fd, and says so on notice once a
// second has gone by.
void hold(int fd, const char* path, TextOutput* notice) {
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return;
  if (errno == EWOULDBLOCK) {
    for (int tries = 0; tries < 100; ++tries) {
      ::poll(nullptr, 0, 10);
      if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return;
      if (errno != EWOULDBLOCK && errno != EINTR) return;
    }
    say_log_is_held(notice, path);
  } else if (errno != EINTR) {
    return;
  }
  while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
}

}  // namespace

const SystemCalls kPlatformCalls{write_some, read_some, close_fd, wait_writable, unread_count, capacity_of,
                                 wait_reader};

bool FileSource::open(const char* path) {
  int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    ::close(fd);
    errno = EISDIR;
    return false;
  }
  fd_ = fd;
  identity_ = identity_of(info);
  start_ = 0;
  return true;
}

void FileSource::open_standard_input() {
  fd_ = 0;
  struct stat info {};
  // Only a file on disk is one the log or standard output could be.
  identity_ = ::fstat(0, &info) == 0 && S_ISREG(info.st_mode) ? identity_of(info)
                                                                : FileIdentity{~std::uint64_t{0}, ~std::uint64_t{0}};
  start_ = S_ISREG(info.st_mode) ? static_cast<long long>(::lseek(0, 0, SEEK_CUR)) : -1;
}

bool FileSource::rewind() { return fd_ >= 0 && start_ >= 0 && ::lseek(fd_, static_cast<off_t>(start_), SEEK_SET) >= 0; }

bool FileSink::open_held(const char* path, std::span<const FileIdentity> keep, TextOutput* notice) {
  // Not blocking, so that a FIFO with no reader fails at once instead of
  // waiting for one; a FIFO with a reader, and a socket, are refused below.
  int fd = ::open(path, O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) return false;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode) ||
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return false;
  }
  // Another run writing the same log waits here until that run has closed it.
  // A file system that refuses locks leaves the run to go on without one.
  hold(fd, path, notice);
  if (::fstat(fd, &info) != 0 || is_one_of(identity_of(info), keep)) {
    ::close(fd);
    return false;
  }
  // Only a regular file holds an earlier run's log; a device such as
  // /dev/null is written as it is.
  if (S_ISREG(info.st_mode) && info.st_size > 0) empty_file(fd, path, identity_of(info));
  fd_ = fd;
  failed_ = false;
  closed_ = false;
  return true;
}

bool standard_output_file(FileIdentity& identity) {
  struct stat info {};
  if (::fstat(1, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  identity = identity_of(info);
  return true;
}

int prepare_standard_streams() {
  // One look at all three: a closed descriptor reports POLLNVAL.  Where the
  // three cannot be looked at in one call (poll fails under a descriptor
  // limit below 3), each is looked at on its own.
  pollfd standard[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  bool seen = ::poll(standard, 3, 0) >= 0;
  bool output_closed = false;
  for (const pollfd& fd : standard) {
    bool closed = seen ? (fd.revents & POLLNVAL) != 0 : ::fcntl(fd.fd, F_GETFD) < 0 && errno == EBADF;
    if (!closed) continue;
    if (fd.fd == 1) output_closed = true;
    // open returns the lowest free descriptor, which is this one.
    ::open("/dev/null", O_RDWR);
  }
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  if (output_closed) return -1;
#ifdef F_SETPIPE_SZ
  // Refused for anything but a pipe, and where the system's limit is lower.
  ::fcntl(1, F_SETPIPE_SZ, kPipeSize);
#endif
  return 1;
}

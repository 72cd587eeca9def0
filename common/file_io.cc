#include "common/file_io.h"

#include <cerrno>
#include <climits>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifdef _WIN32

// The C runtime would expand wildcards in the arguments before main sees
// them; a label file is opened under the name as typed.
extern "C" {
int _dowildcard = 0;
}

namespace {

// Descriptors are opened in binary mode: the runtime's text mode would keep
// lone carriage returns on input and double ours on output, and the text
// streams above do that work the same way on every platform.
int write_some(int fd, const char* data, std::size_t size) {
  unsigned chunk = size > INT_MAX ? INT_MAX : static_cast<unsigned>(size);
  return ::_write(fd, data, chunk);
}
int read_some(int fd, char* data, std::size_t size) {
  unsigned chunk = size > INT_MAX ? INT_MAX : static_cast<unsigned>(size);
  return ::_read(fd, data, chunk);
}
int close_fd(int fd) { return ::_close(fd); }

}  // namespace

int standard_output_fd() {
  ::_setmode(1, _O_BINARY);
  return 1;
}

int open_for_reading(const char* path) {
  int fd = ::_open(path, _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  if (fd < 0) return -1;
  struct _stat64 info {};
  if (::_fstat64(fd, &info) != 0 || (info.st_mode & _S_IFMT) == _S_IFDIR) {
    ::_close(fd);
    return -1;
  }
  return fd;
}

int create_for_writing(const char* path) {
  return ::_open(path, _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT,
                 _S_IREAD | _S_IWRITE);
}

bool names_open_file(const char* path, int fd) {
  HANDLE named = ::CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (named == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION a{};
  BY_HANDLE_FILE_INFORMATION b{};
  auto open = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  bool same = ::GetFileInformationByHandle(named, &a) != 0 && open != INVALID_HANDLE_VALUE &&
              ::GetFileInformationByHandle(open, &b) != 0 &&
              a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
              a.nFileIndexLow == b.nFileIndexLow;
  ::CloseHandle(named);
  return same;
}

#else

namespace {

ssize_t write_some(int fd, const char* data, std::size_t size) { return ::write(fd, data, size); }
ssize_t read_some(int fd, char* data, std::size_t size) { return ::read(fd, data, size); }
int close_fd(int fd) { return ::close(fd); }

}  // namespace

int standard_output_fd() { return STDOUT_FILENO; }

int open_for_reading(const char* path) {
  int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

int create_for_writing(const char* path) {
  return ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
}

bool names_open_file(const char* path, int fd) {
  struct stat named {};
  struct stat open {};
  if (::stat(path, &named) != 0 || ::fstat(fd, &open) != 0) return false;
  return named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

#endif

bool FileSink::write(const char* data, std::size_t size) {
  while (size > 0) {
    auto done = write_some(fd_, data, size);
    if (done < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (done == 0) return false;
    data += done;
    size -= static_cast<std::size_t>(done);
  }
  return true;
}

bool FileSink::close() {
  int fd = fd_;
  fd_ = -1;
  return fd >= 0 && close_fd(fd) == 0;
}

long FileSource::read(char* data, std::size_t size) {
  for (;;) {
    auto got = read_some(fd_, data, size);
    if (got >= 0) return static_cast<long>(got);
    if (errno != EINTR) return -1;
  }
}

void FileSource::close() {
  if (fd_ >= 0) close_fd(fd_);
  fd_ = -1;
}

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <climits>

#include "common/file_io.h"

// The C runtime would expand wildcards in the arguments before main sees
// them; a label file is opened under the name as typed.
extern "C" {
int _dowildcard = 0;
}

namespace {

// Descriptors are opened in binary mode: the runtime's text mode would keep
// lone carriage returns on input and double ours on output, and the text
// streams above do that work the same way on every platform.
long write_some(int fd, const char* data, std::size_t size) {
  unsigned chunk = size > INT_MAX ? INT_MAX : static_cast<unsigned>(size);
  return ::_write(fd, data, chunk);
}
long read_some(int fd, char* data, std::size_t size) {
  unsigned chunk = size > INT_MAX ? INT_MAX : static_cast<unsigned>(size);
  return ::_read(fd, data, chunk);
}
int close_fd(int fd) { return ::_close(fd); }
// Windows descriptors block until a write is taken; there is nothing to wait
// for.
int wait_writable(int /*fd*/) { return -1; }

// A pipe's writing end cannot see what is unread in it: all it holds is
// taken as unread.  A file or a device holds nothing back.
long long unread_count(int fd, bool /*lost*/) {
  auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  return handle != INVALID_HANDLE_VALUE && ::GetFileType(handle) == FILE_TYPE_PIPE ? -1 : 0;
}
// A pipe holds what its two buffers hold; one whose buffers cannot be told
// is taken to hold 1 MiB, as much as a pipe is made to hold.
long long capacity_of(int fd) {
  auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  if (handle == INVALID_HANDLE_VALUE || ::GetFileType(handle) != FILE_TYPE_PIPE) return 0;
  DWORD out_size = 0;
  DWORD in_size = 0;
  if (::GetNamedPipeInfo(handle, nullptr, &out_size, &in_size, nullptr) == 0 || out_size + in_size == 0) {
    return 1LL << 20;
  }
  return static_cast<long long>(out_size) + in_size;
}
// The reader cannot be watched; unread_count never lets a wait begin.
int wait_reader(int /*fd*/, int /*microseconds*/) { return 0; }

bool identity_of(int fd, FileIdentity& identity) {
  auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  BY_HANDLE_FILE_INFORMATION info{};
  if (handle == INVALID_HANDLE_VALUE || ::GetFileInformationByHandle(handle, &info) == 0) return false;
  identity.device = info.dwVolumeSerialNumber;
  identity.index = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
  return true;
}

}  // namespace

const SystemCalls kPlatformCalls{write_some, read_some, close_fd, wait_writable, unread_count, capacity_of,
                                 wait_reader};

bool FileSource::open(const char* path) {
  int fd = ::_open(path, _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  if (fd < 0) return false;
  struct _stat64 info {};
  if (::_fstat64(fd, &info) != 0 || (info.st_mode & _S_IFMT) == _S_IFDIR) {
    ::_close(fd);
    errno = EISDIR;
    return false;
  }
  fd_ = fd;
  // A file whose identity cannot be read (a device) cannot be the log.
  if (!identity_of(fd, identity_)) identity_ = FileIdentity{~std::uint64_t{0}, ~std::uint64_t{0}};
  start_ = 0;
  return true;
}

void FileSource::open_standard_input() {
  fd_ = 0;
  ::_setmode(0, _O_BINARY);
  auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(0));
  // Only a file on disk can be sought in, or be the log.
  bool on_disk = handle != INVALID_HANDLE_VALUE && ::GetFileType(handle) == FILE_TYPE_DISK;
  if (!on_disk || !identity_of(0, identity_)) identity_ = FileIdentity{~std::uint64_t{0}, ~std::uint64_t{0}};
  start_ = on_disk ? ::_lseeki64(0, 0, SEEK_CUR) : -1;
}

bool FileSource::rewind() { return fd_ >= 0 && start_ >= 0 && ::_lseeki64(fd_, start_, SEEK_SET) >= 0; }

bool FileSink::open_held(const char* path, std::span<const FileIdentity> keep, TextOutput* notice) {
  int fd = ::_open(path, _O_WRONLY | _O_CREAT | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
  if (fd < 0) return false;
  // Another run writing the same log waits here until that run has closed
  // it, and says so once it has waited a second.  A file system that
  // refuses locks leaves the run to go on without one.
  auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  OVERLAPPED whole_file{};
  bool held = ::LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD,
                           &whole_file) != 0;
  for (int tries = 0; !held && ::GetLastError() == ERROR_LOCK_VIOLATION && tries < 100; ++tries) {
    ::Sleep(10);
    held = ::LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD,
                        &whole_file) != 0;
  }
  if (!held && ::GetLastError() == ERROR_LOCK_VIOLATION) {
    say_log_is_held(notice, path);
    ::LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole_file);
  }
  FileIdentity identity;
  if (identity_of(fd, identity) && is_one_of(identity, keep)) {
    ::_close(fd);
    return false;
  }
  // Only a file on disk holds an earlier run's log, emptied once the file is
  // held; a device such as NUL is written as it is.
  if (::GetFileType(handle) == FILE_TYPE_DISK) ::_chsize_s(fd, 0);
  fd_ = fd;
  failed_ = false;
  closed_ = false;
  return true;
}

bool standard_output_file(FileIdentity& identity) {
  auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(1));
  return handle != INVALID_HANDLE_VALUE && ::GetFileType(handle) == FILE_TYPE_DISK && identity_of(1, identity);
}

int prepare_standard_streams() {
  // The runtime keeps descriptors 0 to 2 for the standard handles whether or
  // not they are open, so no file can take their numbers; a missing standard
  // output is a lost one.
  // Standard error carries the list printers' messages, CR LF written by
  // the text stream as on standard output: binary too.
  ::_setmode(2, _O_BINARY);
  auto handle = ::_get_osfhandle(1);
  if (handle == -1 || handle == -2) return -1;
  ::_setmode(1, _O_BINARY);
  return 1;
}

// Files and standard output as byte sinks and sources.  The platform's own
// part (file_io-posix.cc or file_io-win32.cc) opens files and prepares the
// standard streams; file_io.cc carries reads and writes through to the end
// over a small table of system calls, which tests replace.
#ifndef STIK_COMMON_FILE_IO_H
#define STIK_COMMON_FILE_IO_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "common/byte_stream.h"
#include "common/text_output.h"

// The system calls under the file streams.  Each returns what the C library
// call of its name returns, with errno set on failure; wait_writable waits
// until a descriptor that refused a write for now (EAGAIN) can take more,
// and returns 0, or -1 when it cannot wait.
//
// The last three tell how far the reader on the far side of an output has
// got.  unread gives the bytes written to fd that its reader has not taken
// (a pipe's unread bytes, what a socket has not yet seen acknowledged; 0 for
// a file or a device), or -1 when that cannot be known; lost says that the
// reader has gone, after which some kinds of descriptor forget it, and give
// -1.  capacity gives the most that fd can hold unread, for when unread
// cannot be known.  wait_reader waits for the reader to take more, for at
// most the microseconds given, and returns 0, or -1 when the reader has
// gone.
struct SystemCalls {
  long (*write)(int fd, const char* data, std::size_t size);
  long (*read)(int fd, char* data, std::size_t size);
  int (*close)(int fd);
  int (*wait_writable)(int fd);
  long long (*unread)(int fd, bool lost);
  long long (*capacity)(int fd);
  int (*wait_reader)(int fd, int microseconds);
};

// The platform's own system calls.
extern const SystemCalls kPlatformCalls;

// What tells one file from another, whatever names lead to it.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t index = 0;
  bool operator==(const FileIdentity&) const = default;
};

inline bool is_one_of(const FileIdentity& identity, std::span<const FileIdentity> files) {
  return std::ranges::find(files, identity) != files.end();
}

// A file read in binary; interrupted reads are retried.
class FileSource final : public ByteSource {
 public:
  constexpr FileSource() = default;
  constexpr explicit FileSource(int fd, const SystemCalls& calls = kPlatformCalls)
      : fd_(fd), calls_(&calls) {}
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  // Opens an existing file for reading.  Fails if it cannot be opened or is
  // a directory, which has no text to read, with errno saying why.
  bool open(const char* path);
  // Reads standard input, in binary, from where it stands.
  void open_standard_input();
  long read(char* data, std::size_t size) override;
  // Seeks back to where the file stood when it was opened: a file on disk
  // can, a pipe or a terminal cannot.
  bool rewind() override;
  void close();
  // The open file's identity, known once open has succeeded.
  const FileIdentity& identity() const { return identity_; }

 private:
  int fd_ = -1;
  const SystemCalls* calls_ = &kPlatformCalls;
  FileIdentity identity_;
  long long start_ = -1;  // where a rewind goes back to, or -1 where none can
};

// A file written in binary, with short writes carried on, interrupted writes
// retried, and a descriptor that is not blocking (as some parents leave
// standard output) waited for until it takes more.  Once a write has failed
// nothing more is tried, so that a lost output costs nothing for the rest of
// the run.  What its reader has taken of it is told as far as the kind of
// file allows (see SystemCalls).
class FileSink final : public ByteSink {
 public:
  constexpr FileSink() = default;
  constexpr explicit FileSink(int fd, const SystemCalls& calls = kPlatformCalls) : fd_(fd), calls_(&calls) {}
  FileSink(const FileSink&) = delete;
  FileSink& operator=(const FileSink&) = delete;

  // Opens path as a run log that no other run writes meanwhile: the file is
  // created if need be, held against other runs (waiting while another run
  // holds it; a file system that cannot hold files goes on without), and
  // only then emptied, so that whoever reads it sees the whole log of one
  // run, or the start of this one's, never the two mixed.  Fails at once if
  // the file cannot be opened, is a FIFO or a socket (which a log is not and
  // which would leave the run waiting for a reader), or is one of the files
  // keep, which writing it would lose.  A device such as /dev/null is
  // written as it is.  A run that has waited a second for another run's
  // hold says so once on notice, unless that is nullptr.
  bool open_held(const char* path, std::span<const FileIdentity> keep, TextOutput* notice);
  std::size_t write(const char* data, std::size_t size) override;
  // Closes the file once; a second close reports what the first did.
  bool close() override;
  // Where the unread bytes cannot be known, all the file can hold is taken
  // as unread.
  std::uint64_t unread() override { return unread_of(false); }
  std::uint64_t unread_when_lost() override { return unread_of(true); }
  // A wait that finds the reader gone makes the output a lost one.
  ReaderWait wait_for_reader(std::uint64_t at_most) override;
  // Takes the output as lost from the start, as for a standard output that
  // was closed when the program began: nothing is written, and the close
  // reports the loss.
  void abandon() { failed_ = true; }

 private:
  std::uint64_t unread_of(bool lost);

  int fd_ = -1;
  const SystemCalls* calls_ = &kPlatformCalls;
  bool failed_ = false;
  bool closed_ = false;
  bool close_result_ = false;
};

// The name that stands for standard input where a program reads it in place
// of a file.
inline bool names_standard_input(const char* name) { return name[0] == '-' && name[1] == '\0'; }

// The files a run opens by name: the files it reads and the run log it
// writes.  Behind this interface so that tests can give memory instead.
class Files {
 public:
  // Opens the file name for reading; nullptr when it cannot be, and
  // open_failure() then says why.
  virtual ByteSource* open_input(const char* name) = 0;
  // Standard input, read as one of the files open for reading.
  virtual ByteSource* open_standard_input() = 0;
  // Why the last open_input that failed did: the system's words for it
  // ("No such file or directory").
  virtual const char* open_failure() const = 0;
  // Takes the run log name for writing, held against other runs (see
  // FileSink::open_held, which says on notice that it waits); nullptr when it
  // cannot be, or when it is one of the files open for reading, which writing
  // it would lose.
  virtual ByteSink* open_log(const char* name, TextOutput* notice) = 0;
  // Closes the files open for reading.
  virtual void close_inputs() = 0;
  // Whether standard output writes one of the files open for reading.
  virtual bool output_is_input() = 0;

 protected:
  constexpr Files() = default;
  ~Files() = default;
};

// The files on disk.  A run reads at most kMaxInputs files.  The log may be
// none of them, nor the file that standard output is.
class DiskFiles final : public Files {
 public:
  static constexpr int kMaxInputs = 2;

  constexpr DiskFiles() = default;
  DiskFiles(const DiskFiles&) = delete;
  DiskFiles& operator=(const DiskFiles&) = delete;

  ByteSource* open_input(const char* name) override;
  ByteSource* open_standard_input() override;
  const char* open_failure() const override;
  ByteSink* open_log(const char* name, TextOutput* notice) override;
  void close_inputs() override;
  bool output_is_input() override;

 private:
  FileSource inputs_[kMaxInputs];
  FileIdentity identities_[kMaxInputs];
  int open_ = 0;
  int open_error_ = 0;  // errno of the open that failed last
  FileSink log_;
};

// Says on notice, unless it is nullptr, that the run waits for the log
// path, which another run holds.
void say_log_is_held(TextOutput* notice, const char* path);

// Makes the standard streams safe to use and returns the descriptor that
// standard output is written to, or -1 when it was closed at start.  A
// standard descriptor that is closed is taken up (by the null device) so that
// no file the program opens gets its number; broken pipes and a file grown to
// the size limit come back as failed writes instead of a signal; standard
// output is switched to binary where the platform has a text mode, and a
// pipe on it is grown where the platform allows, so that large blocks pass in
// one go.
int prepare_standard_streams();

// The identity of the file that standard output writes, when it is a file
// on disk (not a pipe, a terminal or a device); false otherwise.
bool standard_output_file(FileIdentity& identity);

#endif

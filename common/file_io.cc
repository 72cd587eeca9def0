#include <cerrno>
#include <cstring>

#include "common/file_io.h"

std::size_t FileSink::write(const char* data, std::size_t size) {
  if (failed_ || fd_ < 0) {
    failed_ = true;
    return 0;
  }
  std::size_t written = 0;
  while (written < size) {
    long done = calls_->write(fd_, data + written, size - written);
    if (done < 0 && errno == EINTR) continue;
    if (done < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && calls_->wait_writable(fd_) == 0) continue;
    // A write that takes nothing would take nothing again: the output is lost
    // as surely as by an error.
    if (done <= 0) {
      failed_ = true;
      break;
    }
    written += static_cast<std::size_t>(done);
  }
  return written;
}

bool FileSink::close() {
  // Standard output is closed before the log, so that the log can say
  // whether it was lost, and once more as the program ends.
  if (closed_) return close_result_ && !failed_;
  int fd = fd_;
  fd_ = -1;
  if (fd < 0) return false;
  closed_ = true;
  close_result_ = calls_->close(fd) == 0;
  return close_result_ && !failed_;
}

std::uint64_t FileSink::unread_of(bool lost) {
  if (fd_ < 0) return 0;
  long long count = calls_->unread(fd_, lost);
  if (count < 0) count = calls_->capacity(fd_);
  return count > 0 ? static_cast<std::uint64_t>(count) : 0;
}

ReaderWait FileSink::wait_for_reader(std::uint64_t at_most) {
  // Nothing tells when a reader takes bytes: the sink looks again after a
  // wait that starts short, so that a reader on another processor is seen
  // as soon as it has read, and grows to a millisecond for one that is slow.
  int wait = 20;
  for (;;) {
    if (failed_) return ReaderWait::Gone;
    if (fd_ < 0) return ReaderWait::Unknown;
    long long count = calls_->unread(fd_, false);
    if (count < 0) return ReaderWait::Unknown;
    if (static_cast<std::uint64_t>(count) <= at_most) return ReaderWait::Taken;
    if (calls_->wait_reader(fd_, wait) != 0) failed_ = true;
    wait = wait < 1000 ? wait * 2 : 1000;
  }
}

void say_log_is_held(TextOutput* notice, const char* path) {
  if (notice == nullptr) return;
  notice->put(" Waiting for ");
  notice->put(path);
  notice->put(", held by another run\n");
  notice->flush();
}

long FileSource::read(char* data, std::size_t size) {
  if (fd_ < 0) return -1;
  for (;;) {
    long got = calls_->read(fd_, data, size);
    if (got >= 0) return got;
    if (errno != EINTR) return -1;
  }
}

void FileSource::close() {
  if (fd_ >= 0) calls_->close(fd_);
  fd_ = -1;
}

ByteSource* DiskFiles::open_input(const char* name) {
  if (open_ == kMaxInputs) {
    open_error_ = EMFILE;
    return nullptr;
  }
  if (!inputs_[open_].open(name)) {
    open_error_ = errno;
    return nullptr;
  }
  identities_[open_] = inputs_[open_].identity();
  return &inputs_[open_++];
}

ByteSource* DiskFiles::open_standard_input() {
  if (open_ == kMaxInputs) {
    open_error_ = EMFILE;
    return nullptr;
  }
  inputs_[open_].open_standard_input();
  identities_[open_] = inputs_[open_].identity();
  return &inputs_[open_++];
}

const char* DiskFiles::open_failure() const { return std::strerror(open_error_); }

ByteSink* DiskFiles::open_log(const char* name, TextOutput* notice) {
  // Writing the log would lose a file the run reads that is the log itself,
  // under its own name or another link to it, and would put it into the
  // labels when standard output is the log.
  FileIdentity keep[kMaxInputs + 1];
  std::size_t kept = 0;
  for (int i = 0; i < open_; ++i) keep[kept++] = identities_[i];
  if (standard_output_file(keep[kept])) ++kept;
  if (!log_.open_held(name, std::span<const FileIdentity>(keep, kept), notice)) return nullptr;
  return &log_;
}

void DiskFiles::close_inputs() {
  for (int i = 0; i < open_; ++i) inputs_[i].close();
}

bool DiskFiles::output_is_input() {
  FileIdentity output;
  return standard_output_file(output) &&
         is_one_of(output, std::span<const FileIdentity>(identities_, static_cast<std::size_t>(open_)));
}

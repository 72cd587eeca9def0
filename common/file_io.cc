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
  int fd = fd_;
  fd_ = -1;
  if (fd < 0) return false;
  return calls_->close(fd) == 0 && !failed_;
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

ByteSink* DiskFiles::open_log(const char* name) {
  // Writing the log would lose a file the run reads that is the log itself,
  // under its own name or another link to it, and would put it into the
  // labels when standard output is the log.
  FileIdentity keep[kMaxInputs + 1];
  std::size_t kept = 0;
  for (int i = 0; i < open_; ++i) keep[kept++] = identities_[i];
  if (standard_output_file(keep[kept])) ++kept;
  if (!log_.open_held(name, std::span<const FileIdentity>(keep, kept))) return nullptr;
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

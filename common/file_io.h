// Files and standard output as byte sinks and sources.  This is the one place
// that talks to the operating system's file services.
#ifndef STIK_COMMON_FILE_IO_H
#define STIK_COMMON_FILE_IO_H

#include "common/byte_stream.h"

// A file descriptor written in binary, with short writes carried on.
class FileSink final : public ByteSink {
 public:
  explicit FileSink(int fd) : fd_(fd) {}
  bool write(const char* data, std::size_t size) override;
  bool close() override;

 private:
  int fd_;
};

class FileSource final : public ByteSource {
 public:
  explicit FileSource(int fd) : fd_(fd) {}
  long read(char* data, std::size_t size) override;
  void close();

 private:
  int fd_;
};

// The descriptor of standard output, switched to binary where the platform
// has a text mode of its own.
int standard_output_fd();

// Opens an existing file for reading.  Returns -1 if it cannot be opened or
// is a directory, which has no text to read.
int open_for_reading(const char* path);

// Creates path, or empties it if it exists, for writing.  Returns -1 on failure.
int create_for_writing(const char* path);

// True when path names the very file that fd has open, through the same name
// or through another link to it.
bool names_open_file(const char* path, int fd);

#endif

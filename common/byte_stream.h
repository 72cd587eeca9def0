// The two small interfaces under the text streams: somewhere bytes go and
// somewhere bytes come from.  The programs plug in files; tests plug in memory.
#ifndef STIK_COMMON_BYTE_STREAM_H
#define STIK_COMMON_BYTE_STREAM_H

#include <cstddef>
#include <cstdint>

// How a wait for a sink's reader ended: it took what was asked, it has gone
// (the output is lost), or the sink cannot tell what its reader took.
enum class ReaderWait : std::uint8_t { Taken, Gone, Unknown };

class ByteSink {
 public:
  // Writes data and returns how many of its bytes were written: all of
  // them, or fewer when the rest could not be (the output is then lost).
  virtual std::size_t write(const char* data, std::size_t size) = 0;
  // Releases the destination; returns false if that reports an error or any
  // write was lost.
  virtual bool close() = 0;
  // Of the bytes written, those that the reader on the far side has not
  // taken yet, at most: 0 for a file or a device, which take what they are
  // given, and by default.
  virtual std::uint64_t unread() { return 0; }
  // The same once the output is lost, when some kinds of sink forget what
  // their reader left; never fewer than the reader left untaken.
  virtual std::uint64_t unread_when_lost() { return unread(); }
  // Waits until no more than at_most of the bytes written are unread, or
  // the reader has gone.
  virtual ReaderWait wait_for_reader(std::uint64_t /*at_most*/) { return ReaderWait::Taken; }

 protected:
  constexpr ByteSink() = default;
  ~ByteSink() = default;
};

class ByteSource {
 public:
  // Reads up to size bytes into data.  Returns the number read, 0 at the end,
  // or -1 on a read error.
  virtual long read(char* data, std::size_t size) = 0;
  // Goes back to where the reading began, so that the bytes can be read a
  // second time; returns false, with nothing changed, where that cannot be
  // done (a pipe, a terminal).
  virtual bool rewind() { return false; }

 protected:
  constexpr ByteSource() = default;
  ~ByteSource() = default;
};

#endif

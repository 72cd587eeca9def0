// The practical limit of writing into a pipe: grows the pipe on standard
// output to 1 MiB and writes one prebuilt 256 KiB block again and again, and
// a last part block, until BYTES bytes have gone.  Usage: block_writer BYTES
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  unsigned long long left = std::strtoull(argv[1], nullptr, 10);
  static char block[256 * 1024];
  std::memset(block, '-', sizeof block);
  fcntl(1, F_SETPIPE_SZ, 1 << 20);
  while (left > 0) {
    std::size_t size = left < sizeof block ? static_cast<std::size_t>(left) : sizeof block;
    ssize_t done = write(1, block, size);
    if (done <= 0) return 1;
    left -= static_cast<unsigned long long>(done);
  }
  return 0;
}

// The C library's iconv, for tests that compare what the programs read and
// write with what the C library makes of the same bytes.  Where the C
// library has no iconv (Windows), STIK_HAVE_ICONV is not defined and the
// tests that need it are skipped.
#ifndef STIK_TESTS_SUPPORT_ICONV_H
#define STIK_TESTS_SUPPORT_ICONV_H

#if __has_include(<iconv.h>)
#include <iconv.h>
#define STIK_HAVE_ICONV 1

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

// One iconv conversion, opened for the life of the object.
class Iconv {
 public:
  Iconv(const char* to, const char* from) : handle_(iconv_open(to, from)), error_(errno) {}
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  ~Iconv() {
    if (ok()) iconv_close(handle_);
  }
  // iconv_open fails with (iconv_t) -1, whose bits are read here rather
  // than made from the number.
  bool ok() const {
    static_assert(sizeof handle_ == sizeof(std::intptr_t));
    std::intptr_t bits = 0;
    std::memcpy(&bits, &handle_, sizeof bits);
    return bits != -1;
  }
  // errno as iconv_open left it, for the message when it failed.
  int error() const { return error_; }
  // What iconv makes of in, or nothing and false if it refuses any of it.
  bool convert(std::string in, std::string& out) {
    std::string buffer(4 * in.size() + 16, '\0');
    char* from = in.data();
    std::size_t from_left = in.size();
    char* to = buffer.data();
    std::size_t to_left = buffer.size();
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    std::size_t result = iconv(handle_, &from, &from_left, &to, &to_left);
    if (result == static_cast<std::size_t>(-1) || from_left != 0) return false;
    out.assign(buffer.data(), buffer.size() - to_left);
    return true;
  }

 private:
  iconv_t handle_;
  int error_;
};

#endif

#endif

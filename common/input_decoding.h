// The decoding stage of the input: a byte source between a file and
// whatever reads it, which hands on the file's text as UTF-8 whatever it was
// saved in.  A file that begins with a UTF-16 byte order mark, little- or
// big-endian (what spreadsheets save as "Unicode text"), is read as UTF-16;
// a file saved in an 8-bit code page is read in the page it is said to be
// in; any other is UTF-8 already and passes as it stands.  A byte order mark
// is handed on as UTF-8's, for the readers that drop it and the checks that
// take it as a sign of UTF-8.
#ifndef STIK_COMMON_INPUT_DECODING_H
#define STIK_COMMON_INPUT_DECODING_H

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/byte_stream.h"
#include "common/code_page.h"

class InputDecoding final : public ByteSource {
 public:
  // The file is read in blocks of this size; a block of it decoded takes at
  // most three times as much as UTF-8.
  static constexpr std::size_t kBlockSize = std::size_t{8} * 1024;

  enum class Encoding : std::uint8_t { Utf8, Utf16LittleEndian, Utf16BigEndian, CodePage };

  // What check_utf8 found.
  enum class Utf8Check : std::uint8_t {
    Valid,       // UTF-8 throughout, and read back to its start
    NotUtf8,     // a byte that is not UTF-8
    ReadError,   // the file could not be read to its end
    NotChecked,  // the file cannot be read twice (a pipe), nor was it read
  };

  constexpr InputDecoding() = default;
  InputDecoding(const InputDecoding&) = delete;
  InputDecoding& operator=(const InputDecoding&) = delete;
  ~InputDecoding() = default;

  // Reads raw from its start: as UTF-16 when it begins with UTF-16's byte
  // order mark, else in page, the code page it was saved in, unless it
  // begins with UTF-8's byte order mark; with page nullptr, as UTF-8.
  void attach(ByteSource& raw, const CodePage* page);

  long read(char* data, std::size_t size) override;
  // Goes back to the start of the file, decoding it anew.
  bool rewind() override;

  // How the file is read, settled by the first bytes it holds.
  Encoding encoding();
  // The start of the text as read hands it on, up to a block of the file,
  // without reading it: a look at what is to come.
  std::string_view ahead();
  // Reads the file as UTF-8 to its end to learn whether every byte of it is
  // UTF-8, and back to its start for the reading proper.  Only a file read
  // as UTF-8 can be anything but Valid.
  Utf8Check check_utf8();

 private:
  // Reads the first bytes and settles the encoding; returns false on a read
  // error.
  bool start();
  // Decodes what raw_ holds from raw_next_ into out_; at the end of the
  // file, what was left incomplete is decoded as a character that cannot be.
  void decode(bool at_end);
  // The two ways of decode, each from the bytes from to end into out_;
  // they return the end of what they wrote.
  char* decode_code_page(const unsigned char* from, const unsigned char* end);
  char* decode_utf16(const unsigned char* from, const unsigned char* end, bool at_end);
  // Writes a UTF-16 code unit's character to out, or keeps a high surrogate
  // for the unit after it; returns the end of what it wrote.
  char* put_unit(char* out, char32_t unit);
  // read, for a file that is UTF-8 already.
  long read_as_it_stands(char* data, std::size_t size);
  // Reads the next block of the file into raw_; returns its size, 0 at the
  // end, or -1 on an error.
  long fill_raw();

  ByteSource* file_ = nullptr;
  const CodePage* page_ = nullptr;
  Encoding encoding_ = Encoding::Utf8;
  bool started_ = false;
  bool failed_ = false;
  bool at_end_ = false;
  // A UTF-16 code unit whose second byte is still to come, or -1; a high
  // surrogate whose low one is still to come, or 0.
  int odd_byte_ = -1;
  char16_t high_surrogate_ = 0;
  std::size_t raw_next_ = 0;
  std::size_t raw_end_ = 0;
  std::size_t out_next_ = 0;
  std::size_t out_end_ = 0;
  char raw_[kBlockSize] = {};
  // Room for a block decoded, three bytes of UTF-8 for each byte or code
  // unit, and a character left over from the block before.
  char out_[3 * kBlockSize + 8] = {};
};

// Whether text, the start of a file, plainly is UTF-8: it begins with the
// byte order mark, or holds characters beyond ASCII and every one of them is
// UTF-8 (a character that the end of text cuts short counts as one).
bool plainly_utf8(std::string_view text);
// Whether text, the start of a file, holds nothing that is not UTF-8 (a
// character that the end of text cuts short counts as one).
bool utf8_so_far(std::string_view text);

#endif

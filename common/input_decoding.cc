#include "common/input_decoding.h"

#include <cstring>

#include "common/utf8.h"

namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;
constexpr std::size_t kByteOrderMarkBytes = 3;  // the most any byte order mark takes

bool begins_with(const char* data, std::size_t size, std::string_view prefix) {
  return size >= prefix.size() && std::memcmp(data, prefix.data(), prefix.size()) == 0;
}

// Writes code_point to out as UTF-8 and returns its end.
char* put(char* out, char32_t code_point) {
  std::size_t length = encode_utf8(code_point, out);
  if (length == 0) length = encode_utf8(kReplacementCharacter, out);
  return out + length;
}

bool is_high_surrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Checks UTF-8 that comes in pieces: a character that one piece cuts short
// is kept in pending until the next completes it.
class Utf8Checker {
 public:
  // Whether data, after what was pending, holds nothing but UTF-8 so far.
  bool take(const char* data, std::size_t size) {
    std::size_t at = 0;
    while (pending_size_ > 0) {
      if (at == size) return true;
      pending_[pending_size_++] = data[at++];
      Utf8Character c = decode_utf8(pending_, pending_size_);
      if (c.status == Utf8Status::Invalid) return false;
      if (c.status == Utf8Status::Valid) pending_size_ = 0;
    }
    while (at < size) {
      if (static_cast<unsigned char>(data[at]) < 0x80) {
        ++at;
        continue;
      }
      Utf8Character c = decode_utf8(data + at, size - at);
      if (c.status == Utf8Status::Invalid) return false;
      if (c.status == Utf8Status::Cut) {
        pending_size_ = size - at;
        std::memcpy(pending_, data + at, pending_size_);
        return true;
      }
      at += c.length;
    }
    return true;
  }
  // Whether the text ended with no character cut short.
  bool finish() const { return pending_size_ == 0; }

 private:
  char pending_[kMaxUtf8Length] = {};
  std::size_t pending_size_ = 0;
};

}  // namespace

void InputDecoding::attach(ByteSource& raw, const CodePage* page) {
  file_ = &raw;
  page_ = page;
  encoding_ = Encoding::Utf8;
  started_ = failed_ = at_end_ = false;
  odd_byte_ = -1;
  high_surrogate_ = 0;
  raw_next_ = raw_end_ = out_next_ = out_end_ = 0;
}

bool InputDecoding::start() {
  started_ = true;
  // Enough bytes to tell a byte order mark from text, however short the
  // reads; an error on the way is reported once the bytes before it are
  // used.
  while (file_ != nullptr && raw_end_ < kByteOrderMarkBytes && !at_end_) {
    long got = file_->read(raw_ + raw_end_, sizeof raw_ - raw_end_);
    // A source that claims more than it was given room for is as broken as
    // one that fails.
    if (got < 0 || static_cast<unsigned long>(got) > sizeof raw_ - raw_end_) {
      failed_ = true;
      break;
    }
    at_end_ = got == 0;
    raw_end_ += static_cast<std::size_t>(got);
  }
  if (begins_with(raw_, raw_end_, "\xFF\xFE")) {
    encoding_ = Encoding::Utf16LittleEndian;
  } else if (begins_with(raw_, raw_end_, "\xFE\xFF")) {
    encoding_ = Encoding::Utf16BigEndian;
  } else if (page_ != nullptr && !begins_with(raw_, raw_end_, "\xEF\xBB\xBF")) {
    // A file that says it is UTF-8 is read as UTF-8 whatever page is given.
    encoding_ = Encoding::CodePage;
  }
  if (encoding_ != Encoding::Utf8) decode(at_end_);
  return !failed_;
}

long InputDecoding::fill_raw() {
  raw_next_ = raw_end_ = 0;
  long got = file_ != nullptr ? file_->read(raw_, sizeof raw_) : 0;
  if (got < 0 || static_cast<unsigned long>(got) > sizeof raw_) {
    failed_ = true;
    return -1;
  }
  at_end_ = got == 0;
  raw_end_ = static_cast<std::size_t>(got);
  return got;
}

void InputDecoding::decode(bool at_end) {
  const auto* from = reinterpret_cast<const unsigned char*>(raw_ + raw_next_);
  const auto* end = reinterpret_cast<const unsigned char*>(raw_ + raw_end_);
  char* out = encoding_ == Encoding::CodePage ? decode_code_page(from, end) : decode_utf16(from, end, at_end);
  raw_next_ = raw_end_;
  out_next_ = 0;
  out_end_ = static_cast<std::size_t>(out - out_);
}

char* InputDecoding::decode_code_page(const unsigned char* from, const unsigned char* end) {
  char* out = out_;
  for (; from != end; ++from) {
    if (*from < 0x80 || page_ == nullptr) {
      *out++ = static_cast<char>(*from);
      continue;
    }
    char32_t c = code_page_character(*page_, *from);
    out = put(out, c == kNoCharacter ? kReplacementCharacter : c);
  }
  return out;
}

char* InputDecoding::decode_utf16(const unsigned char* from, const unsigned char* end, bool at_end) {
  char* out = out_;
  const bool little = encoding_ == Encoding::Utf16LittleEndian;
  for (; from != end; ++from) {
    if (odd_byte_ < 0) {
      odd_byte_ = *from;
      continue;
    }
    auto first = static_cast<char32_t>(odd_byte_);
    char32_t unit = little ? (char32_t{*from} << 8 | first) : (first << 8 | *from);
    odd_byte_ = -1;
    out = put_unit(out, unit);
  }
  // The file ends inside a code unit or a pair.
  if (at_end && (odd_byte_ >= 0 || high_surrogate_ != 0)) out = put(out, kReplacementCharacter);
  if (at_end) {
    odd_byte_ = -1;
    high_surrogate_ = 0;
  }
  return out;
}

char* InputDecoding::put_unit(char* out, char32_t unit) {
  // A pair of surrogates is one character; a surrogate without its partner
  // is a character that cannot be.
  if (high_surrogate_ != 0) {
    char32_t high = high_surrogate_;
    high_surrogate_ = 0;
    if (is_low_surrogate(unit)) return put(out, 0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00));
    out = put(out, kReplacementCharacter);
  }
  if (is_high_surrogate(unit)) {
    high_surrogate_ = static_cast<char16_t>(unit);
    return out;
  }
  return put(out, is_low_surrogate(unit) ? kReplacementCharacter : unit);
}

long InputDecoding::read_as_it_stands(char* data, std::size_t size) {
  // The first bytes, read to settle the encoding, and then straight from
  // the file into data.
  std::size_t taken = 0;
  if (raw_next_ < raw_end_) {
    taken = size < raw_end_ - raw_next_ ? size : raw_end_ - raw_next_;
    std::memcpy(data, raw_ + raw_next_, taken);
    raw_next_ += taken;
  }
  // The bytes read ahead go alone: a further read could wait on a pipe or
  // a terminal for text the reader does not yet want.
  if (taken > 0) return static_cast<long>(taken);
  if (at_end_) return 0;
  if (failed_ || file_ == nullptr) return -1;
  long got = file_->read(data + taken, size - taken);
  if (got < 0 || static_cast<unsigned long>(got) > size - taken) {
    failed_ = true;
    return taken > 0 ? static_cast<long>(taken) : -1;
  }
  at_end_ = got == 0;
  return static_cast<long>(taken + static_cast<std::size_t>(got));
}

long InputDecoding::read(char* data, std::size_t size) {
  if (!started_) start();
  for (;;) {
    if (out_next_ < out_end_) {
      std::size_t taken = size < out_end_ - out_next_ ? size : out_end_ - out_next_;
      std::memcpy(data, out_ + out_next_, taken);
      out_next_ += taken;
      return static_cast<long>(taken);
    }
    // UTF-8 passes as it stands.
    if (encoding_ == Encoding::Utf8) return read_as_it_stands(data, size);
    if (failed_) return -1;
    if (at_end_) return 0;
    if (fill_raw() < 0) return -1;
    decode(at_end_);
  }
}

bool InputDecoding::rewind() {
  if (file_ == nullptr || !file_->rewind()) return false;
  attach(*file_, page_);
  return true;
}

InputDecoding::Encoding InputDecoding::encoding() {
  if (!started_) start();
  return encoding_;
}

std::string_view InputDecoding::ahead() {
  if (!started_) start();
  if (encoding_ == Encoding::Utf8) return {raw_ + raw_next_, raw_end_ - raw_next_};
  return {out_ + out_next_, out_end_ - out_next_};
}

InputDecoding::Utf8Check InputDecoding::check_utf8() {
  if (encoding() != Encoding::Utf8) return Utf8Check::Valid;
  // The reading begins again from the start: a file that cannot go back
  // there cannot be read twice, and is left as it is.
  if (!rewind()) return Utf8Check::NotChecked;
  Utf8Checker checker;
  for (;;) {
    // In UTF-8 the decoded text's buffer is free to read into.
    long got = read(out_, sizeof out_);
    if (got < 0) return Utf8Check::ReadError;
    if (got == 0) break;
    if (!checker.take(out_, static_cast<std::size_t>(got))) return Utf8Check::NotUtf8;
  }
  if (!checker.finish()) return Utf8Check::NotUtf8;
  return rewind() ? Utf8Check::Valid : Utf8Check::ReadError;
}

namespace {

// Whether every character of text beyond ASCII is UTF-8, a character cut
// short by its end included; beyond_ascii tells whether there was any.
bool all_utf8(std::string_view text, bool& beyond_ascii) {
  beyond_ascii = false;
  for (std::size_t at = 0; at < text.size();) {
    if (static_cast<unsigned char>(text[at]) < 0x80) {
      ++at;
      continue;
    }
    Utf8Character c = decode_utf8(text.data() + at, text.size() - at);
    if (c.status == Utf8Status::Invalid) return false;
    if (c.status == Utf8Status::Cut) break;
    beyond_ascii = true;
    at += c.length;
  }
  return true;
}

}  // namespace

bool plainly_utf8(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) return true;
  bool beyond_ascii = false;
  return all_utf8(text, beyond_ascii) && beyond_ascii;
}

bool utf8_so_far(std::string_view text) {
  bool beyond_ascii = false;
  return all_utf8(text, beyond_ascii);
}

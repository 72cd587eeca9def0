// The code page stage of the text input: a label file written in UTF-8,
// read a whole line at a time from the text input and handed on with every
// character as one byte of the printer's code page, so that whatever reads
// the lines counts characters as it counts bytes.  A byte order mark at the
// start of the file is dropped, no-break spaces at the front of a line
// become spaces (they are leading blanks like them), and the characters the
// page lacks become their nearest letters, and bytes that are not UTF-8
// "?", and are told.
#ifndef STIK_COMMON_CODE_PAGE_LINES_H
#define STIK_COMMON_CODE_PAGE_LINES_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "common/code_page.h"
#include "common/line_source.h"
#include "common/text_input.h"

class CodePageLines final : public LineSource {
 public:
  // The longest line kept, in characters, as the label reader reads it.
  static constexpr std::size_t kMaxCharacters = 199;
  // The most bytes of UTF-8 read of a line: enough for kMaxCharacters of
  // four bytes each, so that a line cut here is longer than is kept.
  static constexpr std::size_t kRawLineSize = 4 * (kMaxCharacters + 1);

  constexpr CodePageLines() = default;
  CodePageLines(const CodePageLines&) = delete;
  CodePageLines& operator=(const CodePageLines&) = delete;

  // Reads raw, which must take its long lines whole, as UTF-8 in page.
  void attach(TextInput& raw, const CodePage& page);

  int skip_lines(const std::array<bool, 256>& skip, std::size_t size) override;
  // Reads at most size - 1 characters of the next line, and its newline.
  std::size_t read_line(char* line, std::size_t size) override;
  bool line_cut() const override { return cut_; }
  // The line read last in UTF-8 as the file has it, without a byte order
  // mark that began the file.
  std::string_view line_as_read() const override { return as_read_; }
  std::uint64_t line_number() const override { return raw_ != nullptr ? raw_->line_number() : 0; }
  bool failed() const override { return raw_ != nullptr && raw_->failed(); }
  std::span<const ConversionMark> line_marks() const override { return {marks_, marked_}; }
  bool starts_label(unsigned char byte) const override;

 private:
  // Reads the next raw line and converts it into out, which has room for
  // kMaxCharacters and a newline, and returns its length; 0 at the end.
  std::size_t convert_next_line(char* out);

  TextInput* raw_ = nullptr;
  const CodePage* page_ = nullptr;
  int no_break_space_ = -1;  // the page's byte for it
  bool at_start_ = true;    // the next line is the file's first
  bool converted_ready_ = false;  // converted_ holds a line not yet read
  bool cut_ = false;
  std::string_view as_read_;
  std::size_t converted_size_ = 0;
  std::size_t marked_ = 0;
  char raw_line_[kRawLineSize] = {};
  char converted_[kMaxCharacters + 1] = {};
  ConversionMark marks_[kMaxCharacters] = {};
};

#endif

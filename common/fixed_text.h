// A text put together at compile time from words and numbers, so that a
// message or a usage line that names a limit is built from the limit itself.
#ifndef STIK_COMMON_FIXED_TEXT_H
#define STIK_COMMON_FIXED_TEXT_H

#include <cstddef>
#include <string_view>

template <std::size_t Capacity>
class FixedText {
 public:
  constexpr FixedText() = default;

  // Adds words; what does not fit is left off (a constant that needs more
  // room shows it in its text, and a test of it).
  constexpr FixedText& add(std::string_view words) {
    for (char c : words) {
      if (size_ + 1 < Capacity) text_[size_++] = c;
    }
    text_[size_] = '\0';
    return *this;
  }
  // Adds a number in decimal.
  constexpr FixedText& add(long long number) {
    char digits[24] = {};
    std::size_t count = 0;
    unsigned long long magnitude = number < 0 ? 0ULL - static_cast<unsigned long long>(number)
                                              : static_cast<unsigned long long>(number);
    do {
      digits[count++] = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    if (number < 0) add("-");
    while (count > 0) add(std::string_view(&digits[--count], 1));
    return *this;
  }
  // Adds numbers as a list: "1, 2 or 3", with last_joint before the last.
  template <typename Number, std::size_t N>
  constexpr FixedText& add_list(const Number (&numbers)[N], std::string_view last_joint) {
    for (std::size_t i = 0; i < N; ++i) {
      if (i > 0) add(i + 1 == N ? last_joint : std::string_view(", "));
      add(static_cast<long long>(numbers[i]));
    }
    return *this;
  }

  constexpr const char* c_str() const { return text_; }
  constexpr std::string_view view() const { return {text_, size_}; }

 private:
  char text_[Capacity] = {};
  std::size_t size_ = 0;
};

#endif

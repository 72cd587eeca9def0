// Converts what common/code_page_letters_check.py asks, a line at a time,
// for it to hold against its reference: each line in is a page's number
// and a text in UTF-8 as hexadecimal, and each line out is what the text
// printed as in that page, in hexadecimal, and its marks, each as
// position:printed:character.
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "common/code_page.h"

namespace {

// The bytes that hexadecimal digits spell, two digits a byte.
std::string from_hex(const std::string& digits) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
    bytes += static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16));
  }
  return bytes;
}

}  // namespace

// Answers each line until the input ends; 1 for a line it cannot read.
int main() {
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream fields(line);
    int number = 0;
    std::string digits;
    fields >> number >> digits;
    const CodePage* page = find_code_page(number);
    if (page == nullptr) {
      std::cerr << "no code page " << number << "\n";
      return 1;
    }
    std::string text = from_hex(digits);
    char out[256];
    ConversionMark marks[64];
    Conversion done = convert_to_code_page(*page, text, out, marks);
    for (std::size_t i = 0; i < done.produced; ++i) {
      char byte[3];
      std::snprintf(byte, sizeof byte, "%02X", static_cast<unsigned char>(out[i]));
      std::cout << byte;
    }
    if (done.produced == 0) std::cout << "-";
    for (std::size_t i = 0; i < done.marked; ++i) {
      std::cout << ' ' << marks[i].position << ':' << marks[i].printed << ':' << std::hex
                << static_cast<unsigned long>(marks[i].code_point) << std::dec;
    }
    std::cout << '\n';
  }
  return 0;
}

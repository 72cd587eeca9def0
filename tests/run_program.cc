/*
 * Holds the test helpers that need no platform calls: scratch files are written and read in
 * binary, so bytes come back unchanged, and captured output is read back whole.
 */
#include "tests/run_program.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

Scratch::~Scratch() {
  std::error_code ignored;
  // The error_code overload reports failure without throwing, since an exception leaving a
  // destructor would end the test process.
  fs::remove_all(dir_, ignored);
}

void Scratch::write(const std::string& name, const std::string& bytes) const {
  std::ofstream file(path(name), std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!file) throw std::runtime_error("cannot write " + path(name));
}

std::optional<std::string> Scratch::read(const std::string& name) const {
  std::ifstream file(path(name), std::ios::binary);
  if (!file) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string program_path(const char* variable, const char* built) {
  const char* value = std::getenv(variable);
  // A variable set to an empty string counts as unset.
  return value != nullptr && *value != '\0' ? value : built;
}

std::string read_all_of(std::FILE* file) {
  std::string bytes;
  // The program's writes moved the offset it shares with this file, so reading must restart from
  // the beginning.
  std::rewind(file);
  char chunk[65536];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, got);
  return bytes;
}

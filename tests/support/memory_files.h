// Files in memory for a whole run of a program's work: files to read, by
// name, and the run log kept as bytes.
#ifndef STIK_TESTS_SUPPORT_MEMORY_FILES_H
#define STIK_TESTS_SUPPORT_MEMORY_FILES_H

#include <list>
#include <map>
#include <string>

#include "common/file_io.h"
#include "tests/support/memory_streams.h"

class MemoryFiles final : public Files {
 public:
  ByteSource* open_input(const char* name) override {
    auto found = files.find(name);
    if (found == files.end()) return nullptr;
    opened.push_back(name);
    MemorySource& source = sources.emplace_back(found->second, read_size);
    source.fail_at = fail_at;
    return &source;
  }
  ByteSource* open_standard_input() override {
    opened.push_back("-");
    MemorySource& source = sources.emplace_back(standard_input, read_size);
    source.fail_at = fail_at;
    source.rewinds = standard_input_rewinds;
    return &source;
  }
  const char* open_failure() const override { return "No such file or directory"; }
  ByteSink* open_log(const char* name, TextOutput* /*notice*/) override {
    for (const std::string& input : opened) {
      if (input == name) return nullptr;
    }
    if (!log_may_open) return nullptr;
    log_name = name;
    return &log;
  }
  void close_inputs() override { ++inputs_closed; }
  bool output_is_input() override { return output_writes_input; }

  std::map<std::string, std::string> files;  // what can be opened, by name
  std::string standard_input;                // what standard input holds
  bool standard_input_rewinds = false;       // a file on disk, not a pipe
  std::size_t read_size = 4096;              // the most each read returns
  std::size_t fail_at = std::string::npos;   // where reading the files fails
  bool log_may_open = true;
  bool output_writes_input = false;
  MemorySink log;
  std::string log_name;
  std::list<std::string> opened;
  std::list<MemorySource> sources;
  int inputs_closed = 0;
};

#endif

// What the fuzzers share. Each runs in basic mode, in a scratch folder of its own, with run-time errors ignored.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/runtime.h"

namespace dv::fuzz {

// Each fuzzer defines these two.
void set_up();
void try_input(std::string_view input);

void write_file(const std::string& name, std::string_view bytes);
std::string read_file(const std::string& name);

// A broken promise is a finding, like a crash.
void require(bool condition, const char* promise);

// Takes the first byte off the input; 0 when there is none.
unsigned take_byte(std::string_view& input);

// Sound files, of which each input makes damaged copies. Random bytes would rarely get past a header.
class Specimens {
 public:
  void add(const std::string& name);

  // Four bytes are one edit: which file and what to do, an offset, a value.
  void damage(std::string_view edits);
  void write() const;
  void require_unchanged() const;

 private:
  struct File {
    std::string name, sound, damaged;
  };
  std::vector<File> files_;
};

}  // namespace dv::fuzz

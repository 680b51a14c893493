// The language's statements as calls of the runtime. `at(267).locate(...)` is the statement on line 267 of the
// program: that is the line which error reports, the call stack and the debugger show.
#pragma once

#include "core/runtime.h"

namespace dv::app {

inline constexpr const char* kModuleName = "varnel2";

enum class Area { lines = 1, titles = 2, authors = 3, headings = 5 };

// A column of a table. Define it at namespace scope, so that the start-up linker binds its name.
struct Field {
  Field(const char* name, const char* type_letter, int width = 0) : symbol(name), type(type_letter), length(width) {}

  Symbol symbol;
  const char* type;
  int length;
};

class Statement {
 public:
  explicit Statement(int line);

  template <class... A>
  Value call(Name function, A&&... arguments) const {
    return dv::call(function, std::forward<A>(arguments)...);
  }

  void cls() const;
  void say(int row, int column, std::string_view text) const;
  void say_get(int row, int column, std::string_view text, const Symbol& variable) const;
  void read() const;
  int run(std::string_view command) const;  // answers the exit status, as DOSERROR() gives it
  void print(std::string_view text) const;  // ?

  // A table that cannot be created, opened or written ends the program.
  void select(Area area) const;
  void use(const std::string& table) const;
  void create(const std::string& table, Value structure_table = {}) const;
  void append_blank() const;
  void append_sdf(const std::string& file) const;
  void replace(const Field& field, std::string_view text) const;  // cut to the field's length
  void replace(const Field& field, int number) const;
  void empty_table() const;  // DELETE ALL, and PACK on the next line
  void commit() const;
  void close_all() const;
  void clear_all() const;

  // LOCATE FOR marker $ field, and CONTINUE. They answer FOUND().
  bool locate(const Field& field, std::string_view marker) const;
  bool continue_locate() const;
  void skip() const;

 private:
  Value block(int number, BlockBody body, Value first = {}, Value second = {}) const;

  int line_;
};

inline Statement at(int line) { return Statement(line); }

// One of the runtime's global settings, which the start-up of the screen has made.
void set_global_setting(int number, Value value);

// From now on a table that cannot be written ends the program with its name, in place of the error dialog.
void stop_at_failed_writes();

inline bool eof() { return call("eof").is_true(); }

// TRIM of a character field of the current record.
std::string trimmed_text(const Field& field);

// A text of the program that holds "&": like every such literal it is expanded as a macro where it is used. With no
// variable of the name after the "&", it stays as written.
std::string literal(std::string_view text);

}  // namespace dv::app

// The state of an `ascirdd` object: a text file that is walked once, from its first line to its last.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "core/author/args.h"
#include "db/drivers/area/work_area.h"
#include "db/drivers/ascirdd/line_reader.h"
#include "db/drivers/ascirdd/text_layout.h"
#include "db/drivers/scope.h"

namespace dv {

class TextTable : Pinned {
 public:
  struct Source {
    Value file = {}, structure = {}, delimiter = {};
    CommandScope scope = {};  // REST means nothing here
    bool new_area = true;
    size_t extra_room = 0;  // by which a line may be longer than usual before it goes on as the next record
  };

  // The state of a driver object, which owns it.
  static TextTable& of(Value driver);

  // Attaches the driver to a work area and moves to the first record in scope. A failure leaves the table closed.
  bool open(Value driver, const Source& source);
  void close(Value driver);

  // Moves to the next record in scope. False when there is none.
  bool advance();

  // The variable of a field, counted from 1, with its value in the current record. NIL when there is no such field.
  Value field(int number);
  int field_position(std::string_view name) const;  // 0 when there is none

  // What the fields' variables look into: the C fields' texts, as `fields` places them, are the bytes there, blank
  // from `record_blanks_from` on.
  std::string_view record() const { return record_; }
  size_t record_blanks_from() const { return record_blanks_from_; }
  std::span<const TextField> fields() const { return fields_; }
  // Whether a FOR or WHILE condition runs as the table moves.
  bool has_conditions() const { return !for_block_.is_nil() || !while_block_.is_nil(); }

  bool is_open() const { return area_ != nullptr; }
  bool at_end() const { return at_end_; }
  bool failed() const { return failed_; }  // a read error, which was raised, ended the file early
  int64_t line_number() const { return line_number_; }

 private:
  static constexpr int64_t kNoLimit = -1;

  bool attach(Value driver, const std::string& name, bool new_area);
  void take_scope(const CommandScope& scope);
  bool read_line();
  // Inline, since most commands give no condition and every line asks.
  bool holds(Value condition) const { return condition.is_nil() || holds_for_line(condition); }
  bool holds_for_line(Value condition) const;

  std::string file_name_;
  std::optional<LineReader> lines_;
  TextFormat format_;
  std::vector<TextField> fields_;
  WorkArea* area_ = nullptr;

  std::string record_;
  size_t record_blanks_from_ = 0;  // only the line before wrote ahead of this, so only that part needs blanking
  std::vector<DVvar*> variables_;
  uint64_t reads_ = 0;               // of lines, counting the blank record before the first as one
  std::vector<uint64_t> converted_;  // per field: the read whose value its variable holds
  int64_t line_number_ = 0;
  bool at_end_ = false;
  bool failed_ = false;

  Held for_block_, while_block_;
  int64_t lines_left_ = kNoLimit;  // any negative count never runs out
  int64_t wanted_line_ = 0;        // of RECORD
};

}  // namespace dv

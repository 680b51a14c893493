#include "db/drivers/ascirdd/text_table.h"

#include <algorithm>
#include <utility>

#include "core/date/date.h"
#include "core/file/names.h"
#include "core/file/open.h"
#include "core/runtime.h"
#include "core/text/text.h"
#include "core/value/block.h"
#include "core/variable/symbols.h"
#include "db/drivers/area/alias.h"
#include "db/drivers/area/field_variable.h"
#include "db/drivers/area/selection.h"

namespace dv {
namespace {

// A line has room for its fields, two delimiters for each, and this much more.
constexpr size_t kLineSlack = 1023;

int32_t date_in(std::string_view text) {
  const int32_t date = vgsDtos2Date(text);
  return date != 0 ? date : vgsStr2Date(text);
}

// A character variable looks into the record, and needs no conversion.
void convert(std::string_view text, char type, DVvar::Payload& value) {
  switch (type) {
    case 'D': value.integer = date_in(text); break;
    case 'L': value.integer = text.front() == 'T'; break;
    case 'F':
    case 'N': value.number = vgs_atodn(text); break;
  }
}

}  // namespace

bool TextTable::open(Value driver, const Source& source) {
  if (source.file.is_nil()) return false;
  if (!source.file.is_text()) {
    vgs_rte(Err::illegal_type, "open asci-file name");
    return false;
  }
  std::optional<std::vector<TextField>> fields = text_fields_of(source.structure);
  if (!fields) return false;
  file_name_ = vgs_defext(source.file.text(), ".txt");
  platform::Stream file = fopen_fil(file_name_, platform::StreamMode::read, FileKinds::plain_only);
  if (!file.is_open()) return false;

  fields_ = std::move(*fields);
  format_ = TextFormat::of(source.delimiter.text_or(""));
  record_.assign(record_size_of(fields_), ' ');
  record_blanks_from_ = 0;
  reads_ = 1;
  converted_.assign(fields_.size(), 0);
  lines_.emplace(std::move(file), record_.size() + 2 * fields_.size() + kLineSlack + source.extra_room);
  take_scope(source.scope);
  if (!attach(driver, file_name_, source.new_area)) {
    close(driver);
    return false;
  }
  if (!advance()) at_end_ = true;
  return is_open();
}

void TextTable::take_scope(const CommandScope& scope) {
  const auto is_count = [](Value value) { return value.is_numeric() && !value.is_nil(); };
  if (scope.for_condition.is_block() && !scope.for_condition.is_nil()) for_block_ = scope.for_condition;
  if (scope.while_condition.is_block() && !scope.while_condition.is_nil()) while_block_ = scope.while_condition;
  if (is_count(scope.next)) lines_left_ = scope.next.integer();
  if (is_count(scope.record)) lines_left_ = wanted_line_ = scope.record.integer();
}

bool TextTable::attach(Value driver, const std::string& name, bool new_area) {
  if (new_area && !select_free_area()) return false;
  std::string alias;
  if (vgsAnnounceAlias(driver, name, alias) == Announced::failed) return false;
  area_ = vgsAreaOfObject(driver);
  for (const TextField& field : fields_) {
    const int number = static_cast<int>(variables_.size()) + 1;
    variables_.push_back(vgsAnnounceField(field.name, number, field.type, static_cast<int>(field.width), field.decimals,
                                          &record_[field.offset]));
  }
  vgsAnnounceRecordBlanks({record_.data(), record_.size(), &record_blanks_from_});
  return true;
}

void TextTable::close(Value driver) {
  const bool was_open = std::exchange(area_, nullptr) != nullptr;
  for (size_t i = 0; i < variables_.size(); ++i) vgsRetireField(driver, fields_[i].name);
  variables_.clear();
  fields_.clear();
  lines_.reset();
  line_number_ = 0;
  at_end_ = false;
  for_block_ = while_block_ = Value();
  if (was_open) vgsRetireAlias(driver);
}

// A condition may close the table, so `is_open` is asked again after each.
bool TextTable::advance() {
  while (is_open() && lines_left_ != 0) {
    ++line_number_;
    if (!read_line()) return false;
    if (!holds(while_block_)) {
      line_number_ = std::max<int64_t>(line_number_ - 1, 0);
      return false;
    }
    --lines_left_;
    if (wanted_line_ != 0 ? line_number_ == wanted_line_ : holds(for_block_)) return is_open();
  }
  return false;
}

bool TextTable::holds_for_line(Value condition) const {
  const TemporaryScope temporaries;
  const AreaScope here(area_);
  return vgsBlockEvalTrue(condition);
}

bool TextTable::read_line() {
  ++reads_;
  if (const std::optional<std::string_view> line = lines_->next()) {
    record_blanks_from_ = format_.cut(*line, fields_, record_, record_blanks_from_);
    return true;
  }
  std::fill_n(record_.begin(), std::exchange(record_blanks_from_, 0), ' ');
  at_end_ = true;
  if (lines_->error() != 0 && !std::exchange(failed_, true)) {
    vgs_rte_io(Err::file_read,
               format("file '%s';%s", file_name_.c_str(), platform::error_text(lines_->error()).c_str()));
  }
  return false;
}

Value TextTable::field(int number) {
  const auto index = static_cast<size_t>(number) - 1;
  if (index >= variables_.size()) return {};
  if (std::exchange(converted_[index], reads_) != reads_) {
    const TextField& field = fields_[index];
    convert({&record_[field.offset], field.width}, field.type, variables_[index]->payload);
  }
  return variables_[index];
}

int TextTable::field_position(std::string_view name) const {
  const std::string wanted = upper_case(trimmed(name.substr(0, kSignificantName + 1)));
  const auto found = std::find_if(fields_.begin(), fields_.end(), [&](const TextField& f) { return f.name == wanted; });
  return found == fields_.end() ? 0 : static_cast<int>(found - fields_.begin()) + 1;
}

}  // namespace dv

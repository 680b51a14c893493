// APPEND FROM a text file, which an `ascirdd` object reads in a work area of its own. The conditions see its fields.
#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "core/frame/statement_hook.h"
#include "core/native/parcheck.h"
#include "core/startup/signals.h"
#include "core/text/text.h"
#include "db/builtins/area/use.h"
#include "db/builtins/current_table.h"
#include "db/drivers/area/field_variable.h"
#include "db/drivers/area/selection.h"
#include "db/drivers/ascirdd/ascirdd.h"
#include "db/drivers/dbfidx/dbfidx.h"
#include "db/drivers/dbfidx/direct_appends.h"
#include "db/drivers/driver_error.h"
#include "db/drivers/structure_entry.h"

namespace dv {
namespace {

constexpr const char* kCommand = "APPEND SDF/DELIMITED";

// How much longer than its field a value may be in the text.
constexpr int kCharacterSlack = 50;
constexpr int kNumberSlack = 5;

// As `ascirdd` takes it.
std::string reader_delimiter(std::string_view given) {
  if (given == kSdfDelimiter) return "";
  if (given.empty()) return "\"\",";
  return starts_with_ignoring_case(given, "BLAN") ? "   " : std::string(given);
}

// The numbers of the fields that take part, in the order in which the text has them.
std::vector<int> chosen_fields(Value structure, Value names, bool all_fields) {
  std::vector<int> chosen;
  const auto take = [&](int number) {
    if (all_fields || structure[number][kFieldType].text() != "M") chosen.push_back(number);
  };
  for (int number = 1; names.size() == 0 && number <= structure.size(); ++number) take(number);
  for (const Value name : names.elements()) {
    const std::string wanted = upper_case(right_trimmed(name.text_or("")));
    int number = 1;
    while (number <= structure.size() && structure[number][kFieldName].text() != wanted) ++number;
    if (number <= structure.size() && !all_fields) take(number);
  }
  return chosen;
}

// Fixed widths have to be exactly the table's; there the slack only goes to the length of a line.
void describe_text(Value structure, const std::vector<int>& chosen, bool fixed_widths, TextTable::Source& source) {
  source.structure = make_array();
  for (const int number : chosen) {
    const Value field = structure[number];
    const std::string type = field[kFieldType].string();
    const int slack = type == "C" ? kCharacterSlack : type == "N" ? kNumberSlack : 0;
    int width = field[kFieldLength].integer();
    if (fixed_widths) {
      source.extra_room += slack;
    } else {
      width = type == "N" ? std::min(width + slack, kMaxTextNumberWidth) : width + slack;
    }
    source.structure.append(array_of(field[kFieldName], type, width, field[kFieldDecimals]));
  }
}

// A plain dbfidx driver's own member in place of the message (see direct.h). A condition of the command may have
// closed the table or opened another in its place, so the area is looked up for each record. In place in the loops.
inline Value append_record(Value destination) {
  DVvar* self_and_release_locks[] = {destination, vgs_true};
  const WorkArea* const area = vgsAreaOfObject(destination);
  const DirectMember direct = area ? direct_member(*area, &CommonDriverMembers::append) : nullptr;
  return direct ? direct({2, self_and_release_locks})
                : send_with(destination, "append", {1, self_and_release_locks + 1});
}

// Where DirectAppends finds the texts of the fields; none where code of the program runs between the lines, or a value
// is converted.
std::optional<std::vector<DirectAppends::Place>> direct_places(const TextTable& text) {
  if (text.has_conditions()) return std::nullopt;
  std::vector<DirectAppends::Place> places;
  for (const TextField& field : text.fields()) {
    if (field.type != 'C') return std::nullopt;
    places.push_back({field.offset, field.width});
  }
  return places;
}

// One line through the messages. False when the command stops there. In place in the loops.
[[gnu::always_inline]] inline bool copy_line(TextTable& text, Value destination,
                                             const std::vector<BoundField>& fields) {
  if (!append_record(destination).is_true()) return command_failed(CommandError::cannot_append, kCommand);
  for (size_t i = 0; i < fields.size(); ++i) {
    if (!fields[i].write(text.field(static_cast<int>(i) + 1))) return false;
  }
  return true;
}

// An ending signal that waits stops the loop between two lines, so that the end begins with the table whole.
bool copy_lines(TextTable& text, Value destination, const std::vector<BoundField>& fields) {
  Loop pass;
  for (bool more = !text.at_end(); more && !end_waits(); more = text.advance()) {
    pass.release_temporaries();
    if (!copy_line(text, destination, fields)) return false;
  }
  return !text.failed();
}

// `copy_lines` with DirectAppends in front of the messages. They may run code that changes what the layer found, so
// after a line that went their way it looks again, unless it stands aside anyway.
bool copy_lines_directly(TextTable& text, Value destination, const std::vector<BoundField>& fields,
                         std::span<const DirectAppends::Place> places) {
  std::optional<DirectAppends> direct;
  Loop pass;
  for (bool more = !text.at_end(); more && !end_waits(); more = text.advance()) {
    pass.release_temporaries();
    if (!direct) direct.emplace(vgsAreaOfObject(destination), fields, places);
    if (direct->takes_next()) {
      direct->append(text.record(), text.record_blanks_from());
    } else if (!copy_line(text, destination, fields)) {
      return false;
    } else if (direct->is_in_front()) {
      direct.reset();
    }
  }
  return !text.failed();
}

bool append_text(Value destination, TextTable::Source source, Value field_names, bool all_fields) {
  if (!table_in_use()) return command_failed(CommandError::no_table, kCommand);
  const std::string delimiter = reader_delimiter(source.delimiter.text_or(""));
  source.delimiter = delimiter;
  vgs_process_events();
  const Value structure = send(destination, "dbstruct");
  const std::vector<int> chosen = chosen_fields(structure, field_names, all_fields);
  if (chosen.empty()) return false;
  describe_text(structure, chosen, delimiter.empty(), source);
  std::vector<BoundField> fields;
  for (const int number : chosen) fields.emplace_back(vgsAreaOfObject(destination), number);

  const AreaScope back;
  const Value reader = open_text_table(source);
  TextTable& text = TextTable::of(reader);
  if (!text.is_open()) return false;
  const ScratchTable closing;
  GatheredCommand gathered(destination);
  const std::optional<std::vector<DirectAppends::Place>> places = direct_places(text);
  const bool copied =
      places ? copy_lines_directly(text, destination, fields, *places) : copy_lines(text, destination, fields);
  return gathered.finish() && copied;
}

}  // namespace

// __DBAPPGEN(oTable, cFile, [cDelimiter], [aFields], [bFor], [bWhile], [nNext], [nRecord], [lRest], , , [lAllFields]):
// appends the lines of a text file. The delimiter "-SDF-" means fixed widths, and "BLANK" words.
DV_PROCEDURE(__dbappgen) {
  constexpr int kAllFields = 11;
  const Args& args = frame.args;
  const TextTable::Source source{.file = args[1], .delimiter = args[2], .scope = CommandScope::at(args, 4)};
  return append_text(snapshot(args[0]), source, args[3], args.logical_or(kAllFields, false));
}

// __DBAPPSDF(cFile, [aFields], [bFor], [bWhile], [nNext], [nRecord], [lRest]): APPEND FROM ... SDF.
DV_BUILTIN(__dbappsdf) {
  vgs_parcheck(args, 0, "CEMV", kMissingRaises | kWrongRaises);
  const CurrentTable table(kOptional);
  if (table.is_missing()) return false;
  vgs_process_events_ms(0);
  const CommandScope scope = CommandScope::at(args, 2);
  // The message has no way to name one line.
  if (!scope.record.is_nil() && scope.record.is_numeric()) {
    const TemporaryScope temporaries;
    return append_text(table, {.file = args[0], .delimiter = kSdfDelimiter, .scope = scope}, args[1], false);
  }
  const MessageScope folded = vgsScopeParam(scope, table);
  DVvar* arguments[] = {args[0], args[1], folded.for_condition, folded.while_condition, folded.range};
  return send_with(table, "appendsdf", Args(std::size(arguments), arguments).first(args.count()));
}

}  // namespace dv

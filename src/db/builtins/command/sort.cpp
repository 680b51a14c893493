// SORT: the records go to a temporary table, which is indexed and then copied in that order.
#include <cinttypes>
#include <vector>

#include "core/bytes.h"
#include "core/file/names.h"
#include "core/frame/statement_hook.h"
#include "core/text/text.h"
#include "db/builtins/area/use.h"
#include "db/builtins/current_table.h"
#include "db/drivers/area/selection.h"
#include "db/drivers/driver_error.h"
#include "db/drivers/native_block.h"
#include "db/drivers/scope.h"
#include "db/engine/index/order.h"
#include "platform/filesystem.h"
#include "platform/system.h"

namespace dv {
namespace {

constexpr const char* kCommand = "SORT";

struct KeyPart {
  int field;
  bool ignores_case, descending;
};

void trace_step(const std::string& text) {
  if (!kTraceIndexes.on()) return;
  call("outerr", "__dbsort " + text);
  call("outerr", "\n");
}

// "name/CD"
void __doname(Value specification, std::vector<KeyPart>& parts) {
  const std::string text = upper_case(specification.text_or(""));
  const size_t slash = std::min(text.find('/'), text.size());
  const std::string name = text.substr(0, slash), options = text.substr(slash);
  if (const int field = call("fieldpos", name).integer_or(0); field > 0) {
    parts.push_back({field, options.find('C') != options.npos, options.find('D') != options.npos});
  } else {
    call("alert", "bad field name '" + name + "'");
  }
}

// Digits that ascend as the numbers do, which the bits of a double do once those of a negative one are inverted.
std::string sortable_digits(double number, bool descending) {
  constexpr uint64_t kSign = uint64_t{1} << 63;
  const auto bits = load_le<uint64_t>(vgs_double2ieee(descending ? -number : number).data());
  return format("%020" PRIu64, bits & kSign ? ~bits : bits | kSign);
}

// Of the current record.
std::string key_text(const KeyPart& part) {
  Value value = call("fieldget", part.field);
  if (value.is_numeric()) return sortable_digits(value.number(), part.descending);
  if (value.is_date()) value = call("dtos", value);
  if (value.is_logical()) value = value.logical() ? "T" : "F";
  if (part.ignores_case) value = call("upper", value);
  return (part.descending ? call("descend", value) : value).string();
}

Value key_block(std::vector<KeyPart> parts) {
  return native_block([parts = std::move(parts)] {
    std::string key;
    for (const KeyPart& part : parts) key += key_text(part);
    return key;
  });
}

// The temporary table with its memos and its index. They are removed at the end of the scope.
class [[nodiscard]] SortFiles : Pinned {
 public:
  SortFiles() {
    for (const char* extension : {".dbf", ".dbt", ".dbv", ".idx"}) paths_.push_back(vgs_pathname(name_ + extension));
  }
  ~SortFiles() {
    for (const std::string& path : paths_) (void)platform::remove_file(path);
  }

  const std::string& name() const { return name_; }

 private:
  std::string name_ = format("sort%05d", platform::process_id());
  std::vector<std::string> paths_;
};

bool copy_in_order(const std::string& unsorted, Value target, const std::vector<KeyPart>& parts) {
  trace_step("before use " + unsorted);
  if (!use_command({.new_area = true, .file = unsorted, .shared = false})) {
    return command_failed(CommandError::cannot_open_source, kCommand, unsorted);
  }
  const ScratchTable table;
  Var key = declare_private("sort_b");
  key = key_block(parts);
  trace_step("before dbcreateindex()");
  if (!parts.empty() && !call("dbcreateindex", unsorted, "eval(m->sort_b)", key, false).is_true()) return false;
  trace_step("before copy to " + target.string());
  const bool copied = call("__dbcopy", target, make_array()).is_true();
  trace_step("before use");
  return copied;
}

}  // namespace

// __DBSORT(cFile, aFields, [bFor], [bWhile], [nNext], [nRecord], [lRest]): copies records to a new table in the order
// of the fields, each of which may be followed by /C (in any case) and /D (descending).
DV_PROCEDURE(__dbsort) {
  const Value target = frame.param(0, Type::text), fields = frame.args[1];
  trace_step("-start-");
  if (!table_in_use()) return command_failed(CommandError::no_table, kCommand);
  if (fields.size() == 0) return command_failed(CommandError::empty_field_list, kCommand);
  vgs_process_events();
  std::vector<KeyPart> parts;
  for (const Value field : fields.elements()) __doname(field, parts);

  const SortFiles files;
  const AreaScope back;
  const int area = current_area_number();
  const CommandScope scope = CommandScope::at(frame.args, 2);
  trace_step("before __dbcopy()");
  const Value copied = call("__dbcopy", files.name(), make_array(), scope.for_condition, scope.while_condition,
                            scope.next, scope.record, scope.rest);
  if (!copied.is_true() || !copy_in_order(files.name(), target, parts)) return false;
  trace_step(format("before dbselectar(%d)", area));
  trace_step("-end-");
  return true;
}

}  // namespace dv

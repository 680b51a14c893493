#include "support/runtime.h"

#include "core/date/date.h"
#include "core/value/display.h"

namespace dv::test {
namespace {

std::string quoted(std::string_view text) {
  std::string shown = "\"";
  for (const unsigned char c : text) shown += c >= ' ' && c <= '~' ? std::string(1, c) : format("\\x%02X", c);
  return shown + '"';
}

std::string listed(Value array) {
  std::string shown;
  for (const Value element : array.elements()) shown += (shown.empty() ? "" : ", ") + show(element);
  return "{" + shown + "}";
}

Value record_error(Block& block) {
  auto* log = static_cast<ErrorLog*>(block.captured(0)->payload.pointer);
  const Value error = block.param(0);
  log->entries.push_back({static_cast<Err>(get(error, "gencode").integer()), get(error, "description").string()});
  return {};
}

}  // namespace

std::string show(Value value) {
  if (value.is_text()) return quoted(value.text());
  if (value.is_numeric()) return format("%.15g", value.number());
  if (value.is_date()) return "d:" + vgsDate2Dtos(value.day());
  return value.is_array() ? listed(value) : vgs_var2str(value);
}

ErrorLog::ErrorLog() : previous_block_(call("errorblock", make_block(record_error, make_pointer(this)))) {}

ErrorLog::~ErrorLog() { call("errorblock", previous_block_); }

std::vector<int> ErrorLog::take() {
  std::vector<int> numbers;
  for (const Entry& entry : std::exchange(entries, {})) numbers.push_back(static_cast<int>(entry.number));
  return numbers;
}

}  // namespace dv::test

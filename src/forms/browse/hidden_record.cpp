#include "forms/browse/hidden_record.h"

#include "core/runtime.h"
#include "core/settings.h"
#include "db/drivers/info_codes.h"

namespace dv::browse {

bool on_hidden_record() {
  if (call("eof").is_true()) return false;
  if (flags.deleted && call("deleted").is_true()) return true;
  const Value filter = send(call("dbobject"), "info", Info::filter_block);
  const TemporaryScope temporaries;
  return filter.is_block() && !eval(filter).is_true();
}

}  // namespace dv::browse

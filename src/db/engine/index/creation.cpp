#include "db/engine/index/creation.h"

#include <algorithm>

#include "core/eval/evaluator.h"
#include "core/file/names.h"
#include "core/file/open.h"
#include "core/language/language.h"
#include "core/runtime.h"
#include "core/settings.h"
#include "core/value/display.h"
#include "db/engine/index/record_scan.h"
#include "db/engine/index/tree_build.h"
#include "db/engine/lock/primitives.h"
#include "db/engine/table/same_file.h"
#include "platform/filesystem.h"

namespace dv {
namespace {

constexpr const char* kOperation = "CreateIndex()";
// An index is shared as its table is, so it gets the mode that tables get: everyone who can use the table must keep
// its orders up to date.
constexpr unsigned kIndexPermissions = platform::kDefaultPermissions;

bool check_texts(DbfIdxState& table, std::string_view key, std::string_view condition) {
  if (key.empty()) return table.fail(kOperation, Err::argument_type, "");
  if (key.size() > kMaxKeyText) return table.fail(kOperation, Err::argument_value, "index expression length error");
  return condition.size() <= kMaxForText ||
         table.fail(kOperation, Err::argument_value, "index FOR expression length error");
}

size_t display_width(Value number) { return number->len > 0 ? number->len : vgs_var2str(number).size(); }

// Describes the keys of which `sample` is one.
bool describe_keys(DbfIdxState& table, Value sample, IndexPrefix& prefix) {
  const std::optional<KeyType> type = key_type_of(sample);
  if (!type) return table.fail(kOperation, Err::illegal_type, "unsupported index key type");
  const size_t length = KeyFormat(*type, sample.text_or("").size(), 0, false).length();
  if (length == 0 || length > kMaxKeyLength) {
    return table.fail(kOperation, Err::argument_value,
                      format("index key length (%zu) error, supported is 1 ... %zu", length, kMaxKeyLength));
  }
  prefix.ucKeyType = letter(*type);
  prefix.ucKeyLen = static_cast<uint8_t>(sample.is_numeric() ? display_width(sample) : length);
  prefix.ucKeyDec = static_cast<uint8_t>(*type == KeyType::number ? sample->dec : length >> 8);
  prefix.ulMaxKeyPg = keys_per_page(length);
  return true;
}

IndexTexts texts_of(const DbfIdxState& table, const NewIndex& index, std::string_view condition, KeyType type) {
  std::string weights;
  if (const Language* language = current_language(); language && type == KeyType::text) {
    weights.assign(language->weights.begin(), language->weights.end());
  }
  return {index.key_text, condition, platform::split_path(table.acFileName).name, weights};
}

// A file that is there keeps its contents for now: it may be the order that the scan follows.
std::optional<DataFile> open_target(const std::string& name) {
  const std::string path = vgs_abspath(vgs_pathname(name));
  if (may_overwrite(path)) {
    constexpr auto kAccess = platform::Access::read_write;
    auto file = platform::File::open(path, {.access = kAccess, .regular_only = true});
    // Pages written into a FIFO or a device would be no index.
    if (file.error() == platform::kNotRegularFile)
      return report_open_error(path, name, kAccess, file.error()), std::nullopt;
    if (!file) file = create_fil(name, kIndexPermissions);
    if (file) return DataFile(std::move(*file), path, kAccess);
  }
  vgs_rte(Err::developer_warning, "could not create index file");
  return std::nullopt;
}

// All but page 0.
bool write_tree(DbfIdxState& table, IndexFile& file, KeySort& sort) {
  file.header.ucDbfWrCnt = table.pucHdr.write_counter();
  const bool written = file.start_afresh() && diBuildPages(file, sort);
  report_sort_failure(sort);
  log_index_step("diBuildIdxFile() end");
  return written;
}

bool fill(DbfIdxState& table, IndexFile& file, const KeySource& source) {
  std::optional<KeySort> sort = collect_keys(table, source);
  if (!sort) return false;
  // An order that was followed is closed first: that may still write to this very file.
  if (source.keep) send(table.self(), "clearindex");
  if (write_tree(table, file, *sort) && file.write_first_page()) return file.data().sync() && diCloseFile(file.data());
  if (file.fault()) report_index_fault(table, file, source.path);
  return false;
}

}  // namespace

std::optional<std::string> diIdxCreate(DbfIdxState& table, const NewIndex& index, OrderCondition condition) {
  log_index_step("diIdxCreate() start");
  const TemporaryScope temporaries;
  const std::string for_text(condition.for_text.text_or(""));
  if (!check_texts(table, index.key_text, for_text)) return std::nullopt;
  if (!for_text.empty() && !condition.for_block.is_block()) {
    const Value block = vgsMakeCodeblock(for_text);
    if (!block.is_block()) return std::nullopt;
    condition.for_block = block;
  }
  const KeyExpression key(table, index.key_text, index.key_block);
  IndexPrefix prefix;
  prefix.ucStat =
      static_cast<uint8_t>((index.unique ? kUniqueOrder : 0) | (condition.descending ? kDescendingOrder : 0));
  if (!key.is_valid() || !describe_keys(table, key.value(), prefix) || !table.stat.open) return std::nullopt;

  std::optional<DataFile> target = open_target(vgs_defext(index.file_name, ".idx"));
  if (!target) return std::nullopt;
  // Whoever holds the lock is using the file, so it stays.
  if (!vgs_lockf(target->handle(), LockfCommand::try_lock, 0)) {
    vgs_rte(Err::developer_warning, "could not lock index file");
    return std::nullopt;
  }
  const std::string path = target->path();
  bool created = false;
  const ScopeExit remove_on_failure([&] {
    if (!created) (void)platform::remove_file(path);
  });
  IndexFile file(std::move(*target), prefix, texts_of(table, index, for_text, prefix.key_format().type()), false);
  created = fill(table, file, {key, file.keys(), condition, index.keep, path, index.key_text});
  if (!created) return std::nullopt;
  log_index_step("diIdxCreate() end");
  return path;
}

bool diIdxReindex(IndexDescriptor& order, OrderCondition condition) {
  log_index_step("diIdxReindex()");
  IndexFile& file = order.file;
  condition.for_block = order.bFor;
  std::optional<KeySort> sort = collect_keys(
      order.table, {order.key, file.keys(), condition, false, order.path(), std::string(file.texts().acKeyExp())});
  const bool collected = sort.has_value();
  if (!collected) sort.emplace(file.keys(), 0);

  order.cursor.reset();
  order.vOldKey.reset();
  order.fault_reported = false;
  if (switches[Switch::intelcompat]) file.header.ucStat &= static_cast<uint8_t>(~kBigEndian);
  const bool built = write_tree(order.table, file, *sort);
  if (!built && !file.fault()) file.start_afresh();
  file.header.usIdxWrCnt = file.header.ucDbfWrCnt;
  file.write_first_page();
  return order.is_sound() && order.sync() && collected && built;
}

}  // namespace dv

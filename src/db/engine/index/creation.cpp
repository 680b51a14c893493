#include "db/engine/index/creation.h"

#include <algorithm>

#include "core/eval/evaluator.h"
#include "core/file/names.h"
#include "core/file/open.h"
#include "core/language/language.h"
#include "core/runtime.h"
#include "core/settings.h"
#include "core/value/display.h"
#include "db/engine/index/file_swap.h"
#include "db/engine/index/record_scan.h"
#include "db/engine/index/tree_build.h"
#include "db/engine/lock/primitives.h"
#include "db/engine/pack/swap_note.h"
#include "db/engine/table/same_file.h"
#include "platform/filesystem.h"

namespace dv {
namespace {

constexpr const char* kOperation = "CreateIndex()";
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

// A file that is there keeps its contents until the new one takes its place: it may be the order that the scan follows.
// Nothing when there is none, or after an error.
std::optional<DataFile> open_existing(const std::string& path, const std::string& name, bool& failed) {
  constexpr auto kAccess = platform::Access::read_write;
  auto file = platform::File::open(path, {.access = kAccess, .regular_only = true});
  if (file) return DataFile(std::move(*file), path, kAccess);
  // Pages written into a FIFO or a device would be no index.
  failed = file.error() != ENOENT;
  if (failed) report_open_error(path, name, kAccess, file.error());
  return std::nullopt;
}

// All but page 0, which holds an empty tree until `finish_build`.
bool write_tree(DbfIdxState& table, IndexFile& file, KeySort& sort) {
  file.header.ucDbfWrCnt = table.pucHdr.write_counter();
  const bool written =
      file.start_afresh(diPlannedPages(sort.count(), file.layout().most_keys)) && diBuildPages(file, sort);
  report_sort_failure(sort);
  log_index_step("diBuildIdxFile() end");
  return written;
}

bool write_index(DbfIdxState& table, IndexFile& file, KeySort& sort) {
  return write_tree(table, file, sort) && file.finish_build();
}

// Builds the index at `path`, beside the file that is there unless others may use it or its folder takes no new file.
// The file is closed after.
bool build_file(DbfIdxState& table, IndexFile& file, const std::string& path, std::optional<DataFile> old,
                KeySort& sort) {
  std::optional<IndexSwap> swap;
  if (!old) {
    swap.emplace(path);
  } else if (!must_build_in_place(*old, !table.stat.exclusive)) {
    swap.emplace(*old);
  }
  bool built = false;
  if (swap && swap->create(file)) {
    built = write_index(table, file, sort) && swap->install(file, false);
  } else if (!swap || swap->folder_refuses()) {
    file.data() = std::move(*old);
    built = write_index(table, file, sort) && file.data().sync();
    if (!built) (void)platform::remove_file(path);
  }
  if (file.fault()) report_index_fault(table, file, path);
  return diCloseFile(file.data()) && built;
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

  const std::string name = vgs_defext(index.file_name, ".idx");
  const std::string path = vgs_abspath(vgs_pathname(name));
  if (!may_overwrite(path)) return vgs_rte(Err::developer_warning, "could not create index file"), std::nullopt;
  // What a build that died half-way left is finished first, so that the name has the old index or the new one.
  (void)recover_swap(path);
  bool failed = false;
  std::optional<DataFile> old = open_existing(path, name, failed);
  if (failed) return std::nullopt;
  // Whoever holds the lock is using the file, so it stays.
  if (old && !vgs_lockf(old->handle(), LockfCommand::try_lock, 0)) {
    vgs_rte(Err::developer_warning, "could not lock index file");
    return std::nullopt;
  }
  IndexFile file(DataFile(), prefix, texts_of(table, index, for_text, prefix.key_format().type()), false);
  std::optional<KeySort> sort = collect_keys(table, {key, file.keys(), condition, index.keep, path, index.key_text});
  if (!sort) return std::nullopt;
  // An order that was followed is closed first: that may still write to the old file.
  if (index.keep) send(table.self(), "clearindex");
  if (!build_file(table, file, path, std::move(old), *sort)) return std::nullopt;
  log_index_step("diIdxCreate() end");
  return path;
}

namespace {

// Over the file that others may have open: marked from the start, and left so by a failure.
bool rebuild_in_place(IndexDescriptor& order, const IndexPrefix& prefix, KeySort& sort) {
  IndexFile& file = order.file;
  file.header.ucStat = prefix.ucStat;
  const bool built = write_tree(order.table, file, sort);
  if (!built && !file.fault()) file.start_afresh(diPlannedPages(0, file.layout().most_keys));
  file.header.usIdxWrCnt = file.header.ucDbfWrCnt;
  return file.finish_build() && built;
}

// A failure leaves the old file, marked as asking for a rebuild. Where its folder takes no new file, it is built over.
bool rebuild_beside(IndexDescriptor& order, const IndexPrefix& prefix, KeySort& sort) {
  IndexFile& old = order.file;
  IndexFile built(DataFile(), prefix, old.texts(), old.is_exclusive());
  IndexSwap swap(old.data());
  const bool created = swap.create(built);
  if (!created && swap.folder_refuses()) return rebuild_in_place(order, prefix, sort);
  const bool made = created && write_tree(order.table, built, sort);
  built.header.usIdxWrCnt = built.header.ucDbfWrCnt;
  if (made && built.finish_build() && swap.install(built, true)) {
    old = std::move(built);
    return true;
  }
  if (built.fault()) report_index_fault(order.table, built, order.path());
  (void)old.mark_as_suspect();
  return false;
}

}  // namespace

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
  IndexPrefix prefix = file.header;
  if (switches[Switch::intelcompat]) prefix.ucStat &= static_cast<uint8_t>(~kBigEndian);
  const bool built = must_build_in_place(file.data(), false) ? rebuild_in_place(order, prefix, *sort)
                                                             : rebuild_beside(order, prefix, *sort);
  return built && order.is_sound() && order.sync() && collected;
}

}  // namespace dv

// Opening an index file, which is trusted in nothing.
#include "core/eval/evaluator.h"
#include "core/file/names.h"
#include "core/language/language.h"
#include "core/runtime.h"
#include "core/settings.h"
#include "core/text/text.h"
#include "db/engine/index/order.h"
#include "db/engine/lock/use_locks.h"
#include "db/engine/pack/swap_note.h"
#include "platform/filesystem.h"

namespace dv {
namespace {

constexpr const char* kOperation = "SetIndex()";

std::optional<DataFile> open_file(DbfIdxState& table, const std::string& name) {
  const bool read_only = table.stat.read_only;
  const WhenOpen when_open = index_open_kind == WhenOpen::warn && !read_only ? WhenOpen::refuse : index_open_kind;
  auto file = diOpenFile(name, read_only ? platform::Access::read : platform::Access::read_write, when_open);
  if (file) return std::move(*file);
  if (file.error() == EBUSY) {
    table.fail(kOperation, Err::developer_warning, format("index '%s' is already open, ignored", name.c_str()));
  } else if (flags.open_error && file.error() != platform::kNotRegularFile) {  // that one was told of by name
    vgs_rte(Err::file_open, format("cannot open index file '%s'", name.c_str()));
  }
  return std::nullopt;
}

bool has_mandatory_locks(unsigned mode) {
  constexpr unsigned kSetGroup = 02000, kGroupMayRun = 010;
  return (mode & (kSetGroup | kGroupMayRun)) == kSetGroup;
}

// Why page 0 will not do; empty when it will.
std::string objection_to(const IndexPrefix& prefix, const IndexTexts& texts, const char* path, int64_t size) {
  if (prefix.ucType == 'Q') return format("file %s;index version is 4.x or before", path);
  if (prefix.ucType == 'S' || prefix.ucType == 'T') {
    return format("for file %s, index version newer than executable", path);
  }
  if (prefix.ucType != kIndexFormat) {
    const std::string text = format("'%s' is not a valid Durvanta index file", path);
    vgs_rte(Err::file_read, text);
    return text;
  }
  if (!prefix.has_known_key_type()) return format("for file %s, illegal field type '%c'", path, prefix.ucKeyType);
  const char* flaw = prefix.flaw() ? prefix.flaw() : texts.flaw();
  // A file that ends inside a page was left half made by a change that stopped, and asks for a rebuild whatever it
  // holds.
  const bool whole_pages = size % kIndexPageSize == 0;
  if (!flaw && whole_pages && prefix.ulKeyCnt > size / kIndexPageSize * prefix.ulMaxKeyPg) flaw = "number of keys";
  return flaw ? format("for file %s, illegal %s", path, flaw) : "";
}

void report_short_file(const DataFile& file, int64_t size) {
  vgs_rte(Err::file_read,
          format("'%s' is not a valid Durvanta index file (size=%d)", file.path().c_str(), static_cast<int>(size)));
}

// Page 0 is read under the lock, so that it cannot be one that a build was replacing meanwhile.
std::optional<IndexFile> read_header(DbfIdxState& table, DataFile file, bool lock_exclusively) {
  const platform::FileInfo info = file.handle().info().value_or({});
  if (info.size < static_cast<int64_t>(kIndexPageSize)) return report_short_file(file, info.size), std::nullopt;
  if (has_mandatory_locks(info.mode)) {
    table.fail(kOperation, Err::developer_warning, "index has mandatory lock flag;shared operation will be impaired");
  }
  if (!table.stat.read_only && !lock_index_file(file, lock_exclusively || table.stat.exclusive)) return std::nullopt;
  const int64_t size = file.handle().size().value_or(0);
  PageBytes page;
  if (!file.read(0, page.data(), page.size()).moved(page.size())) return report_short_file(file, size), std::nullopt;

  const IndexPrefix prefix = IndexPrefix::load(page.data());
  const IndexTexts texts(page);
  if (const std::string text = objection_to(prefix, texts, file.path().c_str(), size); !text.empty()) {
    table.fail(kOperation, Err::wrong_idx_version, text, ErrorKind::fatal);
    return std::nullopt;
  }
  const bool exclusive = table.stat.exclusive && table.window.enabled;
  if (exclusive) file.map_for_reading(size);
  return IndexFile(std::move(file), prefix, texts, exclusive);
}

// False after the error of a text. Both are tried once, so that one that does what a file's text may not leaves the
// index unused.
bool compile_expressions(IndexDescriptor& order) {
  const TemporaryScope temporaries;
  const int refused = refusals_in_files();
  if (const std::string_view condition = order.file.texts().condition(); !condition.empty()) {
    const Value block = make_block_from_file(condition, order.path());
    if (!block.is_block() || evaluate_raw(order.table, block).is_error()) return false;
    order.bFor = block;
  }
  return order.key.is_valid() && !order.key.value().is_error() && refusals_in_files() == refused;
}

// What is wrong with a header whose keys are not of the kind, or for a text the length, that the key expression gives:
// the pages would be read as holding other keys than they do. Empty when the keys fit.
std::string key_misfit(IndexDescriptor& order) {
  const TemporaryScope temporaries;
  const KeyFormat& keys = order.file.keys();
  const Value value = order.key.value();
  const auto is_number = [](std::optional<KeyType> type) {
    return type == KeyType::number || type == KeyType::integer;
  };
  const std::optional<KeyType> type = key_type_of(value);
  if (type != keys.type() && !(is_number(type) && is_number(keys.type()))) {
    return key_mismatch_text(value, keys, order.path());
  }
  // A key such as TRIM(code) can have its length only on a record of the table, not on the blank one past the end. A
  // field has its width there too.
  const bool shows_length =
      (order.table.recno >= 1 && order.table.recno <= order.table.lastrec) || order.key.is_field();
  if (type != KeyType::text || !shows_length || value.text().size() == keys.length()) return "";
  return key_length_mismatch_text(value.text().size(), keys, order.path(), order.file.texts().acKeyExp());
}

bool has_current_weights(const IndexTexts& texts) {
  const ByteTable weights = current_language() ? current_language()->weights : ByteTable{};
  return texts.weights() == std::string_view(reinterpret_cast<const char*>(weights.data()), weights.size());
}

void warn_of_other_origin(const IndexDescriptor& order) {
  constexpr size_t kComparedLength = 19;
  DbfIdxState& table = order.table;
  const IndexTexts& texts = order.file.texts();
  if (order.file.keys().type() == KeyType::text && !has_current_weights(texts)) {
    table.fail(kOperation, Err::warning, "set correct sorting table for index");
  }
  const std::string_view name = platform::split_path(table.acFileName).name;
  if (!equal_ignoring_case(texts.table_name().substr(0, kComparedLength), name.substr(0, kComparedLength))) {
    table.fail(kOperation, Err::developer_warning,
               format("index (%s) was created with other DBF (%s)", order.path().c_str(), table.acFileName.c_str()));
  }
}

}  // namespace

bool lock_index_file(const DataFile& file, bool exclusively) {
  constexpr int kTracedLength = 1033;
  if ((exclusively ? diLockIndexExcl : diLockIndexShar)(file.handle(), kTracedLength, 0)) return true;
  vgs_rte(Err::developer_warning, format("File %s,cannot lock index %s;check r/w permission", file.path().c_str(),
                                         exclusively ? "exclusive" : "shared"));
  return false;
}

OrderLink diIdxOpen(DbfIdxState& table, std::string_view file_name, bool lock_exclusively,
                    std::string_view order_name) {
  const std::string name = vgs_defext(file_name, ".idx");
  // A rebuild that died while its new file took the index's name has left a note of how far it got.
  (void)recover_swap(vgs_abspath(vgs_pathname(name)));
  std::optional<DataFile> data = open_file(table, name);
  if (!data) return nullptr;
  std::optional<IndexFile> file = read_header(table, std::move(*data), lock_exclusively);
  if (!file) return nullptr;
  const auto order = std::make_shared<IndexDescriptor>(table, std::move(*file), order_name);
  if (!compile_expressions(*order)) return nullptr;
  if (const std::string misfit = key_misfit(*order); !misfit.empty()) {
    table.fail(kOperation, Err::wrong_idx_version, misfit, ErrorKind::fatal);
    return nullptr;
  }
  warn_of_other_origin(*order);
  // A file that a change left half made is not read until it is rebuilt; damage met here is reported at the first use.
  if (table.lastrec >= order->file.header.ulKeyCnt && !order->file.asks_for_rebuild()) order->cursor.first();
  order->file.set_aside_damage();
  return table.stat.open ? order : nullptr;
}

}  // namespace dv

#include "db/engine/table/same_file.h"

#include <algorithm>

#include "core/error/raise.h"

namespace dv {
namespace {

// Never destroyed, as tables may still close while the process exits.
std::vector<DbfIdxState*>& tables() {
  static auto* list = new std::vector<DbfIdxState*>;
  return *list;
}

bool stands_in_the_way(const DbfIdxState& other, ChainTest test, uint32_t record) {
  const bool holds_all = other.stat.exclusive || other.stat.file_locked;
  switch (test) {
    case ChainTest::record_lock: return holds_all || std::ranges::binary_search(other.paulLckList, record);
    case ChainTest::file_lock: return holds_all || !other.paulLckList.empty();
    case ChainTest::shared_open: return other.stat.exclusive;
    default: return true;
  }
}

}  // namespace

std::span<DbfIdxState* const> open_tables() { return tables(); }

void diFileChain(DbfIdxState& table, ChainOperation operation) {
  std::erase(tables(), &table);
  if (operation == ChainOperation::unlink) return;
  tables().push_back(&table);
  if (table.dbf.id() == platform::FileId{}) {
    vgs_rte(Err::developer_warning,
            "Warning: cannot get file characteristics;device/volume-serial = 0, inode/file-ident = 0/0");
  }
}

bool holds_records(const std::string& path, const DbfIdxState* except) {
  return std::ranges::any_of(tables(), [&](const DbfIdxState* table) {
    return table != except && (table->dbf.is_at(path) || table->dbt.is_at(path) || table->dbv.is_at(path));
  });
}

bool may_overwrite(const std::string& path) {
  if (!holds_records(path)) return true;
  vgs_rte(Err::file_create, format("'%s' belongs to an open database", path.c_str()));
  return false;
}

Chain diCheckChain(DbfIdxState& table, ChainTest test, uint32_t record) {
  Chain result = Chain::alone;
  for (const DbfIdxState* other : tables()) {
    if (other == &table || other->dbf.id() != table.dbf.id()) continue;
    if (stands_in_the_way(*other, test, record)) return Chain::conflict;
    result = Chain::compatible;
  }
  if (result == Chain::compatible && test == ChainTest::shared_open && develop_mode()) {
    table.fail("Init()", Err::developer_warning,
               format("database %s;is multiply opened in different work areas", table.acFileName.c_str()));
  }
  return result;
}

}  // namespace dv

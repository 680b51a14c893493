// What is open in the work areas: for programs, and as a printed report.
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "core/value/display.h"
#include "db/builtins/area/select.h"
#include "db/builtins/command/redirection.h"
#include "db/builtins/current_table.h"
#include "db/drivers/area/alias.h"
#include "db/drivers/info_codes.h"
#include "platform/system.h"

namespace dv {
namespace {

constexpr int kMostRelations = 8;
constexpr int kMostCallers = 20;
constexpr int kFileLock = -1;
constexpr int kCompact = 1, kDetailed = 2;

// The elements of an entry of DBFINFO() that are filled in afterwards, and of a record of DBFUSED().
enum InfoItem { kInfoArea = 1, kInfoRelations = 6, kInfoParents = 7 };
enum UsedItem { kArea = 1, kAlias, kFile, kMode, kOrder, kIndexes, kFilter, kRelations, kLocks };

Value info_entry(Value driver) {
  const WorkArea* area = vgsAreaOfObject(driver);
  const std::string mode =
      std::string(get(driver, "readonly").is_true() ? "R" : "") + (get(driver, "shared").is_true() ? "S" : "E");
  return array_of(area->areaNo, area->alias, mode, get(driver, "filespec"), get(driver, "indexcount"),
                  send(driver, "info", Info::relations_in_force), Value());
}

void note_parent(Value entries, int child, Value parent) {
  for (const Value entry : entries.elements()) {
    if (entry[kInfoArea].integer() != child) continue;
    if (!entry[kInfoParents].is_array()) entry[kInfoParents] = make_array();
    entry[kInfoParents].append(parent);
  }
}

Value indexes_here() {
  const Value indexes = make_array();
  for (const Value name : call("indexnames").elements()) {
    indexes.append(array_of(name, call("indexkey", indexes.size() + 1)));
  }
  return indexes;
}

Value relations_here() {
  const Value relations = make_array();
  const int count = std::min(call("dbrelcount").integer_or(0), kMostRelations);
  for (int n = 1; n <= count; ++n) {
    const int child = call("dbrselect", n).integer_or(0);
    if (child <= 0) break;
    relations.append(array_of(child, call("alias", child), call("dbrelation", n)));
  }
  return relations;
}

Value locks_here() {
  if (call("isdbflock").is_true()) return array_of(kFileLock);
  return call("isdbrlock").is_true() ? call("aclone", call("dbrlocklist")) : make_array();
}

Value used_record(WorkArea* area) {
  const AreaScope here(area);
  const std::string mode = {call("isdbexcl").is_true() ? 'E' : 'S',
                            table_property({}, "readonly").is_true() ? 'R' : 'W'};
  const Value indexes = indexes_here();
  return array_of(area->areaNo, call("alias"), table_property({}, "filespec"), mode,
                  indexes.size() > 0 ? call("indexord") : Value(0), indexes, call("dbfilter"), relations_here(),
                  locks_here());
}

// "OUTER/3 -> INNER/12"
std::string callers() {
  std::string chain;
  for (int level = 0; level <= kMostCallers; ++level) {
    const std::string name = call("procname", level).string();
    if (name.empty()) break;
    chain = format("%s/%d%s", name.c_str(), call("procline", level).integer(), chain.empty() ? "" : " -> ") + chain;
  }
  return chain;
}

std::string padded(Value text, size_t width) { return vgs_padstr(text.text(), width, ' ', Pad::right); }
bool is_exclusive(Value record) { return record[kMode].text().starts_with('E'); }
const char* read_only_note(Value record) { return record[kMode].text().ends_with('R') ? "READONLY" : ""; }

void print_compact(Value record, const std::string& area, size_t file_width) {
  call("qout", "  WA=" + area, padded(record[kAlias], kMaxAlias), padded(record[kFile], file_width),
       is_exclusive(record) ? "EXCL" : "SHAR", read_only_note(record),
       format("idx=%2d/%2d", record[kIndexes].size(), record[kOrder].integer()),
       format("relat=%2d", record[kRelations].size()), "filt=[" + record[kFilter].string() + "]");
}

void print_detailed(Value record, const std::string& area, bool alias_first) {
  const std::string alias = "Alias=" + padded(record[kAlias], kMaxAlias), number = "WorkArea=" + area;
  call("qout", "  " + (alias_first ? alias : number), alias_first ? number : alias);
  call("qqout", is_exclusive(record) ? " EXCLUSIVE" : " SHARED", read_only_note(record),
       "Name=" + record[kFile].string());
  for (int order = 1; order <= record[kIndexes].size(); ++order) {
    const Value index = record[kIndexes][order];
    call("qout", (order == record[kOrder].integer() ? "    *Index=" : "     Index=") + index[1].string());
    call("qout", "       key=" + index[2].string());
  }
  for (const Value relation : record[kRelations].elements()) {
    call("qout", format("     Relation to WA=%d", relation[1].integer()), "Alias=" + relation[2].string(),
         "Key=" + relation[3].string());
  }
  if (!record[kFilter].is_empty()) call("qout", "     Filter=" + record[kFilter].string());
  if (record[kLocks].size() > 0) call("qout", "     Lock=");
  for (const Value lock : record[kLocks].elements()) {
    call("qqout", lock.integer() == kFileLock ? "File-lock" : format("%.0f ", lock.number()));
  }
}

void print_report(Value records, int mode) {
  call("qout", "-- " + callers() + " on", call("date"), call("time"), " User", call("netname"),
       format("PID=%d", platform::process_id()));
  size_t file_width = 0;
  for (const Value record : records.elements()) file_width = std::max(file_width, record[kFile].text().size());
  for (const Value record : records.elements()) {
    const int width = static_cast<int>(std::to_string(records[records.size()][kArea].integer()).size());
    const std::string area = format("%*d", width, record[kArea].integer());
    std::abs(mode) == kCompact ? print_compact(record, area, file_width) : print_detailed(record, area, mode > 0);
  }
}

}  // namespace

// DBFINFO(): {area, alias, mode, file, index count, relation count, parent areas or NIL} for each open table.
DV_BUILTIN(dbfinfo) {
  const Value entries = make_array();
  for_each_table([&](Value driver) { entries.append(info_entry(driver)); });
  for (const Value entry : entries.elements()) {
    const AreaScope here(vgsAreaByNo(entry[kInfoArea].integer()));
    for (int n = 1; n <= entry[kInfoRelations].integer_or(0); ++n) {
      note_parent(entries, call("dbrselect", n).integer_or(0), entry[kInfoArea]);
    }
  }
  return entries;
}

// DBFUSED([nArea], [nMode], [cFile]): {area, alias, file, mode, order, indexes, filter, relations, locks} of the
// current area, of one, or with 0 of all. Mode 1 also prints a line for each and 2 the details: by alias, or if
// negative by area; on the console, or at the end of a file.
DV_PROCEDURE(dbfused) {
  const Args& args = frame.args;
  if (args.has(0) && !args.is_numeric(0)) return vgsAreaNumbers();
  const int wanted = args.integer_or(0, current_area_number()), mode = args.integer_or(1, 0);
  const bool prints = std::abs(mode) == kCompact || std::abs(mode) == kDetailed;

  std::vector<WorkArea*> areas(listed_areas().begin(), listed_areas().end());
  std::erase_if(areas, [&](const WorkArea* area) { return wanted > 0 && area->areaNo != wanted; });
  if (prints && mode > 0) std::sort(areas.begin(), areas.end(), [](auto* a, auto* b) { return a->alias < b->alias; });
  const Value records = make_array();
  for (const WorkArea* area : areas) records.append(area->areaNo);
  for (Var record : records.elements()) {
    if (WorkArea* area = vgsAreaByNo(record.integer())) record = used_record(area);
  }
  if (!prints) return records;

  if (args.text_or(2, "").empty()) {
    print_report(records, mode);
  } else if (Redirection file(vgs_flagto.altfile, flags.alternate, args.text(2), platform::StreamMode::append);
             file.is_open()) {
    print_report(records, mode);
    file.finish();
  }
  return records;
}

}  // namespace dv

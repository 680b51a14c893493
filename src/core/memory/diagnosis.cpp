#include "core/memory/diagnosis.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <span>

#include "core/frame/frame.h"
#include "core/memory/allocator.h"
#include "core/memory/block.h"
#include "core/startup/console.h"
#include "core/startup/quit.h"
#include "core/trace/callstack.h"
#include "core/trace/dump.h"
#include "core/trace/trace.h"

namespace dv {
namespace {

// Each is done when the diagnosis level is above it.
enum class Depth { table = 10, verify = 20, log = 30, dump = 40, poison = 50 };

constexpr TraceBits kTraceDamage = mask1(0x00300000);
constexpr long kCountedOverhead = 6;
constexpr long kCountedRecordSize = 32;
constexpr size_t kMaxDumpSize = 4096;

int diagnosis_level = 0;
std::FILE* diagnosis_file = nullptr;
long sequence = 0;
long byte_total = 0;
bool giving_up = false;  // the shut-down after a report allocates too, and must not report again

bool reaches(Depth depth) { return memory_diagnosis && diagnosis_level > static_cast<int>(depth); }

std::set<BlockHeader*>& live_table() {
  static auto& table = *new std::set<BlockHeader*>;  // blocks are released until the very end
  return table;
}

unsigned long address(const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); }

std::string running_statement() {
  return format("%s:%s:%d", current_frame->module_name, current_frame->procedure_name, current_frame->line);
}

void log_block(BlockHeader& block, long number, const char* event, size_t size, SourceLine where) {
  if (!reaches(Depth::log) || !diagnosis_file) return;
  std::fprintf(diagnosis_file, "%8lx %8ld %-2s%8zu%8ld %s %s:%d\n", address(block.payload()), number, event, size,
               byte_total, running_statement().c_str(), where.file_name(), where.line);
}

void log_damage(std::FILE* to, BlockHeader& block, SourceLine where) {
  std::fprintf(to, "%8lx %8ld C %8zu %s %s:%d\n", address(block.payload()), sequence, block.size,
               running_statement().c_str(), where.file_name(), where.line);
  std::fflush(to);
}

// The damaged block and the table's block below it. What lies between them is the heap's, and may be unreadable.
void dump_neighbourhood(BlockHeader& block) {
  const auto dump = [](BlockHeader& shown) {
    const size_t extent = BlockHeader::extent(shown.size);
    const size_t skipped = extent - std::min(extent, kMaxDumpSize);
    TST_DUMP(reinterpret_cast<char*>(&shown) + skipped, extent - skipped);
  };
  if (auto below = live_table().lower_bound(&block); below != live_table().begin()) dump(**--below);
  dump(block);
}

void report(const std::string& fault, BlockHeader& block, SourceLine where, bool with_dump = false) {
  if (std::exchange(giving_up, true)) return;
  OpenConsole();
  trace("\n\r\n*** MEMORY ERROR: %s\n\r", fault.c_str());
  vgs_printCallStack();
  if (kTraceDamage.on()) log_damage(stderr, block, where);
  if (with_dump) dump_neighbourhood(block);
  pause_for_reader(kLongPause);
  quit_after_failure();
}

std::span<char> poisoned_part(BlockHeader& block) { return {block.payload(), block.size + 1}; }

bool is_poisoned(BlockHeader& block) {
  return std::ranges::all_of(poisoned_part(block), [](char c) { return c == kGuardByte; });
}

void Mtab_add(BlockHeader& block) {
  if (!live_table().insert(&block).second && !reaches(Depth::poison)) {
    report(format("double entry %8lx", address(block.payload())), block, SourceLine::here());
  }
}

void Mtab_remove(BlockHeader& block) {
  if (live_table().erase(&block) == 0 && block.diagnosis_mark != kMadeBeforeDiagnosis) {
    report(format("not in table %8lx", address(block.payload())), block, SourceLine::here());
  }
}

// Takes a block off the books.
void retire(BlockHeader& block) {
  if (reaches(Depth::table)) Mtab_remove(block);
  if (block.diagnosis_mark != kMadeBeforeDiagnosis) byte_total -= static_cast<long>(block.size) + kCountedOverhead;
}

}  // namespace

void vgs_printCallStack() { trace("*** Program call stack: %s\n\r\n\r", vgsProcStackText()); }

void start_diagnosis(int level, std::string_view letters, std::FILE* file) {
  diagnosis_level = level;
  diagnosis_file = file;
  memory_diagnosis = letters.find('M') != std::string_view::npos;
  logging_allocations = memory_diagnosis && file;
}

void Mcheck(const void* block, SourceLine where) {
  BlockHeader& header = BlockHeader::of(block);
  if (header.is_intact() || giving_up || (reaches(Depth::poison) && is_poisoned(header))) return;
  if (diagnosis_file) log_damage(diagnosis_file, header, where);
  report("contents/boundary overwritten", header, where, reaches(Depth::dump));
}

void Mcheck_all(SourceLine where) {
  for (BlockHeader* block : live_table()) Mcheck(block->payload(), where);
}

void diagnose_before_allocation(SourceLine where) {
  if (reaches(Depth::verify)) Mcheck_all(where);
}

void diagnose_new_block(BlockHeader& block, const char* event, SourceLine where) {
  block.diagnosis_mark = 0;
  byte_total += static_cast<long>(block.size) + kCountedOverhead;
  if (reaches(Depth::table)) Mtab_add(block);
  if (reaches(Depth::log)) log_block(block, sequence++, event, block.size, where);
}

void diagnose_before_resize(BlockHeader& block, size_t new_size, SourceLine where) {
  retire(block);
  diagnose_before_allocation(where);
  log_block(block, sequence, "FR", new_size, where);
}

bool diagnose_release(BlockHeader& block, SourceLine where) {
  retire(block);
  if (reaches(Depth::log)) log_block(block, sequence++, "F", block.size, where);
  if (!reaches(Depth::poison)) return true;
  Mcheck(block.payload(), where);
  std::ranges::fill(poisoned_part(block), kGuardByte);
  Mtab_add(block);
  return false;
}

void Mlog_newvar(const void* record) {
  if (!logging_allocations) return;
  std::fprintf(diagnosis_file, "%8lx %8ld MV %8ld%8ld %s\n", address(record), sequence++, kCountedRecordSize,
               byte_total, running_statement().c_str());
}

void Mlog_freevar(const void* record) {
  if (!logging_allocations) return;
  std::fprintf(diagnosis_file, "%8lx %8ld FV %s\n", address(record), sequence++, running_statement().c_str());
}

}  // namespace dv

// Skipping through a one-to-many relation: the parent stays on its record for as long as the child has another for it.
#include "core/eval/evaluator.h"
#include "core/startup/quit.h"
#include "db/builtins/current_table.h"
#include "db/drivers/area/selection.h"
#include "db/drivers/info_codes.h"

namespace dv {
namespace {

constexpr int kDeepestRelation = 20;

int depth = 0;

// The first relation of the current area.
class OneToMany {
 public:
  OneToMany(Value parent, Value child) : parent_(parent), child_(child), key_text_(call("dbrelation").string()) {}

  bool child_matches() const {
    const Value wanted = parent_key();
    const AreaScope there = AreaScope::of_driver(child_);
    // The blank record at EOF belongs to no parent, not even to one with a blank key.
    if (get(child_, "eof").is_true()) return false;
    const Value key = child_key();
    return same_family(wanted.type(), key.type()) && !key_text_.empty() && wanted == key;
  }

  Value skip_child() const {
    send(parent_, "ignorerelation", true);
    const ScopedValue deeper(depth, depth + 1);
    const AreaScope there = AreaScope::of_driver(child_);
    return call("dbskiprelation", 1);
  }

  // Lets the child follow again, starting from the parent's first record in it.
  void rewind_child() const {
    send(parent_, "ignorerelation", false);
    if (!key_text_.empty() && send(child_, "indexord").integer_or(0) > 0) send(child_, "seek", parent_key());
  }

 private:
  Value parent_key() const { return snapshot(exp_eval(key_text_)); }

  // Computed by the order's own block, which keeps to what its file may do.
  Value child_key() const {
    const Value block = send(child_, "orderinfo", OrderInfo::key_block);
    return block.is_block() ? eval(block) : Value(vgs_empty_str);
  }

  Value parent_, child_;
  std::string key_text_;
};

}  // namespace

// DBSKIPRELATION([nCount]): DBSKIP() that visits a record once for each of its records in the child.
DV_PROCEDURE(dbskiprelation) {
  const CurrentTable parent(kOptional);
  if (parent.is_missing()) return 0;
  const int count = frame.args.integer_or(0, 1);
  if (count == 0 || call("dbrelcount").integer_or(0) == 0 || !call("dbrelmulti").is_true()) {
    send(parent, "ignorerelation", false);
    return send(parent, "skip", count);
  }
  if (depth > kDeepestRelation) {
    call("alert", "too deep recursion in;" + call("procstack").string());
    vgs_quit();
  }
  const Value child = send(parent, "relationobject");
  if (!vgsAreaOfObject(child)) {
    if (depth == 0) send(parent, "ignorerelation", false);
    return send(parent, "skip", count);
  }
  const OneToMany relation(parent, child);
  const bool on_child_record = relation.child_matches();
  if (on_child_record) {
    const Value moved = relation.skip_child();
    if (relation.child_matches()) return moved;
  }
  relation.rewind_child();
  return send(parent, "skip", on_child_record ? 1 : count);
}

}  // namespace dv

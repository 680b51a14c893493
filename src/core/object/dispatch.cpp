// Messages.
#include "core/object/dispatch.h"

#include "core/object/arguments.h"
#include "core/object/name_cache.h"
#include "core/object/receiver.h"
#include "core/runtime.h"

namespace dv {
namespace {

bool has_self(int argc, DVvar** argv) {
  if (argc >= 1 && argv && argv[0]) return require_object(argv[0]);
  vgs_rte(Err::illegal_type, "at least one parameter = object self is required");
  return false;
}

const ARR_HEAD* method_table_of(const DVvar* object) {
  if (!is_object(object->VAR_TYPE) || object->head()->ARR_DIM <= kMethodTableElement) return nullptr;
  const DVvar* table = object->head()->ARR_BUFF[kMethodTableElement];
  return table->VAR_TYPE == Type::array ? table->head() : nullptr;
}

}  // namespace

bool require_object(const DVvar* v) {
  if (is_object(v->VAR_TYPE)) return true;
  vgs_rte(Err::illegal_type, "object required");
  return false;
}

const Routine* find_member(const DVvar* object, std::string_view name, MemberKind kind, bool super) {
  const int running = current_frame->inh_level;
  int level = running == kNotInMethod ? kNotInMethod : running - 1;
  return routine_in_slot(object, vgsLocateMethod(name, descriptor_of(object), kind, level, super));
}

DVvar* report_missing_member(Err error, const char* what, const DVvar* object, std::string_view name) {
  const std::string& class_name = descriptor_of(object).class_name();
  const std::string member(name);
  vgs_rte(error, class_name.empty() ? format("Class for %s '%s' has not been instantiated yet", what, member.c_str())
                                    : format("Class '%s' has no %s '%s'", class_name.c_str(), what, member.c_str()));
  return vgs_nil;
}

const Routine* routine_in_slot(const DVvar* object, int slot) {
  const ARR_HEAD* table = method_table_of(object);
  if (!table || slot < 0 || slot >= table->ARR_DIM) return nullptr;
  const DVvar* block = table->ARR_BUFF[slot];
  return is_block(block->VAR_TYPE) ? block->payload.shared.routine : nullptr;
}

DVvar* csdoinit(DVvar* object, int argc, DVvar** argv) {
  if (!require_object(object)) return object;
  const Routine* init = routine_in_slot(object, cached_slot("init", descriptor_of(object), MemberKind::method));
  return init ? PrefixedArguments({object}, {argc, argv}).pass_to(*init) : object;
}

DVvar* csdometh(std::string_view name, int slot, bool super, int argc, DVvar** argv) {
  if (!has_self(argc, argv)) return vgs_nil;
  const Routine* method = super ? nullptr : routine_in_slot(argv[0], slot);
  return method ? method->run(argc, argv, nullptr) : csnodome(name, super, argc, argv);
}

DVvar* csnodome(std::string_view name, bool super, int argc, DVvar** argv) {
  if (!has_self(argc, argv)) return vgs_nil;
  const Routine* method = find_member(argv[0], name, MemberKind::method, super);
  return method ? method->run(argc, argv, nullptr) : csnometh(name, argc, argv, super);
}

DVvar* csnometh(std::string_view name, int argc, DVvar** argv, bool super) {
  if (!has_self(argc, argv)) return vgs_nil;
  const Routine* fallback = find_member(argv[0], "nomethod", MemberKind::method, super);
  if (!fallback) return report_missing_member(Err::illegal_method, "method", argv[0], name);
  return PrefixedArguments({argv[0], cre_tmptext(name)}, Args(argc, argv).from(1)).pass_to(*fallback);
}

int vgsIsMethod(DVvar* object, std::string_view name, MemberKind kind) {
  if (!require_object(object)) return kNotFound;
  const int slot = cached_slot(name, descriptor_of(object), kind);
  return routine_in_slot(object, slot) ? slot : kNotFound;
}

const Routine& vgsGetMethod(DVvar* object, std::string_view name, int slot) {
  if (const Routine* method = routine_in_slot(object, slot)) return *method;
  if (require_object(object)) {
    const ARR_HEAD* table = method_table_of(object);
    const bool has_slot = table && slot >= 0 && slot < table->ARR_DIM;
    vgs_rte(Err::illegal_method,
            format("method '%s' not %s for this object", std::string(name).c_str(), has_slot ? "linked" : "available"));
  }
  return *vgs_nil_block->payload.shared.routine;
}

}  // namespace dv

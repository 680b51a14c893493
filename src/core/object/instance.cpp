// Objects and their instance variables.
#include "core/object/arguments.h"
#include "core/object/dispatch.h"
#include "core/object/receiver.h"
#include "core/runtime.h"
#include "core/text/text.h"
#include "core/variable/symbols.h"

namespace dv {
namespace {

DVvar* element_at(const DVvar* object, int index) {
  if (!is_object(object->VAR_TYPE) || index < 0 || index >= object->head()->ARR_DIM) return nullptr;
  return object->head()->ARR_BUFF[index];
}

DVvar* read_or_assign(DVvar* variable, DVvar* value) { return value ? cpy_var(variable, value) : variable; }

DVvar* run_accessor(const Routine& accessor, DVvar* object, DVvar* value) {
  DVvar* arguments[] = {object, value};
  return accessor.run(value ? 2 : 1, arguments, nullptr);
}

DVvar* use_storage(DVvar* object, DVvar* property, DVvar* value, bool direct) {
  const int index = property->payload.property.storage;
  if (DVvar* storage = index > 0 ? element_at(object, index) : nullptr) return read_or_assign(storage, value);
  if (index != kNotFound) {
    DV_TRACE(kTraceFirstMask, "*** vgsAcAs(%p, %p, %p, %d) not found directly iTmp=%d arrSize=%d %s\n", object,
             property, value, direct, index, object->head()->ARR_DIM, vgsCallstack());
  }
  return nullptr;
}

// Under SUPER as well, the most derived fallback of the whole chain answers.
DVvar* use_fallback(DVvar* object, std::string_view name, bool super, DVvar* value) {
  int level = kNotInMethod;
  const Routine* fallback = routine_in_slot(
      object,
      vgsLocateMethod(value ? "noivarput" : "noivarget", descriptor_of(object), MemberKind::method, level, super));
  return fallback ? PrefixedArguments({object, cre_tmptext(name)}, {value ? 1 : 0, &value}).pass_to(*fallback)
                  : nullptr;
}

DVvar* find_and_use(DVvar* object, std::string_view name, bool super, DVvar* value) {
  if (super) {
    const MemberKind kind = value ? MemberKind::assign : MemberKind::access;
    if (const Routine* accessor = find_member(object, name, kind, true)) return run_accessor(*accessor, object, value);
  } else if (DVvar* element = element_at(object, vgsLocateInstance(name, descriptor_of(object)))) {
    return vgsAcAs(object, element, value, false);
  }
  return use_fallback(object, name, super, value);
}

}  // namespace

DVvar* cre_object(int variables, const xObject& descriptor, DVvar* method_table) {
  DVvar* object = cscrearr(cre_tmpvar(), kFirstVariableElement + variables, Fill::nil);
  set_pvar(object->head()->ARR_BUFF[kDescriptorElement], const_cast<xObject*>(&descriptor));
  cpy_var(object->head()->ARR_BUFF[kMethodTableElement], method_table);
  object->VAR_TYPE = Type::object;
  return object;
}

DVvar* cssdefau(DVvar* object, int element, Type type, DVvar* value) {
  DVvar* variable = element_at(object, element);
  if (!variable) return vgs_nil;
  if (type != Type::nil) vgsSetFixedEmpty(variable, type);
  if (value) cpy_var(variable, value);
  return variable;
}

DVvar* vgsDoSpecial(DVvar* object, int element, int storage, int access_slot, int assign_slot) {
  DVvar* property = element_at(object, element);
  const int slots = Value(element_at(object, kMethodTableElement)).size();
  const auto in_range = [](int index, int size) { return index >= kNotFound && index < size; };
  if (!property || !in_range(storage, object->head()->ARR_DIM) || !in_range(access_slot, slots) ||
      !in_range(assign_slot, slots)) {
    DV_TRACE(kTraceFirstMask, "** vgsDoSpecial() going out DIM=%d iInst=%d iSpec=%d, iAcc=%d iAss=%d %s\n",
             is_object(object->VAR_TYPE) ? object->head()->ARR_DIM : 0, storage, element, access_slot, assign_slot,
             vgsCallstack());
    return vgs_false;
  }
  property->VAR_TYPE = Type::property;
  property->VAR_STYPE = Mode::fixed;
  property->payload.property = {storage, access_slot, assign_slot};
  return vgs_true;
}

DVvar* vgsAcAs(DVvar* object, DVvar* element, DVvar* value, bool direct) {
  DV_TRACE(kTraceAccessors, "  AcAs with type %c, direct %d, assign %p, instance %p %s\n", letter(element->VAR_TYPE),
           direct, value, element, vgsCallstack());
  if (element->VAR_TYPE != Type::property) return read_or_assign(element, value);
  if (direct) return use_storage(object, element, value, direct);

  const int slot = value ? element->payload.property.assign : element->payload.property.access;
  DV_TRACE(kTraceAccessors, "  AcAs %s slot %d %s\n", value ? "assign" : "access", slot, vgsCallstack());
  if (const Routine* accessor = routine_in_slot(object, slot)) return run_accessor(*accessor, object, value);
  if (slot != kNotFound) {
    vgs_rte(Err::illegal_method, value ? "Assign method not linked in" : "Access method not linked in");
    return nullptr;
  }
  return current_frame->inh_level == kNotInMethod ? nullptr : use_storage(object, element, value, direct);
}

DVvar* DoInst(DVvar* object, std::string_view name, int element, bool direct, DVvar* value) {
  if (!require_object(object)) return vgs_nil;
  DVvar* known = element_at(object, element);
  DVvar* result = known ? vgsAcAs(object, known, value, direct) : nullptr;
  const char* outcome = result ? "found" : "not found";
  if (!result) result = vgsNoIVar(object, name, false, value);
  DV_TRACE(kTraceObjects, "%s/%d DoInst '%s' %s # %d, direct %d, assign %p return=%p %s\n",
           SourceLine::here().file_name(), __LINE__, std::string(name).c_str(), outcome, element, direct, value, result,
           vgsCallstack());
  return result;
}

DVvar* vgsNoIVar(DVvar* object, std::string_view name, bool super, DVvar* value) {
  if (!require_object(object)) return vgs_nil;
  DVvar* result = find_and_use(object, name, super, value);
  return result ? result : report_missing_member(Err::illegal_instance, "instance", object, name);
}

DVvar* GetObj(DVvar* object, int position) {
  if (!object) {
    vgs_rte_intern(Err::null_pointer, "GetObj: null obj pointer");
  } else if (!is_object(object->VAR_TYPE)) {
    vgs_rte(Err::wrong_arg_type, format("GetObj: object required, cannot be '%c'", letter(object->VAR_TYPE)));
  } else if (position < 1 || position > object->head()->ARR_DIM) {
    vgs_rte(Err::out_of_range,
            format("GetObj: internal index %d not in limits (1..%d)", position, object->head()->ARR_DIM));
  } else {
    return element_at(object, position - 1);
  }
  return vgs_nil;
}

DVvar* vgs_obj_member(DVvar* object, std::string_view name, bool include_hidden, MemberKind* kind) {
  const std::string key = lower_case(name.substr(0, kSignificantName));
  const xObject& descriptor = descriptor_of(object);
  for (const ClassRecord& record : include_hidden ? xObject::Records(descriptor.variables) : descriptor.instances()) {
    if (record.pacName != key || (!include_hidden && record.kind() != MemberKind::exported)) continue;
    if (kind) *kind = record.kind();
    return element_at(object, record.iPosition);
  }
  return nullptr;
}

}  // namespace dv

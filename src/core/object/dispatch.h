// Creating objects, sending messages, reaching instance variables. In every argument vector self comes first. After
// an error the answer is NIL. `send`, `get` and `put` in core/author/call.h are the comfortable forms.
#pragma once

#include "core/object/descriptor.h"

namespace dv {

DVvar* cre_object(int variables, const xObject& descriptor, DVvar* method_table);
DVvar* cssdefau(DVvar* object, int element, Type type, DVvar* value);  // `value` may be null
DVvar* vgsDoSpecial(DVvar* object, int element, int storage, int access_slot, int assign_slot);
DVvar* csdoinit(DVvar* object, int argc, DVvar** argv);  // these arguments lack self

DVvar* csdometh(std::string_view name, int slot, bool super, int argc, DVvar** argv);
DVvar* csnodome(std::string_view name, bool super, int argc, DVvar** argv);
DVvar* csnometh(std::string_view name, int argc, DVvar** argv, bool super);

// These read when `value` is null and assign otherwise.
DVvar* DoInst(DVvar* object, std::string_view name, int element, bool direct, DVvar* value);
DVvar* vgsAcAs(DVvar* object, DVvar* element, DVvar* value, bool direct);  // null when it cannot serve
DVvar* vgsNoIVar(DVvar* object, std::string_view name, bool super, DVvar* value);

const Routine* routine_in_slot(const DVvar* object, int slot);  // null when there is none
int vgsIsMethod(DVvar* object, std::string_view name, MemberKind kind = MemberKind::method);
const Routine& vgsGetMethod(DVvar* object, std::string_view name, int slot);

DVvar* GetObj(DVvar* object, int position);  // counted from 1
DVvar* vgs_obj_member(DVvar* object, std::string_view name, bool include_hidden, MemberKind* kind = nullptr);

}  // namespace dv

// Switches that change how values are stored and named. Each setter answers the previous state.
#pragma once

namespace dv {

int sw_comprs_get();  // text written to a variable-length field is packed
int sw_comprs_set(int state);
int sw_intelcompat_get();  // new indexes are little-endian
int sw_intelcompat_set(int state);
int sw_intvar_get();  // VALTYPE() tells "I" and "F" from "N"
int sw_intvar_set(int state);
int sw_vtype_get();  // VALTYPE() reports the kind of a variable-length value
int sw_vtype_set(int state);

bool vgsFlagsSoftseek();  // SET SOFTSEEK
bool vgsFlagsUnique();    // SET UNIQUE

}  // namespace dv

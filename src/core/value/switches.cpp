#include "core/value/switches.h"

#include <utility>

#include "core/settings.h"

namespace dv {
namespace {

int comprs = 0;
int intelcompat = 0;
int intvar = 0;
int vtype = 0;

}  // namespace

int sw_comprs_get() { return comprs; }
int sw_comprs_set(int state) { return std::exchange(comprs, state); }
int sw_intelcompat_get() { return intelcompat; }
int sw_intelcompat_set(int state) { return std::exchange(intelcompat, state); }
int sw_intvar_get() { return intvar; }
int sw_intvar_set(int state) { return std::exchange(intvar, state); }
int sw_vtype_get() { return vtype; }
int sw_vtype_set(int state) { return std::exchange(vtype, state); }

bool vgsFlagsSoftseek() { return flags.softseek; }
bool vgsFlagsUnique() { return flags.unique; }

}  // namespace dv

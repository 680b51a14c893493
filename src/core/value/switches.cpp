#include "core/value/switches.h"

#include <utility>

#include "core/settings.h"

namespace dv {
namespace {

int comprs = 0;

}  // namespace

int sw_comprs_get() { return comprs; }
int sw_comprs_set(int state) { return std::exchange(comprs, state); }
int sw_intelcompat_get() { return switches[Switch::intelcompat]; }
int sw_intelcompat_set(int state) { return std::exchange(switches[Switch::intelcompat], state); }
int sw_intvar_get() { return switches[Switch::intvar]; }
int sw_intvar_set(int state) { return std::exchange(switches[Switch::intvar], state); }
int sw_vtype_get() { return switches[Switch::mvtype]; }
int sw_vtype_set(int state) { return std::exchange(switches[Switch::mvtype], state); }

bool vgsFlagsSoftseek() { return flags.softseek; }
bool vgsFlagsUnique() { return flags.unique; }

}  // namespace dv

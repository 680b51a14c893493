// Setting, listing and deleting breakpoints. An argument of the wrong type counts as absent.
#include <algorithm>

#include "core/debugger/breakpoints.h"
#include "core/runtime.h"
#include "core/text/text.h"
#include "core/variable/symbols.h"

namespace dv {
namespace {

// A method's procedure is named "class:member" and one of these.
struct Suffix {
  std::string_view text;
  MemberKind kind;
};
constexpr Suffix kSuffixes[] = {{"_me", MemberKind::method}, {"_ac", MemberKind::access}, {"_as", MemberKind::assign}};
constexpr size_t kSuffixLength = 3;

struct MemberName {
  std::string name;
  Suffix suffix;
};

std::optional<int> slot_in(Value argument) {
  return argument.is_numeric() ? std::optional(argument.integer()) : std::nullopt;
}

// `place` is ([nLine], [nSlot]).
bool break_in(std::string_view name, Args place) {
  return breakpoints.set({std::max(place.integer_or(0, 0), Breakpoint::kAnyLine), lower_case(name)}, slot_in(place[1]));
}

bool is_linked(std::string_view function) { return call("isfunction", function).is_true(); }

std::string_view calling_module() {
  const proc_frame* frame = current_frame->previous;
  while (frame && frame->line < 0) frame = frame->previous;
  return frame ? frame->module_name : "";
}

// Only the last letter of a suffix counts. None for one that is unknown.
std::optional<MemberName> parse_member(std::string_view written) {
  std::string name = lower_case(written);
  if (name.size() <= kSuffixLength || name[name.size() - kSuffixLength] != '_') return MemberName{name, kSuffixes[0]};
  for (const Suffix& suffix : kSuffixes) {
    if (suffix.text.back() != name.back()) continue;
    name.resize(name.size() - kSuffixLength);
    return MemberName{suffix.kind == MemberKind::method ? name : name.substr(0, kSignificantName), suffix};
  }
  return std::nullopt;
}

// An inherited member runs under the name of the class that implements it.
std::optional<std::string> implementing_class(const xObject& descriptor, const MemberName& member) {
  int level = kNotFound;
  for (const ClassRecord& record : descriptor.members()) {
    if (record.kind() == member.suffix.kind && record.pacName == member.name) level = std::max(level, record.iLevel);
  }
  return level == kNotFound ? std::nullopt : std::optional(descriptor.chain()[level].pacName);
}

std::optional<std::string> class_to_break_in(Value target, const MemberName& member) {
  if (target.is_object()) return implementing_class(descriptor_of(target), member);
  if (target.is_text() && is_linked(target.string() + "new")) return target.string();
  return std::nullopt;
}

std::string listed(int slot, const Breakpoint& breakpoint) {
  if (breakpoint.line == Breakpoint::kExpression) return format("BP%d: %s", slot, breakpoint.text.c_str());
  return format("BP%d: %11s (%5d)", slot, breakpoint.text.c_str(), breakpoint.line);
}

}  // namespace

// BREAKPOINT(cProcedure, [nLine], [nSlot]): whether it was set. Line 0 is every line.
DV_BUILTIN(breakpoint) {
  return args.is_text(0) && is_linked(args.text(0)) && break_in(args.text(0).substr(0, kSignificantName), args.from(1));
}

// BREAKFILE([cModule], [nLine], [nSlot]): the same for a module; by default the one being debugged.
DV_BUILTIN(breakfile) {
  const bool named = args.is_text(0);
  if (!named && !args.is_numeric(0)) return false;
  const std::string_view module = named ? args.text(0) : calling_module();
  return !module.empty() && break_in(module.substr(0, kSignificantName), args.from(named ? 1 : 0));
}

// BREAKEXP(cExpression, [nSlot]): stops at any statement before which the expression is true.
DV_BUILTIN(breakexp) {
  const std::string expression(args.text_or(0, ""));
  return !expression.empty() && breakpoints.set({Breakpoint::kExpression, expression}, slot_in(args[1]));
}

// BREAKMETH(cClass | oObject, cMethod, [nLine], [nSlot]): "name_ac" is an ACCESS and "name_as" an ASSIGN.
DV_BUILTIN(breakmeth) {
  const auto member = args.is_text(1) ? parse_member(args.text(1)) : std::nullopt;
  const auto owner = member ? class_to_break_in(args[0], *member) : std::nullopt;
  return owner && break_in(*owner + ":" + member->name + std::string(member->suffix.text), args.from(2));
}

// BREAKVIEW([cMode], [nSlot]): prints the breakpoints, in mode "D" after deleting one.
DV_BUILTIN(breakview) {
  if (starts_with_ignoring_case(args.text_or(0, ""), "d")) {
    breakpoints.remove(std::clamp(args.integer_or(1, 1), 1, Breakpoints::kUserSlots));
  }
  for (int slot = 1; slot <= Breakpoints::kUserSlots; ++slot) {
    if (breakpoints.at(slot).line != Breakpoint::kFree) call("qout", listed(slot, breakpoints.at(slot)));
  }
  return vgs_empty_str;
}

}  // namespace dv

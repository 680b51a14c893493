// Defining functions: native built-ins, procedures with a frame, and code blocks.
#pragma once

#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

#include "core/author/args.h"
#include "core/frame/frame.h"
#include "core/link/descriptor.h"

namespace dv {

// A procedure's frame. Its end, by return or by BREAK, releases its temporaries and PRIVATEs.
class Frame : Pinned {
 public:
  Frame(const char* module_name, const char* name, int line, Args arguments);
  ~Frame();

  // Parameter `n`, counted from 0: the caller's variable when it came by reference, else a variable of this frame.
  // The first use binds it, so a declared type is checked there (902, or 346 when missing).
  Var param(int n, Type type = Type::nil) { return bind(n, {type}); }
  Var optional_param(int n, Type type) { return bind(n, {type, true}); }
  Var object_param(int n, const char* class_name, bool optional = false) {
    return bind(n, {Type::class_object, optional, class_name});
  }

  // A LOCAL. One made inside a Loop lasts for that pass.
  Var local(Value initial = {});
  Var typed_local(Type type);

  // Declares the result's type; another raises 201.
  void returns(Type type, const char* class_name = "") { result_ = {type, false, class_name}; }

  // The statement hook: the break key, the debugger and the line that error reports show.
  void line(int number);

  // Ends the frame and answers the result as a temporary of the caller.
  DVvar* finish(Value result);
  // The same for a code block's frame (see vgs_block_end).
  DVvar* finish_block(Value result);
  // The same for a code block whose caller does not take the result: it is dropped where nothing could tell.
  void finish_block_for_effect(Value result);

  proc_frame& record() { return record_; }

  const Args args;

 private:
  static constexpr int kFewParameters = 8;

  Var bind(int n, const Declaration& declared);
  void release_parameters();
  void hand_over(Value result);

  proc_frame record_;
  DVvar* bound_[kFewParameters];                     // cleared by the first bind: most blocks bind no parameter
  std::unique_ptr<std::vector<DVvar*>> more_bound_;  // made by the first bind beyond them: most frames bind few
  bool has_bound_ = false;
  Declaration result_;
  bool finished_ = false;
};

// Releases the temporaries made in its scope: at its end, and on request.
//   for (Loop pass; !call("eof").is_true(); call("dbskip", 1)) {
//     pass.release_temporaries();
// No Value made inside survives that. Keep one in a LOCAL made before the loop, or return `pass.keep(value)`.
class Loop : Pinned {
 public:
  Loop() = default;
  ~Loop() { release_temporaries(); }

  void release_temporaries() { del_tmpvars(mark_); }
  Value keep(Value value) {
    const Value kept = keep_result(mark_, value);
    mark_ = tmpvar_cnt;
    return kept;
  }

 private:
  int mark_ = tmpvar_cnt;
};
using TemporaryScope = Loop;

// The frame of a running code block.
class Block : public Frame {
 public:
  Block(const char* module_name, const char* name, int line, Args arguments, DVvar** captured)
      : Frame(module_name, name, line, arguments), captured_(captured) {}

  Var captured(int n) const { return Var(captured_[n]); }

 private:
  DVvar** captured_;
};

// How a block shows in the call stack, and how many parameters it declares.
struct BlockInfo {
  int parameters = 0;
  const char* module_name = "durvanta";
  const char* name = "codeblock";
  int line = kNoLine;
};

using BlockBody = Value (*)(Block& block);
Value make_block_over(const BlockInfo& info, BlockBody body, std::span<DVvar* const> captured);
// Whether `block` is a native block made with `body`, for a caller that knows what that body answers.
bool runs_body(Value block, BlockBody body);

// A Var is captured as the variable itself, which then lives as long as the block. Anything else is copied.
template <class T>
DVvar* capture(const T& value) {
  if constexpr (std::derived_from<T, Var>) return value.record();
  return snapshot(value);
}

// {|n| total += n} is
//   make_block([](Block& b) -> Value { return b.captured(0) += b.param(0); }, total)
// The body is a plain function, so it cannot keep a C++ reference that would dangle.
template <class... Captures>
Value make_block(const BlockInfo& info, BlockBody body, const Captures&... captures) {
  DVvar* const captured[] = {capture(captures)..., nullptr};
  return make_block_over(info, body, {captured, sizeof...(captures)});
}

template <class... Captures>
Value make_block(BlockBody body, const Captures&... captures) {
  return make_block(BlockInfo{}, body, captures...);
}

DVvar* run_in_frame(const char* module_name, const char* name, int line, Args args, Value (*body)(Frame&));

// What a built-in that only computes answers when there is no memory for what it makes, in a std::string or a
// std::vector on the way: error 301, as for any text that cannot be had, and the caller goes on with the error value.
[[gnu::cold]] DVvar* refuse_for_want_of_memory(const char* builtin);

}  // namespace dv

#define DV_NATIVE(name, reach)                                                                                   \
  static ::dv::Value dv_body_##name(::dv::Args args);                                                            \
  static ::dv::DVvar* dv_entry_##name(int argc, ::dv::DVvar** argv) {                                            \
    if constexpr (reach != ::dv::Reach::computes) {                                                              \
      return dv_body_##name({argc, argv});                                                                       \
    } else {                                                                                                     \
      try {                                                                                                      \
        return dv_body_##name({argc, argv});                                                                     \
      } catch (const std::bad_alloc&) {                                                                          \
      } catch (const std::length_error&) {                                                                       \
      }                                                                                                          \
      return ::dv::refuse_for_want_of_memory(#name);                                                             \
    }                                                                                                            \
  }                                                                                                              \
  static const ::dv::Descriptor dv_link_##name(::dv::Descriptor::Kind::runtime_function, #name, dv_entry_##name, \
                                               reach);                                                           \
  static ::dv::Value dv_body_##name([[maybe_unused]] ::dv::Args args)

// A native built-in: the body sees `Args args` and returns a Value. It opens no frame. It is taken to act beyond its
// answer, so an expression that a file brought may not call it.
#define DV_BUILTIN(name) DV_NATIVE(name, ::dv::Reach::acts)

// A built-in that only computes its answer from its arguments, the clock and the current record: a text, number, date
// or conversion function, or one that reads a field. Index keys and conditions that files bring may call it. It
// changes nothing, so when the memory for what it makes runs out it can stop where it is, with error 301.
#define DV_PURE_BUILTIN(name) DV_NATIVE(name, ::dv::Reach::computes)

// A second name for a built-in or procedure defined above it in the same file.
#define DV_ALIAS(name, function) \
  static const ::dv::Descriptor dv_link_##name(::dv::Descriptor::Kind::runtime_function, #name, dv_entry_##function)
#define DV_PURE_ALIAS(name, function)                                                                                \
  static const ::dv::Descriptor dv_link_##name(::dv::Descriptor::Kind::runtime_function, #name, dv_entry_##function, \
                                               ::dv::Reach::computes)

#define DV_FRAMED(kind, module_name, name, line, body, entry, link)              \
  static ::dv::Value body(::dv::Frame& frame);                                   \
  static ::dv::DVvar* entry(int argc, ::dv::DVvar** argv) {                      \
    return ::dv::run_in_frame(module_name, name, line, {argc, argv}, body);      \
  }                                                                              \
  static const ::dv::Descriptor link(::dv::Descriptor::Kind::kind, name, entry); \
  static ::dv::Value body([[maybe_unused]] ::dv::Frame& frame)

// Procedures of the runtime: the body sees `Frame& frame`, which the call stack does not show. Names in lower case.
#define DV_PROCEDURE(name) \
  DV_FRAMED(runtime_function, "durvanta", #name, ::dv::kNoLine, dv_body_##name, dv_entry_##name, dv_link_##name)
#define DV_INIT_PROCEDURE(name) \
  DV_FRAMED(init_procedure, "durvanta", #name, ::dv::kNoLine, dv_body_##name, dv_entry_##name, dv_link_##name)
#define DV_EXIT_PROCEDURE(name) \
  DV_FRAMED(exit_procedure, "durvanta", #name, ::dv::kNoLine, dv_body_##name, dv_entry_##name, dv_link_##name)

// A procedure of a program. It has line numbers, and replaces a runtime function of the same name.
#define DV_PROGRAM_PROCEDURE(module_name, name, line) \
  DV_FRAMED(application_function, module_name, #name, line, dv_body_##name, dv_entry_##name, dv_link_##name)

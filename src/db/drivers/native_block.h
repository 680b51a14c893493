// Code blocks that run a C++ closure, without a frame, for the steps and conditions of a walk over records.
// The block owns the closure. One that refers to local variables may only go to a message that does not keep it.
#pragma once

#include <memory>
#include <utility>

#include "core/author/args.h"
#include "core/value/block.h"

namespace dv {

// The closure takes the block's Args, and answers what converts to a Value.
template <class Closure>
Value native_block_with(Closure closure) {
  struct Runner : Routine {
    explicit Runner(Closure given) : body(std::move(given)) {}
    DVvar* run(int argc, DVvar** argv, DVvar**) const override { return Value(body(Args(argc, argv))); }
    Closure body;
  };
  return set_bvar(cre_tmpvar(), std::make_unique<const Runner>(std::move(closure)), 0);
}

// The closure takes nothing.
template <class Closure>
Value native_block(Closure closure) {
  return native_block_with([body = std::move(closure)](Args) { return body(); });
}

}  // namespace dv

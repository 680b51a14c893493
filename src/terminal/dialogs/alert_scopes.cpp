#include "terminal/dialogs/alert_scopes.h"

#include "core/status.h"
#include "io/console/key_bindings.h"
#include "terminal/windows/window_list.h"

namespace dv {
namespace {

constexpr int kLowestMutedKey = -48, kHighestMutedKey = 255;

Value window_manager() { return vgsRuntimeStatus.window_manager; }

}  // namespace

DialogOutput::DialogOutput()
    : cursor_{call("row", false).integer(), call("col", false).integer()}, colours_(call("setcolor").text()) {}

DialogOutput::~DialogOutput() {
  without_break([this] {
    call("setpos", cursor_.row, cursor_.col, false);
    call("setcolor", colours_);
  });
}

BorrowedRegion::BorrowedRegion(const CellRect& region)
    : region_(held_to_screen(region)),
      saved_(call("_t_savescr", region_.top, region_.left, region_.bottom, region_.right)) {
  call("scroll", region_.top, region_.left, region_.bottom, region_.right);
}

BorrowedRegion::~BorrowedRegion() {
  without_break([this] { call("_t_restscr", region_.top, region_.left, region_.bottom, region_.right, saved_); });
}

// A new window takes the colours of the base screen, so that has the dialog's for a while.
OwnWindow::OwnWindow(const CellRect& area) : previous_id_(DvTui_winInit().current_id()) {
  const Value colours = call("setcolor");
  send(window_manager(), "select", kBaseScreenId);
  base_colours_ = call("setcolor", colours).text();
  id_ = send(window_manager(), "open", area.top, area.left, area.bottom, area.right).integer_or(kNoWindow);
}

OwnWindow::~OwnWindow() {
  without_break([this] {
    const ScreenUpdate update;
    if (is_open()) send(window_manager(), "close", id_);
    send(window_manager(), "select", kBaseScreenId);
    call("setcolor", base_colours_);
    send(window_manager(), "select", previous_id_);
  });
}

DialogKeys::DialogKeys() {
  for (int key = kLowestMutedKey; key <= kHighestMutedKey; ++key) {
    if (set_key_block(key).is_block()) bind(key, {});
  }
}

void DialogKeys::bind(int key, Value block) { previous_.emplace_back(key, Held(call("setkey", key, block))); }

// Backwards, because a key may have been bound twice.
DialogKeys::~DialogKeys() {
  without_break([this] {
    for (; !previous_.empty(); previous_.pop_back()) call("setkey", previous_.back().first, previous_.back().second);
  });
}

}  // namespace dv

// The key loop of a browse reader, over a work area or over an array. It runs inside the shared reader frame: each
// pass stabilises the browse until a key waits, publishes the current cell, and waits for a key; the browse's key
// table sees the key first.
#pragma once

#include "forms/controls/reader_frame.h"

namespace dv::browse {

class BrowseReading : public controls::ControlReading {
 public:
  explicit BrowseReading(Value browse);

 protected:
  virtual int current_record() const = 0;  // what `selectedre` holds
  virtual void append(bool edit) = 0;      // a row past the last one
  virtual void edit(bool appended) = 0;    // the current cell
  virtual bool edits_on_double_click() const = 0;
  virtual controls::Step character(int key);  // a printable key: by default the bell
  virtual void clear_search() {}

  void start() override;
  void finish() override;
  void ring_bell() const;
  bool may_edit() const { return may_edit_; }

 private:
  static const controls::KeyRule<BrowseReading> kKeys[];

  controls::Step handle(int key) override;
  int next_key() override;
  Value answer() const override { return {}; }

  void settle() const;
  void publish() const;
  bool is_enabled_in_read() const;

  controls::Step move(int key);
  controls::Step down(int key);
  controls::Step to_column(int key);
  controls::Step escape(int key);
  controls::Step enter(int key);
  controls::Step tab(int key);
  controls::Step press(int key);
  controls::Step timed_out(int key);
  controls::Step nothing(int key);

  bool may_edit_ = false;
  bool may_append_ = false;
  int cursor_shape_ = 0;
};

}  // namespace dv::browse

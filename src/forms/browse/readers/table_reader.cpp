// TBRDBHANDL(): the reader of a browse over the current work area, with an incremental search on the controlling
// index and the append of a record past the last one.
#include "forms/browse/browse.h"
#include "forms/browse/readers/browse_reading.h"
#include "forms/browse/readers/cell_editor.h"

namespace dv::browse {
namespace {

using controls::Step;

constexpr std::string_view kFoldingKey = "UPPER(";

class TableReading : public BrowseReading {
 public:
  using BrowseReading::BrowseReading;

 private:
  void start() override {
    BrowseReading::start();
    if (call("indexord").integer_or(0) > 0) {
      const Value key = call("upper", call("strtran", call("indexkey"), " ", ""));
      folds_case_ = key.text_or("").substr(0, kFoldingKey.size()) == kFoldingKey;
    }
  }

  int current_record() const override { return call("recno").integer_or(0); }
  bool edits_on_double_click() const override { return true; }
  void clear_search() override { search_.clear(); }
  void edit(bool appended) override { edit_cell(object(), CellSource::table, appended); }

  Step character(int key) override {
    if (!object()[kIncrementalSearch].is_true() || call("indexord").integer_or(0) <= 0) {
      return BrowseReading::character(key);
    }
    const Value typed = call("chr", key);
    search_ += (folds_case_ ? call("upper", typed) : typed).text_or("");
    const Value record = call("recno");
    call("dbseek", search_);
    if (!call("found").is_true()) {
      ring_bell();
      call("dbgoto", record);
      search_.clear();
    }
    send(object(), "refreshall");
    return Step::read_on;
  }

  // A record that could not be appended changes nothing and is not reported. Where the order puts the new record
  // elsewhere than under the cursor, the browse shows it on its first row; it is edited only while it is current. The
  // append keeps the locks that the program held.
  void append(bool with_edit) override {
    const Value browse = object();
    if (!call("dbappend", false).is_true()) return;
    const int added = call("recno").integer_or(0);
    call("dbskip", 0);
    if (!call("isdbexcl").is_true()) send(call("dbobject"), "unlock", added);
    put(browse, "updated", true);
    send(browse, "refreshall");
    send(browse, "forcestable");
    if (call("recno").integer_or(0) != added) {
      call("dbgoto", added);
      put(browse, "rowpos", 1);
      send(browse, "refreshall");
      send(browse, "forcestable");
    }
    if (const Value on_update = get(browse, "onupdate"); on_update.is_block()) eval(on_update, browse, kAppended);
    if (with_edit && call("recno").integer_or(0) == added) edit(true);
  }

  std::string search_;
  bool folds_case_ = false;
};

}  // namespace

// TBRDBHANDL(oBrowse)
DV_PROCEDURE(tbrdbhandl) {
  TableReading(frame.args[0]).run();
  return {};
}

}  // namespace dv::browse

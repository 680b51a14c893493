// Making a Get ready: its members are checked, and the variable's value becomes the edit buffer.
#include "builtins/picture/picture.h"
#include "core/language/language.h"
#include "core/status.h"
#include "core/text/text.h"
#include "forms/exit_state.h"
#include "forms/get/engine.h"
#include "forms/get/variable.h"
#include "io/base/std_io.h"

namespace dv {
namespace {

using namespace get_ivar;

constexpr double kRoundsToFirstColumn = -0.45;

class MemberCheck {
 public:
  MemberCheck(Get self, Occasion occasion) : self_(self), occasion_(occasion) {}

  bool run() {
    check_row();
    check_column();
    if (occasion_ == Occasion::reset) check_access_path();
    if (self_.text_of(kColors).empty()) fix(kColors, "N/W,N/W", " get:Color,");
    if (occasion_ != Occasion::focus) check_type();
    if (!self_[kPicture].is_text() && !self_[kPicture].is_nil()) fix(kPicture, "!", " get:Picture,");
    check_block(kWhen, " get:PreBlock,");
    check_block(kValid, " get:PostBlock,");
    if (occasion_ != Occasion::focus) {
      if (!self_[kExitState].is_numeric()) fix(kExitState, ExitState::stay, " get:ExitState,");
      check_block(kReader, " get:Reader,");
    }
    report_fixes();
    return usable_;
  }

 private:
  void fix(Ivar member, Value value, std::string_view note = "") {
    self_.force(member, value);
    notes_ += note;
    fixed_ = true;
  }

  void fail(std::string_view text) {
    usable_ = false;
    vgs_rte(Err::illegal_data_type, text);
  }

  void fail_and_drop(Ivar member, std::string_view text) {
    fail(text);
    self_.force(member, {});
  }

  void check_row() {
    const double last = std_io()[stdio::kMaxRow].number_or(0);
    if (self_[kRow].number_or(-1) < 0) fix(kRow, 0);
    if (self_.row() > last) fix(kRow, last);
  }

  void check_column() {
    const double column = self_.column(), last = std_io()[stdio::kMaxColumn].number_or(0);
    if (!self_[kColumn].is_numeric()) {
      fix(kColumn, 0, " get:Column n/a,");
    } else if (column < 0) {
      fix(kColumn, 0, column < kRoundsToFirstColumn ? format(" get:Column = %.2f - set to 0.00", column) : "");
    } else if (column > last && !gui_mode()) {
      fix(kColumn, last, format(" get:Column = %.2f - set to MaxCol()", column));
    }
  }

  void check_access_path() {
    const auto path = static_cast<AccessPath>(self_.count_of(kAccessPath));
    if (path == AccessPath::none) {
      fail("non defined method to import/export variable");
    } else if (path == AccessPath::block && !self_[kBlock].is_block()) {
      fail_and_drop(kBlock, "get:block is not B");
    } else if (path == AccessPath::statement_block && !self_[kStatementBlock].is_block()) {
      fail_and_drop(kStatementBlock, "internal get:block from _DVget_ lost");
    }
  }

  void check_type() {
    if (!self_[kType].is_text()) return fail_and_drop(kType, "type(get:type) is not C");
    if (is_one_of(letter(self_.edited_type()), "CDEFILMNV")) return;
    self_[kType] = " ";
    if (dvi_g_getvalue(self_, "in get method")) return;
    fail_and_drop(kType, format("get:type is '%c' not C,N,L,D,I,F", letter(self_.edited_type())));
  }

  void check_block(Ivar member, std::string_view note) {
    if (!self_[member].is_nil() && !self_[member].is_block()) fix(member, {}, note);
  }

  void report_fixes() {
    if (!fixed_ || !develop_mode()) return;
    if (notes_.ends_with(',')) notes_.pop_back();
    vgs_rte(Err::developer_warning, format("get:object variable \"%s\" set to default value;i.e.%s - fixed",
                                           self_.text_of(kName).c_str(), notes_.c_str()));
  }

  const Get self_;
  const Occasion occasion_;
  std::string notes_;
  bool fixed_ = false;
  bool usable_ = true;
};

void start_without_focus(Get self, const char* caller) {
  if (self.is(kHasFocus) && develop_mode()) {
    vgs_rte(Err::developer_warning, format("%s Focus was set yet, cleared", caller));
  }
  self[kHasFocus] = self[kChanged] = false;
  self.force(kExitState, ExitState::stay);
  self[kOriginal] = "";
}

void forget_buffer(Get self) {
  for (const Ivar text : {kBuffer, kType, kVariableMode, kFocusColor}) self.force(text, "");
  for (const Ivar flag : {kRejected, kBadDate, kEmptyDate}) self[flag] = false;
  for (const Ivar number : {kDecimalPosition, kPosition, kAccessPath, kShownWidth, kFirstShown}) self[number] = 0;
  self[kTypeOut] = true;
}

// A PICTURE that was rejected counts as none.
PicturedText formatted_for_editing(Value value, const std::string& picture) {
  const ScopedValue mode(sgflag, FormatMode::get_buffer);
  if (!picture.empty()) {
    PicturedText pictured = dvi_picture(value, picture);
    if (pictured.result == PictureResult::applied) return pictured;
  }
  PicturedText plain;
  dvi_say_default(value, plain.mask, plain.text);
  if (plain.mask.empty()) plain.mask.assign(plain.text.size(), 'X');
  return plain;
}

void adopt(Get self, const PicturedText& formatted, bool numeric) {
  const std::string functions = national_upper(formatted.functions);
  self[kBuffer] = formatted.text;
  self[kMask] = formatted.mask;
  self[kMaskLength] = formatted.mask.size();
  self[kFunctions] = functions;
  self[kClear] = numeric || is_one_of('K', functions);
  self[kEuropean] = formatted.options.european;
  self[kScrollWidth] = formatted.options.scroll_width;
  self[kPassword] = static_cast<int>(formatted.options.password);
  const size_t point = formatted.mask.find('.');
  if (numeric && point != std::string::npos) self[kDecimalPosition] = point + 1;
}

void go_to_first_editable(Get self) {
  const EditBuffer buffer = self.buffer();
  const int first = buffer.editable_from(0);
  self[kTypeOut] = !buffer.holds(first);
  if (buffer.holds(first)) self[kPosition] = first;
}

}  // namespace

bool dvi_g_check_object(Get self, Occasion occasion) {
  const bool usable = MemberCheck(self, occasion).run();
  DV_TRACE(kTraceGet, "dvi_g_check_object() row=%.2f col=%.2f ok=%d\n", self.row(), self.column(), usable);
  return usable;
}

bool dvi_g_init_object(Get self, Occasion occasion, const char* caller) {
  if (occasion != Occasion::reset) start_without_focus(self, caller);
  forget_buffer(self);
  const std::optional<Value> value = dvi_g_getvalue(self, caller);
  if (!value) return false;

  const PicturedText formatted = formatted_for_editing(*value, self.text_of(kPicture));
  DV_TRACE(kTraceGet, "dvi_g_init_object() %s type=%c length=%zu\n", caller, letter(self.edited_type()),
           formatted.text.size());
  adopt(self, formatted, value->is_numeric());
  if (occasion != Occasion::reset) self[kOriginal] = *value;
  if (formatted.text.empty()) return false;

  dvi_g_recheck_date(self);
  dvi_g_selected_color(self);
  if (dvi_g_display_width(self, static_cast<int>(formatted.text.size())) <= 0) return false;
  if (formatted.mask.size() != formatted.text.size()) {
    vgs_rte(Err::illegal_internal_value, "init_object: buffer length != picture length");
    return false;
  }
  go_to_first_editable(self);
  return true;
}

void dvi_g_selected_color(Get self) {
  const std::string colors = self.text_of(kColors);
  const size_t comma = colors.find(',');
  const std::string selected(comma == std::string::npos ? "" : trimmed(std::string_view(colors).substr(comma + 1)));
  DV_TRACE(kTraceGet, "dvi_g_selected_color() '%s' of '%s'\n", selected.c_str(), colors.c_str());
  if (selected.empty()) vgs_rte(Err::developer_warning, "get:ColorSpec has not 'selected' color, set to 'N/W'");
  self[kFocusColor] = selected.empty() ? "N/W" : selected;
}

}  // namespace dv

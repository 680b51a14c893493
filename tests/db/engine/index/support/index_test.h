// A fixture for tests of indexes: a table `t` of NAME and N, and a model of what its orders must hold.
#pragma once

#include <algorithm>
#include <random>

#include "db/builtins/support/command_test.h"
#include "db/drivers/info_codes.h"
#include "db/engine/index/support/checker.h"

namespace dv::test {

class IndexTest : public CommandTest {
 protected:
  using Records = std::vector<uint32_t>;

  // Long enough for three keys a page.
  static constexpr const char* kLongKey = "PADR(name, 200)";

  struct Order {
    std::string file, key, condition = "";
    bool unique = false, descending = false;
  };

  static Value driver() { return call("dbobject"); }
  static Value info(OrderInfo code, int order = 0) { return send(driver(), "orderinfo", code, order); }
  static bool use(bool shared) { return call("dbusearea", false, Value(), "t", Value(), shared).is_true(); }

  void create_table(int records = 0) {
    create("t", R"({{"NAME", "C", 10, 0}, {"N", "N", 10, 2}})");
    for (int i = 0; i < records; ++i) append_random();
  }

  int pick(int count) { return static_cast<int>(random() % count); }
  void write_random() {
    const TemporaryScope temporaries;
    if (pick(4) > 0) call("fieldput", 1, format("k%02d", pick(60)));
    if (pick(4) > 0) call("fieldput", 2, (pick(400) - 200) / 4.0);
  }
  void append_random() {
    call("dbappend");
    write_random();
  }

  static bool build(const Order& order) {
    const Value none;
    const Value block = order.condition.empty() ? none : Value(vgsMakeCodeblock(order.condition));
    send(driver(), "setordercondition", order.condition, block, none, none, none, none, none, none, none, none,
         order.descending);
    return call("dbcreateindex", order.file, order.key, none, order.unique).is_true();
  }

  static Records walk(bool forwards) {
    Records seen;
    for (call(forwards ? Name("dbgotop") : Name("dbgobottom")); !call("eof").is_true() && !call("bof").is_true();
         call("dbskip", forwards ? 1 : -1)) {
      seen.push_back(call("recno").integer());
    }
    if (!forwards) std::ranges::reverse(seen);
    return seen;
  }

  // Holds an open order against the records: its file, and what a walk shows in either direction.
  static CheckedIndex verify(const Order& order) {
    SCOPED_TRACE(order.file);
    const TemporaryScope temporaries;
    send(driver(), "commit", Value(), true, true);
    std::vector<CheckedEntry> model = model_of(order);
    const CheckedIndex checked = check_index(order.file + ".idx");
    EXPECT_EQ(checked.problem, "");
    EXPECT_TRUE(checked.entries == model);

    const auto same_key = [](const CheckedEntry& a, const CheckedEntry& b) { return a.key == b.key; };
    if (order.unique) model.erase(std::unique(model.begin(), model.end(), same_key), model.end());
    Records shown;
    for (const CheckedEntry& entry : model) shown.push_back(entry.record);
    call("ordsetfocus", order.file);
    EXPECT_EQ(walk(true), shown);
    EXPECT_EQ(walk(false), shown);
    EXPECT_EQ(call("indexcheck").integer(), 0);
    return checked;
  }

  std::mt19937 random{7};

 private:
  static std::vector<CheckedEntry> model_of(const Order& order) {
    std::vector<CheckedEntry> model;
    for (uint32_t record = 1; record <= call("lastrec").number(); ++record) {
      call("dbgoto", record);
      if (!order.condition.empty() && !Value(exp_eval(order.condition)).is_true()) continue;
      const Value key = exp_eval(order.key);
      if (key.is_text()) {
        model.push_back({key.string(), record});
      } else {
        model.push_back({key.is_date() ? key.day() : key.number_or(key.is_true()), record});
      }
    }
    std::ranges::sort(model);
    if (order.descending) std::ranges::reverse(model);
    return model;
  }
};

}  // namespace dv::test

// Automatic refresh: a browse over a shared table notices that another process changed it, and redraws.
#include "forms/browse/browse.h"

namespace dv::browse {
namespace {

constexpr int kUpdateCounterInfo = 5011;  // the driver's `info` for the table's write counter

int users_now() { return call("used").is_true() ? call("usersdbf").integer_or(0) : 0; }

Value assign_interval(Method& m) {
  const Value seconds = m.args[1];
  if (!seconds.is_numeric()) return {};
  const double interval = std::max(seconds.number(), 0.0);
  m.self[kRefreshInterval] = interval;
  m.self[kTimeout] = interval;
  m.self[kUpdateCount] = 0;
  m.self[kUsers] = users_now();
  return {};
}

// autorefresh([nSeconds | lForce]): whether the browse was refreshed.
Value auto_refresh(Method& m) {
  bool force = false;
  if (m.args[1].is_numeric()) {
    put(m.self, "autorefres", m.args[1]);
  } else if (m.args[1].is_logical()) {
    force = m.args[1].logical();
  }
  if (m.self[kRefreshInterval].number() <= 0) return false;
  bool refresh = true;
  if (call("used").is_true()) {
    const int users = call("usersdbf").integer_or(0);
    refresh = users > 1 || m.self[kUsers].integer() > users;
    if (refresh) {
      const Value counter = send(call("dbobject"), "info", kUpdateCounterInfo);
      refresh = counter.integer_or(0) != m.self[kUpdateCount].integer();
      m.self[kUpdateCount] = counter.integer_or(0);
    }
    refresh |= force;
  }
  if (refresh) {
    send(m.self, "refreshall");
    m.self[kUsers] = users_now();
  }
  return refresh;
}

Value refresh_all(Method& m) {
  m.self[kDataChanged] = true;
  return m.self;
}

}  // namespace

void define_auto_refresh(Class& c) {
  c.read_only("autorefres", kRefreshInterval).assign("autorefres", assign_interval);
  c.method("autorefresh", auto_refresh, 1).method("refreshall", refresh_all);
}

}  // namespace dv::browse

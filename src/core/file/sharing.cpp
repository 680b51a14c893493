#include "core/file/sharing.h"

#include <utility>

namespace dv {
namespace {

constexpr int kInitialAutoLock = 10;

int auto_lock = kInitialAutoLock;
int auto_lock_default = kInitialAutoLock;
int multi_user = 0;

}  // namespace

int vgsGetAutoLock() { return auto_lock; }

int vgsGetAutoLockDefault() { return auto_lock_default; }

int vgsSetAutoLock(int value) {
  if (value >= 0) auto_lock_default = value;
  return std::exchange(auto_lock, value);
}

int vgsGetMultiUser() { return multi_user; }

int vgsSetMultiUser(int value) { return std::exchange(multi_user, value); }

}  // namespace dv

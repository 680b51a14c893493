#include "db/engine/index/support/checker.h"

#include <algorithm>
#include <bit>

#include "support/files.h"

namespace dv::test {
namespace {

constexpr size_t kPage = 1024;

class Checker {
 public:
  explicit Checker(std::string bytes) : bytes_(std::move(bytes)) {}

  CheckedIndex run() {
    if (!require(bytes_.size() >= kPage && bytes_[0] == 'R', "no header")) return result_;
    const char type = bytes_[4];
    length_ = type == 'C' ? number(2, 1) + 256 * number(3, 1) : type == 'N' ? 8 : type == 'L' ? 1 : 4;
    most_ = number(24);
    result_.levels = bytes_[5];
    result_.root = number(16);
    require(bytes_.size() == number(28) * kPage, "the size disagrees with the header");
    used_.assign(bytes_.size() / kPage, false);
    used_[0] = true;

    if (result_.levels > 0) visit(result_.root, 1);
    for (size_t page = number(20); page != 0 && claim(page); page = number(page * kPage)) {
      require(is_zero(page * kPage + 4, (page + 1) * kPage), "a free page is not blank");
      ++result_.free_pages;
    }
    require(std::ranges::count(used_, false) == 0, "a page is lost");
    require(result_.entries.size() == number(12), "the key count is wrong");
    const auto misplaced = [&](const CheckedEntry& a, const CheckedEntry& b) {
      return bytes_[1] & 2 ? a <= b : a >= b;
    };
    require(std::ranges::adjacent_find(result_.entries, misplaced) == result_.entries.end(), "keys are out of order");
    return result_;
  }

 private:
  bool require(bool holds, const char* problem) {
    if (!holds && result_.problem.empty()) result_.problem = problem;
    return holds;
  }

  uint64_t number(size_t offset, size_t width = 4) const {
    std::string digits = bytes_.substr(offset, width);
    if ((bytes_[1] & 0x80) == 0) std::ranges::reverse(digits);
    uint64_t value = 0;
    for (const unsigned char digit : digits) value = value << 8 | digit;
    return value;
  }

  bool is_zero(size_t from, size_t to) const { return bytes_.substr(from, to - from) == std::string(to - from, '\0'); }

  bool claim(size_t page) {
    if (!require(page < used_.size() && !used_[page], "a page is missing or used twice")) return false;
    return used_[page] = true;
  }

  std::variant<std::string, double> key(size_t offset) const {
    if (bytes_[4] == 'C') return bytes_.substr(offset, length_);
    if (bytes_[4] == 'N') return std::bit_cast<double>(number(offset, length_));
    return static_cast<double>(static_cast<int32_t>(number(offset, length_)));
  }

  void visit(size_t page, int level) {
    if (!claim(page)) return;
    const size_t start = page * kPage, children = start + 4, records = children + 4 * (most_ + 1);
    const size_t keys = records + 4 * most_, n = number(start);
    const bool is_leaf = level == result_.levels;
    if (!require(n >= (level == 1 ? 1 : most_ / 2) && n <= most_, "a page is too empty or too full")) return;
    require(is_zero(children + (is_leaf ? 0 : 4 * (n + 1)), records) && is_zero(records + 4 * n, keys) &&
                is_zero(keys + n * length_, start + kPage),
            "unused bytes are not zero");
    if (is_leaf) result_.leaf_sizes.push_back(static_cast<int>(n));
    for (size_t i = 0; i <= n; ++i) {
      if (!is_leaf) visit(number(children + 4 * i), level + 1);
      if (i < n) result_.entries.push_back({key(keys + i * length_), static_cast<uint32_t>(number(records + 4 * i))});
    }
  }

  std::string bytes_;
  size_t length_ = 0, most_ = 0;
  std::vector<bool> used_;
  CheckedIndex result_;
};

}  // namespace

CheckedIndex check_index(const std::string& path) { return Checker(read_file(path)).run(); }

}  // namespace dv::test

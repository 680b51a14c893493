// Literals. Each evaluation makes a new temporary, since operators may overwrite it.
#include <algorithm>
#include <cmath>

#include "core/date/date.h"
#include "core/eval/evaluation.h"
#include "core/eval/macro.h"
#include "core/value/access.h"
#include "core/value/array.h"

namespace dv::evaluator {
namespace {

template <class Make>
Tree literal(Make make) {
  return std::make_unique<Operation<Make, true>>(std::move(make));
}

int decimals_of(std::string_view digits, double x) {
  const size_t point = digits.find('.');
  if (point == digits.npos) return x == std::trunc(x) ? 0 : kDefaultDecimals;
  return static_cast<int>(std::min<size_t>(digits.size() - point - 1, UINT8_MAX));
}

class ArrayLiteral final : public Node {
 public:
  explicit ArrayLiteral(Trees elements) : elements_(std::move(elements)) {}

  DVvar* value() const override {
    const int mark = tmpvar_cnt;
    DVvar* array = checked(cscrearr(cre_tmpvar(), static_cast<int>(elements_.size()), Fill::nil));
    if (!array) return nullptr;
    for (size_t i = 0; i < elements_.size(); ++i) {
      DVvar* element = elements_[i]->value();
      if (!element) return nullptr;
      cpy_var(array->head()->ARR_BUFF[i], element);  // at once: a later element may assign what this one read
    }
    return sole_survivor(mark, array);
  }

 private:
  Trees elements_;
};

}  // namespace

Tree constant_node(DVvar* constant) {
  return literal([constant] { return constant; });
}

Tree number_node(std::string_view digits, bool integer) {
  const double x = vgs_atodn(digits);
  if (integer && x <= INT32_MAX) return literal([n = static_cast<int32_t>(x)] { return cre_tmpint(n); });
  return literal([x, decimals = decimals_of(digits, x)] { return cre_tmpnum(x, decimals); });
}

Tree text_node(std::string_view text) {
  if (text.find('&') == text.npos) return literal([plain = std::string(text)] { return cre_tmptext(plain); });
  return literal([with_macros = std::string(text)] { return checked(rt_expandTmp(with_macros)); });
}

Tree date_node(std::string_view text) {
  return literal([date = std::string(text)] { return cre_tmpdate(vgsStr2Date(date)); });
}

Tree array_node(Trees elements) { return std::make_unique<ArrayLiteral>(std::move(elements)); }

}  // namespace dv::evaluator

#include "db/drivers/area/field_variable.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/eval/evaluator.h"
#include "core/runtime.h"
#include "core/settings.h"
#include "core/variable/symbols.h"
#include "db/drivers/dbfidx/direct.h"

namespace dv {
namespace {

constexpr int kWidthsPerDecimal = 256;  // a character field keeps the high byte of its width as decimals

constexpr Name kFieldGet = "fieldget", kFieldPut = "fieldput";

char empty_text[1] = "";

// The contents of a new field variable.
std::optional<DVvar> blank_field(char type, int width, int decimals, char* data) {
  const auto of = [](Type held, int len = 0, int dec = 0) {
    return DVvar{.VAR_TYPE = held, .dec = static_cast<uint8_t>(dec), .len = len};
  };
  const auto text = [&](Type held, char* characters, int length) {
    DVvar field = of(held, length + 1);
    field.payload.text = {characters, 0};
    return field;
  };
  switch (type) {
    case 'C': return text(Type::text, data, width + kWidthsPerDecimal * decimals);
    case 'M': return text(Type::memo, empty_text, 0);
    case 'V': return text(Type::variable_text, empty_text, 0);
    case 'N': return of(Type::number, width, decimals);
    case 'F': return of(Type::float_number, width, decimals);
    case '8': return of(Type::number, kNoWidth, settings.decimals);
    case '2':
    case '4': return of(Type::integer, kNoWidth);
    case 'D': return of(Type::date);
    case 'L': return of(Type::logical);
    default: return std::nullopt;
  }
}

// Other holders must not reach the record buffer or the area, which are about to go.
void release_field(DVvar* field) {
  if (DVvar* copy = field->field_link) copy->field_link = nullptr;
  *field = DVvar{.VAR_LINKS = field->VAR_LINKS};
  del_var(field);
}

DVvar* field_among(const WorkArea* area, const std::vector<DVvar*>& fields) {
  for (auto field = fields.rbegin(); field != fields.rend(); ++field) {
    if ((*field)->area == area) return *field;
  }
  return nullptr;
}

DVvar* field_in(const WorkArea* area, int symbol) {
  const std::vector<DVvar*>* fields = symbol_at(symbol).fields;
  return fields ? field_among(area, *fields) : nullptr;
}

// Through the driver's quick routine where it has one, else by a message with the field's number.
DVvar* ask_driver(const Routine* quick, const Name& message, DVvar* field, DVvar* argument) {
  const DriverLink driver(field->area);
  if (!quick) return send(driver, message, field->symbol, argument);
  DVvar* arguments[] = {driver, field, argument};
  return quick->run(std::size(arguments), arguments, nullptr);
}

// A member of the common driver runs in place of the quick routine where the area has one (see dbfidx/direct.h). The
// member keeps the driver itself through whatever may close the table. Out of line and called last, so that a read
// that the layer below does not answer runs with the stack that it had.
[[gnu::noinline]] DVvar* read_by_driver(DVvar* field) {
  const WorkArea& area = *field->area;
  const DirectFieldRead direct = direct_member(area, &CommonDriverMembers::quickfieldget);
  DVvar* const raw = vgsReadFieldRaw > 0 ? vgs_true : vgs_nil;
  if (area.quickFieldGet && direct) return direct(area.driverObject, field, raw);
  return ask_driver(area.quickFieldGet, kFieldGet, field, raw);
}

// A read within a task, as most reads by name are, is asked of the member's layer in front of quickfieldget first.
DVvar* read_field(DVvar* field) {
  const WorkArea& area = *field->area;
  const FieldReadWithinTask in_place = direct_member(area, &CommonDriverMembers::quickfieldget_in_place);
  if (area.quickFieldGet && in_place) {
    if (DVvar* ready = in_place(area.driverObject, field)) return ready;
  }
  return read_by_driver(field);
}

DVvar* find_and_read(WorkArea* area, int symbol) {
  DVvar* const field = field_in(area, symbol);
  return field ? read_field(field) : nullptr;
}

bool is_expression(std::string_view name) { return name.find_first_of(">[") != std::string_view::npos; }

}  // namespace

DVvar* vgsAnnounceField(std::string_view name, int number, char type, int width, int decimals, char* data) {
  const std::optional<DVvar> blank = blank_field(type, width, decimals, data);
  if (!blank) {
    vgs_rte(Err::illegal_field_type, format("unknown field type '%c'", type));
    return nullptr;
  }
  DVvar* const field = cre_var(Mode::plain, Type::nil);
  *field = *blank;
  field->VAR_STYPE = Mode::borrowed_field;
  field->VAR_LINKS = 1;
  field->symbol = number;
  field->area = current_area;

  std::vector<DVvar*>*& fields = symbol_at(intern_symbol(name)).fields;
  if (!fields) fields = new std::vector<DVvar*>;
  fields->push_back(field);
  return field;
}

void vgsAnnounceRecordBlanks(const RecordBlanks& blanks) { current_area->recordBlanks = blanks; }

void vgsRetireField(Value driver, std::string_view name) {
  const int symbol = vgs_sym_lookup(name);
  DVvar* const field = symbol == kNoSymbol ? nullptr : field_in(vgsAreaOfObject(driver), symbol);
  if (!field) return;
  std::vector<DVvar*>*& fields = symbol_at(symbol).fields;
  std::erase(*fields, field);
  if (fields->empty()) delete std::exchange(fields, nullptr);
  release_field(field);
}

DVvar* vgsFindAliasField(WorkArea* area, int symbol) { return find_and_read(area, symbol); }
// Built as one function, with what it calls in this file in place: most fields that a program reads by name pass here.
[[gnu::flatten]] DVvar* vgsFindCurrentField(int, const std::vector<DVvar*>& fields) {
  DVvar* const field = field_among(current_area, fields);
  return field ? read_field(field) : nullptr;
}

DVvar* vgsPlainField(const WorkArea* area, int symbol) {
  DVvar* const field = field_in(area, symbol);
  return field && area->quickFieldGet && direct_member(*area, &CommonDriverMembers::quickfieldget) ? field : nullptr;
}

DVvar* vgsGetAliasField(WorkArea* area, int symbol) {
  if (DVvar* value = vgsFindAliasField(area, symbol)) return value;
  vgs_rte(Err::field_not_found, format("vgsGetAliasField: cannot find field '%s'", symbol_at(symbol).name));
  return vgs_nil;
}

DVvar* vgsGetField(int symbol) {
  const ScopedValue raw(vgsReadFieldRaw, vgsReadFieldRaw + 1);
  return vgsGetAliasField(current_area, symbol);
}

DVvar* vgsGetAliasFieldByName(std::string_view alias, std::string_view name) {
  if (is_expression(name)) return exp_eval(name);
  WorkArea* const area = vgsFindArea(alias);
  if (!area) return vgs_rte(Err::illegal_alias, alias);
  const int symbol = vgs_sym_lookup(name);
  return symbol == kNoSymbol ? vgs_rte(Err::field_not_found, name) : vgsGetAliasField(area, symbol);
}

DVvar* vgsGetFieldByName(std::string_view name) { return vgsGetAliasFieldByName({}, name); }

DVvar* vgsFindFieldByName(std::string_view name) {
  if (is_expression(name)) return exp_eval(name);
  const int symbol = vgs_sym_lookup(name);
  return symbol == kNoSymbol ? nullptr : vgsGetAliasField(current_area, symbol);
}

DVvar* vgsSetField(DVvar* field, DVvar* value) {
  DV_TRACE(kTraceAreas, "vgsSetField(%p,%p):%d %s\n", static_cast<void*>(field), static_cast<void*>(value), __LINE__,
           vgsCallstack());
  const WorkArea* const area = field->area;
  const DirectMember direct = direct_member(*area, &CommonDriverMembers::quickfieldput);
  if (!area->quickFieldPut || !direct) return ask_driver(area->quickFieldPut, kFieldPut, field, value);
  // The member keeps what it needs of the table; the receiver is held as the message's would be.
  const DriverLink driver(area);
  DVvar* arguments[] = {driver, field, value};
  return direct({std::size(arguments), arguments});
}

BoundField::BoundField(const WorkArea* area, int number) {
  if (!has_driver(area)) return;
  const int symbol = vgs_sym_lookup(send(DriverLink(area), "fieldname", number).text_or(""));
  if (symbol == kNoSymbol || !symbol_at(symbol).fields) return;
  for (DVvar* field : *symbol_at(symbol).fields) {
    if (field->area == area && field->symbol == number) variable_ = field;
  }
  if (variable_) ++variable_->VAR_LINKS;
}

BoundField::~BoundField() {
  if (variable_) del_var(variable_);
}

Value BoundField::read() const { return is_open() ? read_field(variable_) : vgs_nil; }

bool BoundField::write(Value value) const {
  if (!is_open()) return false;
  const Value stored = vgsSetField(variable_, value);
  return !stored.is_nil() && !stored.is_error();
}

}  // namespace dv

// Creating the tables, each from a description written into temp.dbf.
#include "app/fields.h"
#include "app/results.h"
#include "app/stretches.h"

namespace dv::app {
namespace {

using namespace field;

const Field field_name{"field_name", "c"}, field_type{"field_type", "c"};
const Field field_len{"field_len", "n"}, field_dec{"field_dec", "n"};

constexpr int kLengthByte = 256;  // a wider character field keeps the rest of its length in the decimals

struct ResultTable {
  const char* name;
  Area area;
  int first_line;
  int create_line;
  int early_erase_line;  // 0, or where the old table is erased once more, before its last field is described
  std::vector<const Field*> fields;
};

const ResultTable kResultTables[] = {
    {"ti", Area::titles, 81, 207, 201, {&nr,      &an,         &dt,         &ti,     &so,   &vl,   &is,      &pages,
                                        &py,      &tc,         &cs,         &sub,    &inst, &city, &country, &email,
                                        &pubdate, &la,         &field::abs, &subset, &chem, &sn,   &nlm_id,  &pubcntry,
                                        &status,  &date_creat, &date_compl, &no,     &pmid, &wos}},
    {"au", Area::authors, 210, 227, 0, {&nr, &au, &aunr}},
    {"mh", Area::headings, 230, 251, 0, {&nr, &mh, &qualif, &mhnr}},
};

// One statement a line, from `source_line` on.
void describe(const Field& column, int& source_line) {
  at(source_line++).append_blank();
  at(source_line++).replace(field_name, column.symbol.name());
  at(source_line++).replace(field_type, column.type);
  if (column.length > 0) at(source_line++).replace(field_len, column.length % kLengthByte);
  if (column.length >= kLengthByte) at(source_line++).replace(field_dec, column.length / kLengthByte);
}

void create_line_table() {
  at(70).select(Area::lines);
  at(71).call("ferase", "temp.dbf");
  at(72).create("temp");
  int source_line = 73;
  describe(line, source_line);
  at(78).call("ferase", "data.dbf");
  at(79).create("data", "temp");
}

void create(const ResultTable& table) {
  const std::string name = result_file(table.name), file = name + ".dbf";
  at(table.first_line).select(table.area);
  at(table.first_line + 1).use("temp");
  at(table.first_line + 2).empty_table();
  int source_line = table.first_line + 4;
  for (const Field* column : table.fields) {
    if (column == table.fields.back() && table.early_erase_line > 0) {
      at(table.early_erase_line).call("ferase", file);
      source_line = table.early_erase_line + 1;
    }
    describe(*column, source_line);
  }
  at(table.create_line - 1).call("ferase", file);
  at(table.create_line).create(name, "temp");
  at(table.create_line + 1).use(name);
}

}  // namespace

void create_tables() {
  const TemporaryScope temporaries;
  create_line_table();
  for (const ResultTable& table : kResultTables) create(table);
}

}  // namespace dv::app

// The steps that open a table of numbered records and make a browse over it.
#pragma once

#include "terminal/support/script_session.h"

namespace dv::test {

// A table "t" of `records` records, ID 1, 2 ... and NAME "name1" ..., on its first record, with `b` a browse over
// it from row 1 to 22 with the columns Id and Name under a heading separator. Then the steps.
inline std::vector<Step> over_table(const std::vector<Step>& steps, int records = 200) {
  std::vector<Step> all = {
      {R"(DBCREATE("t", {{"ID", "N", 5, 0}, {"NAME", "C", 20, 0}}))"},
      {R"(DBUSEAREA(.T., , "t"))"},
      {"AEVAL(ARRAY(" + std::to_string(records) +
       R"(), {|x, i| DBAPPEND(), FIELDPUT(1, i), FIELDPUT(2, "name" + LTRIM(STR(i)))}))"},
      {"DBGOTOP()"},
      {"b := TBROWSEDB(1, 0, 22, 79)"},
      {R"(b:addColumn(TBCOLUMNNEW("Id", {|| FIELD->ID})))"},
      {R"(b:addColumn(TBCOLUMNNEW("Name", FIELDBLOCK("NAME"))))"},
      {"b:headSep := CHR(196)"},
  };
  all.insert(all.end(), steps.begin(), steps.end());
  return all;
}

// A table "n" of 40 records, ID 1, 2 ... and NAME "name1" ..., nine of them deleted, opened exclusive under SET DELETED
// and on record 3, for the browses' random walks. Then the steps.
inline std::vector<Step> with_hidden_records(const std::vector<Step>& steps) {
  std::vector<Step> all = {
      {"{DBCREATE('n', {{'ID', 'N', 3, 0}, {'NAME', 'C', 12, 0}}), DBUSEAREA(.T., , 'n', , .F.)}"},
      {"AEVAL(ARRAY(40), {|x, i| DBAPPEND(), FIELDPUT(1, i), FIELDPUT(2, 'name' + LTRIM(STR(i)))})"},
      {"AEVAL({1, 5, 6, 12, 17, 18, 23, 30, 31}, {|n| DBGOTO(n), DBDELETE()})"},
      {"{SET(11, .T.), DBGOTO(3)}"},
  };
  all.insert(all.end(), steps.begin(), steps.end());
  return all;
}

}  // namespace dv::test

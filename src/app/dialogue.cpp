// The two questions.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "app/failure.h"
#include "app/statements.h"
#include "app/stretches.h"
#include "io/console/run.h"

namespace dv::app {
namespace {

constexpr const char* kDownloader = "pelmora.exe";

const Symbol download_answer("v2");
const Symbol first_page("v3");

}  // namespace

void offer_download() {
  at(14).cls();
  download_answer.variable() = "N";
  at(16).say_get(15, 2, "Run downloading of records by pelmora.exe first? ", download_answer);
  at(17).read();
  if (!equals(at(18).call("upper", download_answer.variable()), "Y")) return;

  const std::optional<std::string> program = locate_program(kDownloader);
  if (!program) fail(format("cannot find %s; no page was deleted", kDownloader));
  at(20).run("del p*.htm");
  at(21).run("del p*.txt");
  // What it left may be a part of the pages, or nothing: the last run's results are better than those.
  const int status = at(22).run(kDownloader);
  if (status != 0) {
    fail(format("%s failed with exit status %d; no page is converted, and the tables and the query stay as they were",
                program->c_str(), status));
  }
}

namespace {

// The places of the second question on a screen of fewer than 22 rows or 58 columns: "Any key >>" two rows below the
// question and above the last row, on which the query is printed once READ has left the cursor on the row before it;
// and the number's field, ten wide, ending on the last column at most.
struct SecondQuestion {
  int question_row = 11, prompt_row = 20, blanks = 28;
};

SecondQuestion fitted_to_screen() {
  constexpr int kNumberWidth = 10, kLabelWidth = 17, kLeft = 2, kRowsBetween = 2;
  const int last_row = call("maxrow").integer(), columns = call("maxcol").integer() + 1;
  SecondQuestion places;
  places.prompt_row = std::max(0, std::min(places.prompt_row, last_row - 1));
  places.question_row = std::max(0, std::min(places.question_row, places.prompt_row - kRowsBetween));
  places.blanks = std::clamp(columns - kLeft - kLabelWidth - 1 - kNumberWidth, 0, places.blanks);
  return places;
}

}  // namespace

int64_t ask_first_page() {
  at(25).cls();
  first_page.variable() = 1;
  const SecondQuestion places = fitted_to_screen();
  at(28).say_get(places.question_row, 2, "Begin with number" + std::string(places.blanks, ' '), first_page);
  at(30).say(places.prompt_row, 2, "Any key >> ");
  at(31).read();
  return std::llround(first_page.variable().number());
}

}  // namespace dv::app

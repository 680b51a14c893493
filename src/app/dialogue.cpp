// The two questions.
#include <cmath>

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

  if (!locate_program(kDownloader)) fail(format("cannot find %s; no page was deleted", kDownloader));
  at(20).run("del p*.htm");
  at(21).run("del p*.txt");
  at(22).run(kDownloader);
}

int64_t ask_first_page() {
  at(25).cls();
  first_page.variable() = 1;
  at(28).say_get(11, 2, "Begin with number" + std::string(28, ' '), first_page);
  at(30).say(20, 2, "Any key >> ");
  at(31).read();
  return std::llround(first_page.variable().number());
}

}  // namespace dv::app

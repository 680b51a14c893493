#include "inputs.h"

#include <cstdio>

#include "workload.h"

namespace dv::bench {
namespace {

constexpr int kFillerLines = 385;  // before the record, and again after it
constexpr int kAuthorsPerPage = 6;
constexpr size_t kAbstractSize = 1500;
constexpr uint64_t kMostCents = 1'000'000;

constexpr std::array kWords{"tidal", "rhythm", "Sleep",   "keeper", "Methods", "Analysis", "cohort", "of",
                            "the",   "in",     "Patient", "Data",   "Trial",   "signal",   "Use",    "response"};
constexpr std::array<std::string_view, 5> kCities{kWantedCity, "Skerry", "North Quay", "Balmerin", "Port Ysolde"};

template <class... A>
std::string printed(const char* pattern, A... values) {
  std::string text(std::snprintf(nullptr, 0, pattern, values...), ' ');
  std::snprintf(text.data(), text.size() + 1, pattern, values...);
  return text;
}

std::string prose(uint64_t seed, size_t size) {
  std::string text;
  while (text.size() < size) text.append(kWords[(seed = scrambled(seed + 1)) % kWords.size()]).append(" ");
  return text.substr(0, size - 1) + ".";
}

std::string filler(uint64_t seed) {
  constexpr size_t kLongestLabel = 44;
  std::string lines;
  for (int n = 0; n < kFillerLines; ++n) {
    seed = scrambled(seed + 1);
    lines += printed("  <li class=\"menu\"><a href=\"browse?item=%03d\">%s</a></li>\n", n,
                     prose(seed, 2 + seed % kLongestLabel).c_str());
  }
  return lines;
}

std::string labelled(const char* label, const std::string& value) {
  return printed("<tr><td><span class=\"label\">%s</span> <value>%s</value>\n</td></tr>\n", label, value.c_str());
}

std::string record_of(int page) {
  std::string html = "<div class=\"title\">\n<value>" + prose(page, 90) + "</value>\n</div>\n<table>\n";
  html += "<tr><td><span class=\"label\">Author(s):</span>";
  for (int n = 1; n <= kAuthorsPerPage; ++n) {
    html += printed(" <a href=\"search\" title=\"Find more records by this author\">Orvandel, M%d</a>;", page + n);
  }
  html += "</td></tr>\n<tr><td class=\"sourceTitle\">\n<value>Journal of Coastal Chronobiology</value><br>";
  for (const char* label : {"Volume:", "Issue:", "Pages:", "Published:"}) {
    html += printed("<span class=\"label\">%s</span>&nbsp;%d<br>", label, page);
  }
  html += printed("\n</td></tr>\n<tr><td>Times Cited: <span class=\"TCcountFR\">%d</span></td></tr>\n", page);
  html += "<tr><td><span class=\"label\">Abstract:</span>" + prose(page, kAbstractSize) + "</td></tr>\n";
  html += labelled("Document Type:", "Journal Article");
  html += labelled("Address:", "Sleep Research, Skerry Institute, Port Alder, Norland, orvandel@skerry.example.");
  html += labelled("PubMed ID:", printed("9%07d", page));
  for (int n = 1; n <= kHeadingsPerPage; ++n) {
    html += "<tr><td><a href=\"search\" title=\"Find more records with this MESH heading\">" + prose(page + n, 20) +
            "</a></td><td class=\"fr_data_row\">physiology</td></tr>\n";
  }
  return html + "</table>\n<a href=\"record?UT=WOS:" + accession_number(page) + "&amp;view=full\">This record</a>\n";
}

int cents_of(uint32_t record) { return static_cast<int>(scrambled(record + kRecords) % kMostCents); }
std::string_view city_of(uint32_t record) { return kCities[scrambled(record + 2 * kRecords) % kCities.size()]; }

}  // namespace

std::string accession_number(int page) { return printed("0009%011d", page); }

std::string page_text(int page) {
  return "<html>\n<body>\n" + filler(page) + record_of(page) + filler(-page) + "</body>\n</html>\n";
}

std::string record_line(uint32_t record) {
  const std::string name = prose(record, kName.width / 2 + record % (kName.width / 2));
  return printed("%s%-*s%-*s%*.2f%04u%02u%02u\n", code_of(record).c_str(), kName.width, name.c_str(), kCity.width,
                 city_of(record).data(), kAmount.width, cents_of(record) / 100.0, 1990 + record % 31, 1 + record % 12,
                 1 + record % 28);
}

int64_t records_meeting_condition(uint32_t records) {
  int64_t total = 0;
  for (uint32_t n = 1; n <= records; ++n) total += cents_of(n) > kLeastAmount * 100 && city_of(n) == kWantedCity;
  return total;
}

int64_t cents_of_sought_records() {
  int64_t cents = 0;
  for (uint32_t n = 0; n < kSeeks; ++n) cents += cents_of(sought_record(n));
  return cents;
}

}  // namespace dv::bench

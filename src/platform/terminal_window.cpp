// The requests are xterm's window operations (CSI Ps t). Each round of them ends with a request for the terminal's
// attributes (CSI c), which every terminal answers, so that a terminal that refuses the rest costs one round trip and
// not the whole wait.
#include "platform/terminal_window.h"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"

namespace dv::platform {
namespace {

constexpr int kAnswerWaitMs = 300;             // for a terminal at the far end of a slow line
constexpr int kLargestReported = 100'000'000;  // pixels; a longer run of digits stops growing the number
constexpr std::size_t kReadPiece = 256;
constexpr char kEscape = '\x1B';
constexpr std::string_view kAttributesRequest = "\x1B[c";
constexpr std::string_view kPlaceAndSizesRequest = "\x1B[13t\x1B[14;2t\x1B[15t";
constexpr std::string_view kTextAreaRequest = "\x1B[14t";

// The first number of an answer tells what it reports.
enum Report : int { kPlaceReport = 3, kSizeReport = 4, kScreenReport = 5 };

// Once a terminal has let a round go by without answering for its attributes, it is not kept waiting for again.
bool silent = false;

bool has_terminal() { return is_terminal(kStandardInput) && is_terminal(kStandardOutput); }

bool send(std::string_view request) { return kStandardOutput.write(request).moved(request.size()); }

// A control sequence at the start of `bytes`: its length, 0 while it is not complete, or npos when it is none.
std::size_t sequence_length(std::string_view bytes) {
  if (bytes.size() < 2) return 0;
  if (bytes[1] != '[') return std::string_view::npos;
  for (std::size_t i = 2; i < bytes.size(); ++i) {
    if (bytes[i] >= '@' && bytes[i] <= '~') return i + 1;
    if (bytes[i] < ' ' || bytes[i] > '?') return std::string_view::npos;
  }
  return 0;
}

std::vector<int> numbers_of(std::string_view parameters) {
  std::vector<int> numbers{0};
  for (const char c : parameters) {
    if (c == ';') {
      numbers.push_back(0);
    } else if (c >= '0' && c <= '9' && numbers.back() < kLargestReported) {
      numbers.back() = numbers.back() * 10 + (c - '0');
    }
  }
  return numbers;
}

// Sorts what the terminal sends into window reports and everything else, until its attributes come.
class Answers {
 public:
  bool complete() const { return done_; }

  // False once the attributes have come.
  bool take(std::string_view bytes) {
    pending_ += bytes;
    while (!pending_.empty() && !done_) {
      const std::size_t length = pending_[0] == kEscape ? sequence_length(pending_) : std::string_view::npos;
      if (length == 0) break;
      if (length == std::string_view::npos) {
        others_ += pending_[0];
        pending_.erase(0, 1);
        continue;
      }
      sort(std::string_view(pending_).substr(0, length));
      pending_.erase(0, length);
    }
    return !done_;
  }

  // What is no answer, and what came after the last one.
  std::string rest() { return others_ + pending_; }
  const std::vector<std::vector<int>>& reports() const { return reports_; }

 private:
  void sort(std::string_view sequence) {
    const std::string_view parameters = sequence.substr(2, sequence.size() - 3);
    const char final_byte = sequence.back();
    if (final_byte == 'c' && parameters.starts_with('?')) {
      done_ = true;
    } else if (final_byte == 't' && !parameters.empty() && parameters[0] >= '0' && parameters[0] <= '9') {
      reports_.push_back(numbers_of(parameters));
    } else {
      others_ += sequence;
    }
  }

  std::string pending_, others_;
  std::vector<std::vector<int>> reports_;
  bool done_ = false;
};

// The reports that answer the requests, in the order in which they came.
std::vector<std::vector<int>> ask(std::string_view requests) {
  const SingleKeyInput unechoed;
  if (!send(std::string(requests) + std::string(kAttributesRequest))) return {};
  Answers answers;
  const std::int64_t deadline = steady_ms() + kAnswerWaitMs;
  for (bool waiting = true; waiting;) {
    const std::int64_t left = deadline - steady_ms();
    if (left <= 0) break;
    // The terminal itself, not what was given back before: a read that finds nothing there would wait for good.
    pollfd watched{kStandardInput.descriptor(), POLLIN, 0};
    if (::poll(&watched, 1, static_cast<int>(left)) <= 0) continue;  // a signal, or the time is up
    std::array<char, kReadPiece> bytes;
    const ssize_t got = ::read(kStandardInput.descriptor(), bytes.data(), bytes.size());
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) break;
    waiting = answers.take({bytes.data(), static_cast<std::size_t>(got)});
  }
  give_back_input(answers.rest());
  silent = !answers.complete();
  return answers.reports();
}

std::optional<PixelSize> size_of(const std::vector<int>& report) {
  if (report.size() < 3 || report[1] <= 0 || report[2] <= 0) return std::nullopt;
  return PixelSize{report[2], report[1]};
}

}  // namespace

TerminalWindow ask_terminal_window() {
  TerminalWindow window;
  if (!has_terminal() || silent) return window;
  for (const std::vector<int>& report : ask(kPlaceAndSizesRequest)) {
    if (report[0] == kPlaceReport && report.size() >= 3) window.place = PixelPoint{report[1], report[2]};
    if (report[0] == kSizeReport) window.size = size_of(report);
    if (report[0] == kScreenReport) window.screen = size_of(report);
  }
  // Its answer looks as the whole window's does, so it is asked for alone.
  for (const std::vector<int>& report : silent ? std::vector<std::vector<int>>() : ask(kTextAreaRequest)) {
    if (report[0] == kSizeReport) window.text_area = size_of(report);
  }
  return window;
}

bool ask_window_place(PixelPoint place) {
  return has_terminal() && send("\x1B[3;" + std::to_string(place.x) + ";" + std::to_string(place.y) + "t");
}

bool ask_window_size(PixelSize size) {
  return has_terminal() && send("\x1B[4;" + std::to_string(size.height) + ";" + std::to_string(size.width) + "t");
}

}  // namespace dv::platform

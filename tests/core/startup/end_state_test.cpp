// The end's state, moved by the events of the ways out.
#include "core/startup/end_state.h"

#include <gtest/gtest.h>

#include <string_view>

namespace dv {
namespace {

using platform::Signal;

// A letter for each event: H, Q and T signals, G a window or terminal gone, B vgs_quit begun, S the request served,
// A the end at once begun.
void apply(EndState& state, std::string_view events) {
  for (const char event : events) {
    switch (event) {
      case 'H': state.signal_arrived(Signal::hang_up); break;
      case 'Q': state.signal_arrived(Signal::quit); break;
      case 'T': state.signal_arrived(Signal::terminate); break;
      case 'G': state.signal_arrived(Signal::hang_up, true); break;
      case 'B': state.begin_quit(); break;
      case 'S': state.take_request(); break;
      case 'A': state.begin_at_once(); break;
      default: FAIL() << event;
    }
  }
}

TEST(EndState, MovesOnlyForward) {
  const struct {
    const char* events;
    EndPhase phase;
    int first_signal;
    EndAsks asks;
  } kCases[] = {
      {"", EndPhase::running, 0, EndAsks::nothing},
      {"T", EndPhase::asked, 15, EndAsks::stop},
      // Until the end has begun, another signal is the same request; the first names the exit code.
      {"HT", EndPhase::asked, 1, EndAsks::stop},
      {"QTH", EndPhase::asked, 3, EndAsks::stop},
      {"TS", EndPhase::ending, 15, EndAsks::no_keys},
      {"TSB", EndPhase::ending, 15, EndAsks::no_keys},
      // During that end a termination or quit signal asks for the end at once; a hang-up does not.
      {"TSBH", EndPhase::ending, 15, EndAsks::no_keys},
      {"HSBT", EndPhase::at_once_asked, 1, EndAsks::stop},
      {"HSBTA", EndPhase::at_once, 1, EndAsks::no_keys},
      {"HSBTAT", EndPhase::at_once, 1, EndAsks::no_keys},
      // A QUIT's end asks nothing of the waits, until a signal comes to take it over.
      {"B", EndPhase::quitting, 0, EndAsks::nothing},
      {"BQ", EndPhase::asked_while_quitting, 3, EndAsks::stop},
      {"BQS", EndPhase::ending, 3, EndAsks::no_keys},
      {"BQT", EndPhase::at_once_asked, 3, EndAsks::stop},
      // A QUIT while a request waits, as from an error inside a held break, serves it.
      {"TB", EndPhase::ending, 15, EndAsks::no_keys},
      // What has gone asks only while nothing else has.
      {"G", EndPhase::asked, 1, EndAsks::stop},
      {"BG", EndPhase::quitting, 0, EndAsks::nothing},
      {"TSG", EndPhase::ending, 15, EndAsks::no_keys},
      // Serving twice begins one end.
      {"TSS", EndPhase::ending, 15, EndAsks::no_keys},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.events);
    EndState state;
    apply(state, c.events);
    EXPECT_EQ(state.phase(), c.phase);
    EXPECT_EQ(state.first_signal(), c.first_signal);
    EXPECT_EQ(state.asks(), c.asks);
  }
}

TEST(EndState, OnlyTheFirstServingAndTheFirstEndAtOnceBegin) {
  EndState state;
  EXPECT_FALSE(state.take_request());
  apply(state, "TT");
  EXPECT_TRUE(state.take_request());
  EXPECT_FALSE(state.take_request());
  EXPECT_TRUE(state.begin_at_once());
  EXPECT_FALSE(state.begin_at_once());
}

TEST(EndState, AQuitServesOnlyARequestThatWaits) {
  for (const auto& [events, serves] : {std::pair{"", false}, {"T", true}, {"TS", false}, {"B", false}}) {
    SCOPED_TRACE(events);
    EndState state;
    apply(state, events);
    EXPECT_EQ(state.begin_quit(), serves);
  }
}

}  // namespace
}  // namespace dv

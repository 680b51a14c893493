#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <tuple>

#include "core/memory/sanitizer.h"
#include "core/value/block.h"
#include "core/value/display.h"
#include "core/value/pool.h"
#include "support/general_way.h"
#include "support/runtime.h"

namespace dv {
namespace {

using test::show;

TEST(Assignment, CopiesTextAndSharesArrays) {
  Held text(Value("1234567")), array(array_of(1, 2));
  EXPECT_EQ(text.type(), Type::short_text);
  const Held text_copy(text), array_copy(array);
  text = "12345678";
  array[2] = "changed";
  array.append(3);
  EXPECT_EQ(text.type(), Type::text);
  EXPECT_EQ(show(array_of(text_copy, array_copy)), R"({"1234567", {1, "changed", 3}})");
}

TEST(Assignment, TakesTheNewValueBeforeReleasingTheOld) {
  Held a;
  {
    const TemporaryScope temporaries;
    a = array_of(array_of("a text too long to be inline"));
  }
  a = a[1];
  a = a[1];
  SET_VAR_CHR(a, a.text().substr(2));
  EXPECT_EQ(a.text(), "text too long to be inline");
}

TEST(Assignment, RespectsFixedTypesAndConstants) {
  Held count;
  vgsSetFixedEmpty(count, Type::integer);
  EXPECT_TRUE(count.is_nil());
  count = -2.9;
  const QuietErrors errors;
  count = "text";
  EXPECT_EQ(errors.last(), Err::wrong_fixed_type);
  EXPECT_EQ(count.type(), Type::integer);
  EXPECT_EQ(show(count), "-2");
  EXPECT_EQ(cpy_var(vgs_true, vgs_false), vgs_errval);
  EXPECT_TRUE(Value(vgs_true).is_true());
}

TEST(Assignment, AStoredScreenStaysTextWhereThereAreNoScreens) {
  const Held stored(Value("the cells of a screen"));
  stored->VAR_TYPE = Type::variable_text;
  stored->isNil = letter(Type::screen);
  EXPECT_EQ(show(snapshot(stored)), R"("the cells of a screen")");
}

// With the records trace on, making, stacking and releasing a temporary each leave their line.
TEST(Temporaries, TheRecordsTraceShowsEachStep) {
  testing::internal::CaptureStderr();
  {
    const ScopedValue traced(DvDebugMask, DvDebugMask | kTraceRecords.first);
    const TemporaryScope temporaries;
    const Value n(42), text("a text too long to be inline");
    EXPECT_EQ(n.type(), Type::integer);
    EXPECT_EQ(n.integer(), 42);
    EXPECT_EQ(n.record()->len, kNoWidth);
  }
  const std::string lines = testing::internal::GetCapturedStderr();
  for (const char* line :
       {"-> cre_var() var=", "type='U'/'T'", "-> add_tmpvar() #", "-> del_var() ", "-> vsDiscardVar() free var="}) {
    EXPECT_NE(lines.find(line), std::string::npos) << line << "\n" << lines;
  }
}

// The payload of a record made in a test with every byte set, as both ways of a copy copy all of them: an initializer
// sets only the member that it names, and a compiler may leave the rest of the union as the stack had it.
auto& known_payload(DVvar& record) {
  std::memset(static_cast<void*>(&record.payload), 0, sizeof record.payload);
  return record.payload;
}

// A temporary made from a pooled record, in which an earlier value left every member, is the record that the general
// way makes while the records trace looks on.
TEST(Temporaries, APooledTemporaryIsMadeAsTheGeneralWayMakesIt) {
  // Of a text in a buffer, what the buffer holds and how much, in place of where it is.
  const auto payload = [](const DVvar* v) {
    if (has_text_buffer(v->VAR_TYPE)) return std::string(v->text()) + "/" + std::to_string(v->payload.text.capacity);
    return std::string(reinterpret_cast<const char*>(&v->payload), sizeof v->payload);
  };
  const auto members = [&](const DVvar* v) {
    return std::tuple(letter(v->VAR_TYPE), letter(v->VAR_STYPE), v->dec, v->isNil, v->len, v->VAR_LINKS, v->symbol,
                      v->level, payload(v), v->field_link, v->area);
  };
  using Maker = DVvar* (*)();
  for (const Maker make :
       {+[] { return cre_tmpvar(); }, +[] { return cre_tmpint(-5); }, +[] { return make_integer(9); },
        +[] {
          DVvar number = number_record(2.5, 1);
          known_payload(number).number = 2.5;
          return copy_to_tmpvar(&number);
        },
        +[] {
          DVvar unset_day{.VAR_TYPE = Type::date, .VAR_STYPE = Mode::undeclared, .isNil = 1, .len = 8, .symbol = 3};
          known_payload(unset_day).integer = 5;
          return copy_to_tmpvar(&unset_day);
        },
        +[] {
          DVvar inline_text{.VAR_TYPE = Type::short_text, .len = 4, .payload = {.inline_text = "abc"}};
          return copy_to_tmpvar(&inline_text);
        },
        +[] {
          static char city[] = "a city of 21 letters.and what follows it";
          DVvar unset_field{.VAR_TYPE = Type::text,
                            .VAR_STYPE = Mode::undeclared,
                            .dec = 2,
                            .isNil = 1,
                            .len = 22,
                            .payload = {.text = {city, 0}}};
          return copy_to_tmpvar(&unset_field);
        },
        +[] { return make_integer_in_place(-7); }}) {
    std::array<decltype(members(nullptr)), 2> made;
    for (const bool traced : {false, true}) {
      const TemporaryScope temporaries;
      DVvar* earlier = cre_var(Mode::plain, Type::nil);
      std::memset(static_cast<void*>(earlier), 0x5A, sizeof *earlier);
      vsDiscardVar(earlier);
      testing::internal::CaptureStderr();
      const ScopedValue trace(DvDebugMask, traced ? DvDebugMask | kTraceRecords.first : DvDebugMask);
      DVvar* const copy = make();
      made[traced] = members(copy);
      EXPECT_EQ(testing::internal::GetCapturedStderr().find("-> cre_var() var=") != std::string::npos, traced);
      // An undeclared record owns no text, so the copy's buffer is given to the scope to free.
      if (copy->VAR_STYPE == Mode::undeclared) copy->VAR_STYPE = Mode::temporary;
    }
    EXPECT_EQ(made[0], made[1]);
  }
}

// What the release of a record of each type frees beyond the record.
TEST(Temporaries, EachTypeFreesWhatItHolds) {
  struct Case {
    Type type;
    bool text_buffer, anything;
  };
  for (const Case c :
       {Case{Type::text, true, true}, Case{Type::memo, true, true}, Case{Type::variable_text, true, true},
        Case{Type::short_text, false, false}, Case{Type::array, false, true}, Case{Type::object, false, true},
        Case{Type::block, false, true}, Case{Type::macro_block, false, true}, Case{Type::screen, false, true},
        Case{Type::number, false, false}, Case{Type::small_integer, false, false}, Case{Type::date, false, false},
        Case{Type::nil, false, false}, Case{Type::pointer, false, false}, Case{Type::error, false, false}}) {
    EXPECT_EQ(has_text_buffer(c.type), c.text_buffer) << letter(c.type);
    EXPECT_EQ(needs_freeing(c.type), c.anything) << letter(c.type);
  }
}

// A number that nothing else holds is back in the pool as its scope ends, the next record to be reused; under the
// records trace its release goes the general way, which shows it.
TEST(Temporaries, ANumberGoesBackToThePoolAtOnceAndATraceShowsItsRelease) {
  for (const bool traced : {false, true}) {
    testing::internal::CaptureStderr();
    const DVvar* released = nullptr;
    {
      const ScopedValue trace(DvDebugMask, traced ? DvDebugMask | kTraceRecords.first : DvDebugMask);
      const TemporaryScope temporaries;
      released = Value(7).record();
    }
    const std::string lines = testing::internal::GetCapturedStderr();
    if (!kUnderAddressSanitizer) {
      EXPECT_EQ(free_records().front(), released) << "traced " << traced;
    }
    EXPECT_EQ(lines.find("-> vsDiscardVar() free var=") != std::string::npos, traced) << lines;
  }
}

// So is a text that nothing else holds, its buffer freed; one with another holder stays whole for it.
TEST(Temporaries, ATextGoesBackToThePoolAtOnceUnlessItIsHeld) {
  for (const bool traced : {false, true}) {
    for (const bool held : {false, true}) {
      testing::internal::CaptureStderr();
      DVvar* released = nullptr;
      {
        const ScopedValue trace(DvDebugMask, traced ? DvDebugMask | kTraceRecords.first : DvDebugMask);
        const TemporaryScope temporaries;
        released = Value("a text too long to be inline").record();
        if (held) ++released->VAR_LINKS;
      }
      const std::string lines = testing::internal::GetCapturedStderr();
      if (held) {
        EXPECT_EQ(released->VAR_LINKS, 1U);
        EXPECT_EQ(released->text(), "a text too long to be inline");
        del_var(released);
      } else {
        if (!kUnderAddressSanitizer) {
          EXPECT_EQ(free_records().front(), released) << "traced " << traced;
        }
        EXPECT_EQ(lines.find("-> vsDiscardVar() free var=") != std::string::npos, traced) << lines;
      }
    }
  }
}

// A call's answer takes the place of the arguments that it was given, with one holder, whatever they held and whether
// the records trace looks on; the argument goes back to the pool, a text's buffer freed, and only the trace shows the
// steps.
TEST(Temporaries, AnAnswerTakesThePlaceOfItsArguments) {
  for (const bool traced : {false, true}) {
    for (const bool number : {true, false}) {
      const TemporaryScope temporaries;
      const int mark = tmpvar_cnt;
      const DVvar* argument = number ? Value(7) : Value("an argument too long to be inline");
      DVvar* answer = Value("an answer too long to be inline");
      testing::internal::CaptureStderr();
      {
        const ScopedValue trace(DvDebugMask, traced ? DvDebugMask | kTraceRecords.first : DvDebugMask);
        EXPECT_EQ(keep_result(mark, answer), answer);
      }
      const std::string lines = testing::internal::GetCapturedStderr();
      EXPECT_EQ(tmpvar_cnt, mark + 1);
      EXPECT_EQ(tmpvar_at(mark), answer);
      EXPECT_EQ(answer->VAR_LINKS, 1U);
      EXPECT_EQ(answer->text(), "an answer too long to be inline");
      if (!kUnderAddressSanitizer) {
        EXPECT_EQ(free_records().front(), argument) << "traced " << traced;
        EXPECT_TRUE(argument->is_nil());
      }
      EXPECT_EQ(lines.find("-> add_tmpvar() #") != std::string::npos, traced) << lines;
    }
  }
}

const DVvar* second_argument = nullptr;

DV_BUILTIN(t_secondargument) {
  second_argument = args[1];
  return Value(std::string(args.integer(0), 'x'));
}

// By call(), the answer takes the place of the C++ numbers that the call was given, which go back to the pool in their
// order, the last the next record to be reused; with a text among them, or the general way, keep_result leaves the
// same stack.
TEST(Temporaries, ACallsAnswerTakesThePlaceOfTheNumbersItWasGiven) {
  for (const bool general : {false, true}) {
    for (const bool text : {false, true}) {
      std::optional<test::GeneralWay> way;
      if (general) way.emplace();
      const TemporaryScope temporaries;
      const int mark = tmpvar_cnt;
      const Value answer =
          text ? call("t_secondargument", 20, 3, "a text too long to be inline") : call("t_secondargument", 20, 3);
      EXPECT_EQ(answer.text(), std::string(20, 'x'));
      EXPECT_EQ(tmpvar_cnt, mark + 1);
      EXPECT_EQ(tmpvar_at(mark), answer.record());
      EXPECT_EQ(answer->VAR_LINKS, 1U);
      if (!kUnderAddressSanitizer) {
        EXPECT_EQ(free_records().front() == second_argument, !text) << "general " << general;
      }
    }
  }
}

// A C++ number that is only compared makes no temporary, and compares as the temporary that it converts to: the same
// answers, and the same refusals with the same words, also where a number beside it is ordered in place. Under the
// records trace it is that temporary again.
TEST(Comparisons, ACppNumberComparesAsItsTemporaryWithoutMakingOne) {
  const TemporaryScope temporaries;
  const Held places[] = {Held(Value(7)),       Held(Value(-0.5)),  Held(Value(int64_t{1} << 40)), Held(Value(true)),
                         Held(Value("seven")), Held(make_date(2)), Held(Value(std::nan(""))),     Held()};
  const auto descriptions = [](test::ErrorLog& log) {
    std::vector<std::string> words;
    for (const test::ErrorLog::Entry& entry : std::exchange(log.entries, {})) words.push_back(entry.description);
    return words;
  };
  const auto check = [&](Value place, auto n) {
    test::ErrorLog log;
    const int count = tmpvar_cnt;
    const std::vector<bool> stacked = {place == n, place<n, place <= n, place> n, place >= n, n < place};
    EXPECT_EQ(tmpvar_cnt, count);
    const std::vector<std::string> stacked_words = descriptions(log);
    const std::vector<bool> made = {
        Value(csueequu(place, Value(n))).is_true(), Value(csultu(place, Value(n))).is_true(),
        Value(csulequ(place, Value(n))).is_true(),  Value(csugtu(place, Value(n))).is_true(),
        Value(csugequ(place, Value(n))).is_true(),  Value(csultu(Value(n), place)).is_true()};
    EXPECT_EQ(stacked, made) << show(place) << " against " << +n;
    EXPECT_EQ(stacked_words, descriptions(log)) << show(place) << " against " << +n;
  };
  for (const Held& place : places) {
    check(place, 7);
    check(place, -0.5);
    check(place, int64_t{1} << 40);
    check(place, uint8_t{0});
    check(place, std::nan(""));
    check(place, ~uint64_t{0});  // wraps as the temporary's integer does
  }

  const ScopedValue traced(DvDebugMask, DvDebugMask | kTraceRecords.first);
  testing::internal::CaptureStderr();
  const int count = tmpvar_cnt;
  EXPECT_TRUE(places[0] > 6);
  EXPECT_EQ(tmpvar_cnt, count + 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("-> add_tmpvar() #"), std::string::npos);
}

// The temporaries trace lists what a frame leaves on the temporaries stack when it ends: a number that a native block
// compared is there, as it always was.
TEST(Comparisons, TheTemporariesTraceListsACppNumberThatWasCompared) {
  const TemporaryScope temporaries;
  const Value block = make_block([](Block& b) { return Value(b.captured(0) > 6 && b.captured(0) <= 7.25); }, 7);
  testing::internal::CaptureStderr();
  {
    const ScopedValue traced(DvDebugMask2, DvDebugMask2 | kTraceTemporaries.second);
    EXPECT_TRUE(vgsBlockEvalTrue(block));
  }
  const std::string lines = testing::internal::GetCapturedStderr();
  EXPECT_NE(lines.find("type=I mode=T isNil=0 links=1 | value=6\n"), std::string::npos) << lines;
  EXPECT_NE(lines.find("type=N mode=T isNil=0 links=1 | value=7.25"), std::string::npos) << lines;
}

// Each evaluation of a block passes vgsBlockEval, so the stack that it takes decides how deeply evaluations nest
// before they are refused as too deep: it holds what keeps the block alive, and no record besides.
TEST(Blocks, AnEvaluationTakesLittleStack) {
  if (kUnderAddressSanitizer) GTEST_SKIP() << "frames have their size in an optimised build alone";
  static const char* reached = nullptr;
  const TemporaryScope temporaries;
  const Value block = make_block([](Block&) {
    reached = static_cast<const char*>(__builtin_frame_address(0));
    return Value();
  });
  vgsBlockEval(block);
  const char* evaluated = reached;
  block->payload.shared.routine->run(0, nullptr, block->head()->ARR_BUFF);
  EXPECT_LE(reached - evaluated, static_cast<ptrdiff_t>(sizeof(DVvar) + 32));
}

// A text of any length is copied whole, character for character, and terminated: short texts go by moves of a fixed
// size, which overlap, and the longer ones by the C library.
TEST(Texts, ACopyHoldsEveryCharacterAtEachLength) {
  std::string characters;
  for (int i = 0; i < 80; ++i) characters += static_cast<char>('!' + i);
  for (size_t length = 0; length <= characters.size(); ++length) {
    const TemporaryScope temporaries;
    const std::string_view text = std::string_view(characters).substr(0, length);
    const Value copy = text;
    EXPECT_EQ(copy.text(), text) << length;
    EXPECT_EQ(copy->chars()[length], '\0') << length;
  }
}

TEST(Texts, ResizingMakesBorrowedTextItsOwn) {
  static const char kLent[] = "lent to the record";
  const Value text = cre_tmpchr(kLent);
  resize_text(text, 12)[0] = 'b';
  EXPECT_EQ(text.text(), "bent to the ");
  resize_text(text, 4);
  EXPECT_EQ(text.text(), "bent");
  EXPECT_EQ(kLent[0], 'l');
}

TEST(Texts, AValueOfAnotherTypeHasNoTextAndSaysSo) {
  test::ErrorLog errors;
  for (const Value text : {Value(""), Value("short"), Value("a text too long to be inline")}) {
    EXPECT_EQ(text.text(), text->text());
    EXPECT_TRUE(errors.take().empty()) << show(text);
  }
  for (const Value other : {Value(), Value(5), Value(true), make_date(1), array_of("inside")}) {
    EXPECT_EQ(other.text(), "");
    EXPECT_EQ(errors.take(), std::vector{317}) << show(other);
  }
}

// Every type and mode of record: the text and the errors are those of the checked character pointer.
TEST(Texts, EachTypeGivesWhatItsCharacterPointerGives) {
  test::ErrorLog errors;
  static char kStored[] = "stored";
  const Type types[] = {Type::text,         Type::short_text,   Type::memo,        Type::variable_text,
                        Type::number,       Type::float_number, Type::integer,     Type::small_integer,
                        Type::logical,      Type::date,         Type::array,       Type::object,
                        Type::class_object, Type::block,        Type::macro_block, Type::nil,
                        Type::pointer,      Type::screen,       Type::word,        Type::property,
                        Type::error};
  for (const Type type : types) {
    for (const Mode mode :
         {Mode::plain, Mode::field, Mode::borrowed_field, Mode::borrowed_temporary, Mode::undeclared}) {
      for (char* chars : {kStored, static_cast<char*>(nullptr)}) {
        DVvar record;
        record.VAR_TYPE = type;
        record.VAR_STYPE = mode;
        record.len = sizeof kStored;
        if (type == Type::short_text) {
          std::memcpy(record.payload.inline_text, kStored, sizeof kStored);
        } else {
          record.payload.text.data = chars;
        }
        SCOPED_TRACE(testing::Message() << "type " << letter(type) << " mode " << letter(mode) << " chars "
                                        << (chars ? "set" : "null"));
        const std::string_view text = Value(&record).text();
        const std::vector<int> raised = errors.take();
        const char* checked = vgsCharPtr(&record);
        EXPECT_EQ(text, checked ? record.text() : "");
        EXPECT_EQ(raised, errors.take());
        EXPECT_EQ(raised.empty(), is_text(type));
      }
    }
  }
}

TEST(Arrays, LimitsAreErrors) {
  const Value array = make_array(kMaxElements);
  const Value cycle = make_array(2);
  cycle[1] = cycle[2] = cycle;
  const std::pair<Err, std::function<void()>> cases[] = {
      {Err::out_of_range, [&] { array.append(1); }},
      {Err::out_of_range, [&] { array[0]; }},
      {Err::out_of_range, [&] { cpy_var_deep(Held(), cycle); }},
      {Err::wrong_arg_type, [&] { Value(5)[1]; }},
  };
  for (const auto& [expected, attempt] : cases) {
    const QuietErrors errors;
    attempt();
    EXPECT_EQ(errors.last(), expected);
  }
  EXPECT_EQ(array.size(), kMaxElements);
  cycle.resize(0);
}

TEST(Arrays, RepeatedFillMakesIndependentCopies) {
  const Value grid = cscrearr_v(cre_tmpvar(), Value(2), Fill::repeat, array_of(0, 0));
  grid[1][2] = 7;
  EXPECT_EQ(show(grid), "{{0, 7}, {0, 0}}");
}

TEST(Arrays, SubscriptsCanBeRecorded) {
  const Value array = make_array(5);
  call("__subscarr", true);
  array[2];
  csgetarv(array, Value(5));
  EXPECT_TRUE(call("__subscarr", false).is_true());
  EXPECT_EQ(show(variable("__subscarr")), "{2, 5}");
}

TEST(Arrays, AFailedRecordingIsOneError) {
  static Static log;
  log = array_of(0);
  call("errorblock", make_block([](Block&) -> Value { return log[1] += 1; }));
  const Value array = array_of("first", "second");
  call("__subscarr", true);
  variable("__subscarr") = "no list";
  EXPECT_EQ(array[2].text(), "second");
  call("__subscarr", false);
  EXPECT_EQ(show(log), "{1}");
}

TEST(Display, NumbersAndPadding) {
  EXPECT_EQ(vgs_var2str(Value(42)), "        42");
  EXPECT_EQ(vgs_var2str(make_number(-1.5, 2)), "        -1.50");
  EXPECT_EQ(vgs_num2str(12345, 4, 0), "****");
  EXPECT_EQ(vgs_padstr("abc", 8, '.', Pad::both), "..abc...");
}

void add_to(int32_t* total, intptr_t amount) { *total += static_cast<int32_t>(amount); }

TEST(Call, PassesNumbersByAddressAndWordsByValue) {
  DVvar* arguments[] = {Value(40), call("word", 2.9)};
  cscall(reinterpret_cast<void (*)()>(add_to), 2, arguments);
  EXPECT_EQ(show(arguments[0]), "42");
}

}  // namespace
}  // namespace dv

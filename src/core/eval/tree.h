// The parsed form of an expression. A tree depends on nothing but its text: settings, variables, fields and work areas
// are consulted when it runs, and it may run inside itself.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/value/record.h"

namespace dv::evaluator {

using UnaryOperator = DVvar* (*)(DVvar* operand);
using BinaryOperator = DVvar* (*)(DVvar* left, DVvar* right);
using CompoundOperator = DVvar* (*)(DVvar* left, DVvar* right, bool in_place);

// Every operation answers null when an error, already raised, ends the evaluation.
class Node {
 public:
  virtual ~Node() = default;

  virtual DVvar* value() const = 0;

  // The record that an assignment, ++ or -- changes.
  virtual DVvar* place() const { return value(); }

  // The record that @ lends to a function.
  virtual DVvar* reference() const { return value(); }

  // `:=` when `compound` is null, else `+=` and the like.
  virtual DVvar* assign(const Node& source, CompoundOperator compound) const;

  // ++ and --.
  virtual DVvar* step(UnaryOperator apply) const;

  // True when evaluating it changes nothing, so that an operand read before it needs no protection.
  virtual bool is_inert() const { return false; }
};

using Tree = std::unique_ptr<const Node>;
using Trees = std::vector<Tree>;

// A name as variables have it: in upper case, ten characters at most.
std::string significant(std::string_view name);

// literals.cpp
Tree constant_node(DVvar* constant);
Tree number_node(std::string_view digits, bool integer);
Tree text_node(std::string_view text);
Tree date_node(std::string_view text);
Tree array_node(Trees elements);

// variables.cpp
Tree variable_node(std::string_view name);
Tree element_node(Tree array, Tree subscript);
Tree member_node(Tree object, std::string_view name);

// aliases.cpp. `aliases` are the words and numbers before the arrows; the last one counts.
Tree aliased_name_node(const std::vector<std::string_view>& aliases, std::string_view name);
Tree in_area_node(const std::vector<std::string_view>& aliases, Tree list);

// operations.cpp
Tree unary_node(UnaryOperator apply, Tree operand);
Tree step_node(UnaryOperator apply, Tree target);  // ++ and --
Tree binary_node(BinaryOperator apply, Tree left, Tree right);
Tree assignment_node(Tree target, Tree source, CompoundOperator compound);
Tree short_circuit_node(bool decisive, Tree left, Tree right);  // .T. decides .OR., .F. decides .AND.
Tree choice_node(Trees arguments);                              // IF()
Tree list_node(Trees expressions);
Tree syntax_error_node();
DVvar* unary_plus(DVvar* operand);

// calls.cpp
enum class Passing { by_value, by_reference, as_it_is };
struct Argument {
  Tree tree;
  Passing passing = Passing::by_value;
};
using Arguments = std::vector<Argument>;
Tree call_node(std::string_view function, Arguments arguments);
Tree message_node(Tree object, std::string_view message, Arguments arguments);

// blocks.cpp
struct BlockCode {
  std::vector<std::string> parameters;  // significant names
  Tree body;
  std::string text;  // "{ >a, b< a + b }", for error messages
};
Tree block_node(BlockCode code);         // {|a, b| a + b} answers a block
Tree inline_block_node(BlockCode code);  // { >a, b< a + b } runs at once, with the arguments in force

}  // namespace dv::evaluator

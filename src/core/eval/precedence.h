// The operators of the expression language: how tightly each binds, and which routine carries it out.
#pragma once

#include "core/eval/scanner.h"
#include "core/eval/tree.h"
#include "core/operator/operators.h"
#include "core/operator/unary.h"

namespace dv::evaluator {

// From the loosest to the tightest. Postfix operators, subscripts and messages bind tighter still.
enum Precedence : int {
  kAny,
  kDisjunction,
  kConjunction,
  kNegation,
  kComparison,
  kSum,
  kProduct,
  kSign,
  kPower,
  kStep
};

template <CompoundOperator apply>
DVvar* not_in_place(DVvar* left, DVvar* right) {
  return apply(left, right, false);
}

struct Infix {
  int token;
  Precedence precedence;
  BinaryOperator apply = nullptr;  // null for those that may skip their right operand
};

inline constexpr Infix kInfixOperators[] = {
    {kOr, kDisjunction},
    {kAnd, kConjunction},
    {'<', kComparison, csultu},
    {'>', kComparison, csugtu},
    {'#', kComparison, csunequ},
    {'$', kComparison, csuinu},
    {'=', kComparison, csuequu},
    {kExactlyEqual, kComparison, csueequu},
    {kGreaterOrEqual, kComparison, csugequ},
    {kLessOrEqual, kComparison, csulequ},
    {'+', kSum, not_in_place<csuaddu>},
    {'-', kSum, not_in_place<csusubu>},
    {'*', kProduct, not_in_place<csumulu>},
    {'/', kProduct, not_in_place<csudivu>},
    {'%', kProduct, not_in_place<csumodu>},
    {'^', kPower, not_in_place<csupowu>},
};

struct Prefix {
  int token;
  Precedence precedence;
  UnaryOperator apply;
};

inline constexpr Prefix kPrefixOperators[] = {
    {'!', kNegation, csnotu},    {'-', kSign, csminusu},      {'+', kSign, unary_plus},
    {kIncrement, kStep, csincu}, {kDecrement, kStep, csdecu},
};

struct Assignment {
  int token;
  CompoundOperator compound;
};

inline constexpr Assignment kAssignments[] = {
    {kAssign, nullptr},       {kAddAssign, csuaddu},    {kSubtractAssign, csusubu}, {kMultiplyAssign, csumulu},
    {kDivideAssign, csudivu}, {kModuloAssign, csumodu}, {kPowerAssign, csupowu},
};

// The row of a table for a token, or null.
template <class Row, size_t N>
const Row* row_for(const Row (&table)[N], int token) {
  for (const Row& row : table) {
    if (row.token == token) return &row;
  }
  return nullptr;
}

}  // namespace dv::evaluator

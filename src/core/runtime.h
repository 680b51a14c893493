// All that a built-in, a procedure or a class is written with. docs/architecture.md is the introduction.
#pragma once

#include "core/author/args.h"
#include "core/author/call.h"
#include "core/author/class.h"
#include "core/author/expression.h"
#include "core/author/memvar.h"
#include "core/author/procedure.h"
#include "core/author/value.h"
#include "core/error/raise.h"
#include "core/error/sequence.h"
#include "core/settings.h"
#include "core/trace/callstack.h"
#include "core/trace/trace.h"
#include "core/util/format.h"
#include "core/util/scope.h"

#pragma once

namespace dv {

inline constexpr const char* kDebuggerHelp[] = {
    "varname                     display specified private/public variable",
    "expr                        display any valid expr or linked function",
    "varname := expr             assign value or expression to priv/publ var",
    "_L->varname [ := expr ]     display/assign local variable           (*)",
    "_S->varname [ := expr ]     display/assign static variable          (*)",
    "_P->varname [ := expr ]     display/assign local parameter          (*)",
    "_DISPLVAR  ([depth])        display all local/stat/param variables  (*)",
    "_DISPLPRIV ([depth])        display all private vars, curr.UDF depth=0",
    "_DISPLPUBL ()               display all public  variables",
    "                            (*)=compilation with -d switch is required",
    "",
    "BREAKPOINT(\"udf\",line[,no]) set breakpoint #1..9, line=0: any UDF line",
    "BREAKVIEW ()                list all active breakpoints",
    "BREAKVIEW (\"d\",no)          delete breakpoint no. 1..9",
    "",
    ">filename                   write trace into filename",
    ">                           close tracing to filename",
    "<Enter> only                repeat the last debugger entry/command",
    "W+   or W-                  set debugger Window on top/bottom",
    "W+nn or W-nn                set debugger Window on top/bottom, nn=size",
    "B    or b                   continue execution to the next Breakpoint",
    "S    or s                   continue execution in single Step mode",
    "Q    or q                   Quit debugger, restore settings, continue",
    "",
};

}  // namespace dv

#include "core/error/raise.h"

namespace dv {
namespace {

struct Row {
  Err number;
  ErrorMessage message;
};

// Programs match on these texts, odd spellings and trailing blanks included.
constexpr Row kMessages[] = {
    {Err::none, {"", RP_ALWAYS}},
    {Err::record_out_of_range, {"record number out of range", RP_ALWAYS}},
    {Err::file_open, {"file open error", RP_ALWAYS}},
    {Err::file_close, {"file close error", RP_ALWAYS}},
    {Err::file_read, {"file read error", RP_ALWAYS}},
    {Err::file_write, {"file write error", RP_ALWAYS}},
    {Err::file_create, {"create file error", RP_ALWAYS}},
    {Err::file_erase, {"erase file error", RP_ALWAYS}},
    {Err::file_status, {"file status error", RP_ALWAYS}},
    {Err::type_mismatch, {"data type mismatch", RP_ALWAYS}},
    {Err::illegal_operation, {"illegal operation on data type", RP_ALWAYS}},
    {Err::illegal_data_type, {"illegal data type", RP_ALWAYS}},
    {Err::illegal_field_type, {"illegal field type", RP_ALWAYS}},
    {Err::illegal_field_value, {"illegal field value", RP_ALWAYS}},
    {Err::no_memory, {"no memory available", RP_ALWAYS}},
    {Err::no_variables, {"no memory variables available", RP_ALWAYS}},
    {Err::null_variable, {"null pointer for memory variable", RP_ALWAYS}},
    {Err::too_many_prompts, {"too many prompts for menu", RP_ALWAYS}},
    {Err::too_many_gets, {"too many gets", RP_ALWAYS}},
    {Err::field_not_found, {"cannot find that field", RP_ALWAYS}},
    {Err::undefined_variable, {"undefined variable", RP_ALWAYS}},
    {Err::undefined_function, {"undefined function", RP_ALWAYS}},
    {Err::syntax, {"Syntax error in expression", RP_ALWAYS}},
    {Err::null_from_evaluator, {"NULL pointer returned from evaluator", RP_ALWAYS}},
    {Err::argument_count, {"Wrong argument count", RP_ALWAYS}},
    {Err::argument_type, {"Wrong argument type", RP_ALWAYS}},
    {Err::argument_value, {"Wrong argument value", RP_ALWAYS}},
    {Err::macro_loop, {"Endless loop in macro expansion", RP_ALWAYS}},
    {Err::macro_too_long, {"Too long macro expansion", RP_ALWAYS}},
    {Err::missing_argument, {"Missing argument", RP_ALWAYS}},
    {Err::illegal_type, {"Illegal type", RP_ALWAYS}},
    {Err::illegal_skeleton, {"Illegal skeleton", RP_ALWAYS}},
    {Err::string_too_long, {"string too long", RP_ALWAYS}},
    {Err::illegal_value, {"Illegal value", RP_ALWAYS}},
    {Err::command_not_found, {"command or filename not found", RP_NEVER}},
    {Err::no_database, {"No database opened", RP_ALWAYS}},
    {Err::wrong_file_name, {"Wrong file name", RP_ALWAYS}},
    {Err::null_string, {"Argument is null string", RP_ALWAYS}},
    {Err::not_locked, {"DBF file or record not locked", RP_ALWAYS}},
    {Err::wrong_dbf_version, {"Wrong version of DBF file", RP_ALWAYS}},
    {Err::too_many_locks, {"Number of locks for the DBF exceeded", RP_ALWAYS}},
    {Err::incorrect_line, {"Incorrect line in file", RP_ALWAYS}},
    {Err::illegal_color, {"Illegal color specification", RP_DEVELOP}},
    {Err::no_database_warning, {"No database opened", RP_DEVELOP}},
    {Err::index_corrupted, {"Index file corrupted", RP_ALWAYS}},
    {Err::wrong_fixed_type, {"wrong type for typed var/par", RP_ALWAYS}},
    {Err::illegal_picture, {"Illegal picture string", RP_DEVELOP}},
    {Err::record_at_eof, {"Record wanted but eof", RP_ALWAYS}},
    {Err::unexpected_break, {"BREAK unexpected", RP_ALWAYS}},
    {Err::illegal_date_format, {"Illegal dateformat string", RP_DEVELOP}},
    {Err::undefined_identifier, {"Undefined identifer", RP_ALWAYS}},
    {Err::illegal_object_class, {"Illegal object class", RP_ALWAYS}},
    {Err::unable_to_open, {"unable to open file", RP_ALWAYS}},
    {Err::wrong_idx_version, {"Wrong IDX version of file", RP_ALWAYS}},
    {Err::field_not_found_warning, {"cannot find that field", RP_DEVELOP}},
    {Err::illegal_alias, {"Illegal alias", RP_ALWAYS}},
    {Err::illegal_method, {"Illegal method", RP_ALWAYS}},
    {Err::illegal_instance, {"Illegal instance", RP_ALWAYS}},
    {Err::already_declared, {"Previously declared identifier", RP_ALWAYS}},
    {Err::wrong_parameters, {"Wrong number of parameters;or their type(s)", RP_ALWAYS}},
    {Err::lock_failure, {"fcntl() lock failure", RP_ALWAYS}},
    {Err::illegal_database_operation, {"Illegal database operation", RP_ALWAYS}},
    {Err::database_operation_failed, {"Database operation failed", RP_ALWAYS}},
    {Err::no_application_object, {"Constant oApplic not instantiated by ?AppWindow{}", RP_ALWAYS}},
    {Err::no_stdio_object, {"Constant _oStdIO not instantiated by ?StdIO{}", RP_ALWAYS}},
    {Err::no_memo_browser, {"Constant _oMemoBrow not instantiated by ?MemoBrow{}", RP_ALWAYS}},
    {Err::widget_not_created, {"Could not create GUI widget", RP_ALWAYS}},
    {Err::widget_not_available, {"GUI widget not available", RP_ALWAYS}},
    {Err::illegal_class_type, {"Illegal class type", RP_ALWAYS}},
    {Err::invalid_property, {"Invalid class property", RP_ALWAYS}},
    {Err::missing_property, {"Missing object property", RP_ALWAYS}},
    {Err::negative_count, {"argcnt negative", RP_ALWAYS}},
    {Err::too_many_args, {"too many args", RP_ALWAYS}},
    {Err::too_few_args, {"too little args", RP_ALWAYS}},
    {Err::wrong_arg_type, {"wrong arg type", RP_ALWAYS}},
    {Err::negative_arg, {"arg negative", RP_ALWAYS}},
    {Err::null_arg, {"arg null", RP_ALWAYS}},
    {Err::null_pointer, {"arg null pointer", RP_ALWAYS}},
    {Err::null_string_arg, {"arg points to null string", RP_ALWAYS}},
    {Err::out_of_range, {"arg out of range", RP_ALWAYS}},
    {Err::impossible_flag, {"flag has impossible value", RP_ALWAYS}},
    {Err::out_of_memory, {"out of memory", RP_ALWAYS}},
    {Err::no_such_index_page, {"non-existing index data sector access", RP_ALWAYS}},
    {Err::dbf_not_open, {"database file (DBF) not opened ", RP_ALWAYS}},
    {Err::no_memo_file, {"database file has no memo file (DBT) ", RP_ALWAYS}},
    {Err::index_not_open, {"database index file (IDX) not opened ", RP_ALWAYS}},
    {Err::illegal_internal_value, {"illegal internal value", RP_ALWAYS}},
    {Err::cannot_open_file, {"unable to open file", RP_ALWAYS}},
    {Err::too_many_function_arguments, {"too many function arguments", RP_ALWAYS}},
    {Err::index_locked, {"index file already locked", RP_ALWAYS}},
    {Err::warning, {"(warning)", RP_ALWAYS}},
    {Err::developer_warning, {"(warning)", RP_DEVELOP}},
};

}  // namespace

ErrorMessage vgs_rtemsg(Err number) {
  for (const Row& row : kMessages) {
    if (row.number == number) return row.message;
  }
  return {"???", RP_DEVELOP};
}

}  // namespace dv

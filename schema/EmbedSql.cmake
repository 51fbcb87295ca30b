# Writes a C++ source holding each SQL file's text, in file-name order.
# Called with -DOUT=<file.cpp> -DSQL_FILES="<a.sql;b.sql;...>" and optionally
# -DFUNCTION=<name> (default CompanySchemaFiles), the function of
# schema/CompanySchemaText.h that returns the list.
separate_arguments(_files UNIX_COMMAND "${SQL_FILES}")
if(NOT FUNCTION)
  set(FUNCTION CompanySchemaFiles)
endif()
set(_body "// Generated from SQL files of schema/; do not edit.\n#include \"schema/CompanySchemaText.h\"\n\nnamespace mcost::inline schema {\n\nnamespace {\n")
set(_list "")
set(_i 0)
foreach(_f IN LISTS _files)
  file(READ "${_f}" _text)
  get_filename_component(_name "${_f}" NAME)
  string(APPEND _body "const char kText${_i}[] = R\"mcostsql(${_text})mcostsql\";\n")
  string(APPEND _list "    {\"${_name}\", kText${_i}},\n")
  math(EXPR _i "${_i} + 1")
endforeach()
string(APPEND _body "}  // namespace\n\nconst std::vector<SchemaFile>& ${FUNCTION}() {\n  static const std::vector<SchemaFile> files = {\n${_list}  };\n  return files;\n}\n\n}  // namespace mcost::inline schema\n")
file(WRITE "${OUT}.tmp" "${_body}")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)

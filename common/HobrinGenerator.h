#pragma once
// The reversible scrambling of the database passwords that the server profile
// stores, and the small exception log of its failures.
//
// A scrambled password is a text of upper-case hexadecimal digit pairs, one
// pair per byte of the plain text: the byte at position i (counted from 1),
// taken as unsigned, rotated right by i bits within the byte (i mod 8). An
// empty password is scrambled as the marker text kEmptyPasswordMarker, so a
// scrambled password is never empty.
//
// The exception log is the daily file
//   <GetLogBasePath()>/Log/Alert_HobrinGenerator_YYYYMMDD.log
// one line per call: "[" + the local date and time in the default date-time
// form + "] " + text, appended (folder and file are made when missing).
// Writing it never raises; open or write failures are ignored.
#include <exception>
#include <string>
#include <string_view>

namespace mcost::inline common {

inline constexpr std::string_view kEmptyPasswordMarker = "KV_Say_NoPassWord_ThePassWordIsEmpty";
// What UnscramblePassword answers for a text that is not a scrambled password.
inline constexpr std::string_view kPasswordErrorAnswer = "KV_Say_Password_Error";

std::string ScramblePassword(std::string_view plain);

// The plain text of a scrambled one: each pair of characters (hexadecimal,
// either letter case) rotated left by its position; a trailing single
// character is ignored; the marker of the empty password gives "". A pair that
// is not hexadecimal gives kPasswordErrorAnswer and the failure is written to
// the exception log (the place and the programmer's message only: nothing of
// the password). Never raises.
std::string UnscramblePassword(std::string_view scrambled);

// As UnscramblePassword, but false for a pair that is not hexadecimal, with
// nothing written anywhere; plain is then left as it was.
bool TryUnscramblePassword(std::string_view scrambled, std::string& plain);

// Writes an exception to the exception log: a line of dashes naming place
// when it is not blank; when e is given, "讯息信息:", one line of its details
// by its kind (EDatabaseError, std::ios_base::failure, std::system_error,
// any other: "Exception is <class>\r\nMessage 01: <what>") and
// "ErrorMessage Count: 1"; then "Programer Message: " + message when message
// is not blank. Never raises.
void LogException(const std::exception* e, std::string_view place, std::string_view message) noexcept;

// Appends one line with text to the exception log. Never raises.
void AppendAlertLine(std::string_view text) noexcept;

// The exception log's base directory: the registry value ClientPath of
// HKEY_LOCAL_MACHINE\Software\KVN\Tressimer, else ServerPath there, else
// TempDirectory(), else "/tmp" (also when reading the registry fails).
std::string GetLogBasePath();

// The full path of the exception log file on the given OLE date.
std::string HobrinLogFileName(double oleDate);

}  // namespace mcost::inline common

#pragma once
// The connection string of a batch's company database, built from the server
// profile's settings array (TTressimerIniS::Settings), row 0:
//
//   Provider=SQLOLEDB.1;Password=<0,2>;Persist Security Info=True;
//   User ID=<0,1>;Initial Catalog=<0,4>;Data Source=<0,5>;
//   Auto Translate=False;Connect Timeout=<0,6>;
//   Extended Properties="Command Timeout=<0,7>"
//
// (one line, no breaks): the unscrambled main password, MainUserName,
// MainDBName, MainServerName, MainConnectionTimeOut and MainCommandTimeOut,
// numbers in decimal.
//
// A value that the connection-string reader (platform/ConnectionString.h)
// would not give back as it stands -- one holding ';' or '"', starting with a
// quote, or with blanks at its ends -- is written in double quotes with each
// '"' doubled, so that no character of a password or a path can end its
// entry or add a setting. Every other value is written as it is.
#include <string>

#include "platform/Variant.h"

namespace mcost::inline framework {

// Raises EVariantError when serverSettings is not a two-dimensional array
// holding row 0 with columns 0 to 7, or a cell of row 0 cannot be read as
// text (an array in it).
std::u16string BuildConnectionString(const Variant& serverSettings);

// The same as UTF-8 text.
std::string BuildConnectionStringUtf8(const Variant& serverSettings);

// value as one value of a connection string: as it is, or quoted (see above).
std::string ConnectionStringValue(const std::string& value);

}  // namespace mcost::inline framework

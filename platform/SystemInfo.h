#pragma once
// What the system asks of the machine it runs on: the user, the code page and
// the folders.
#include <string>

namespace mcost::inline platform {

inline constexpr const char* kSystemCodePageVariable = "MCOST_SYSTEM_CODEPAGE";

// The login name of the user the process runs as (its effective user); the
// environment's USER or LOGNAME when the user database has no entry; empty
// when nothing tells.
std::string CurrentUserName();

// The system's code page for 8-bit texts: 65001 (UTF-8), which is what every
// 8-bit text of the system is here. $MCOST_SYSTEM_CODEPAGE, when it holds a
// positive decimal number, stands in for it (tests use it to play a system
// with another code page, such as 1252, 936 or 950).
int SystemCodePage();

// The folder for temporary files, ending with '/': $TMPDIR when set and not
// empty, else "/tmp/".
std::string TempDirectory();

// The folder of the running program (the host that loaded the plug-in),
// ending with '/'; empty when it cannot be told.
std::string HostProgramDir();

}  // namespace mcost::inline platform

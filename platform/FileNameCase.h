#pragma once
// File names of the installation that match without regard to letter case:
// the language folders and files were always found so (TdmBatch.Lng,
// tdmbatch.lng and TDMBATCH.LNG are one file). Only ASCII letters fold.
#include <string>
#include <string_view>

namespace mcost::inline platform {

// base followed by relative, each '/'-separated part of relative taken as it
// is when that entry exists, otherwise as the entry of its folder that equals
// it ignoring letter case (of several such entries, the first in byte order of
// their names). From the first part that matches nothing on, the rest is kept
// as given. base is a folder ending with '/' or empty for the current
// directory; it is used as it stands. A trailing '/' of relative is kept.
// Raises nothing: an unreadable folder matches nothing.
std::string ResolvePathIgnoringCase(std::string_view base, std::string_view relative);

// A file path with its last part resolved as ResolvePathIgnoringCase does,
// below the folder that the path names (the current directory when it has
// no '/').
std::string ResolveFileIgnoringCase(std::string_view path);

}  // namespace mcost::inline platform

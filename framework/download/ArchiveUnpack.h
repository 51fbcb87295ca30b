#pragma once
// Unpacking an update's zip archive into the folder of the file it refreshes,
// so that nothing lands outside that folder and nothing changes unless the
// whole archive unpacks.
#include <string>

namespace mcost::inline framework {

// Unpacks the zip archive at archivePath into the folder targetDir:
// 1. every entry is checked first: a regular file or a folder, with a
//    relative name of plain parts ("/"-separated; no absolute name, no "..",
//    no "\", no empty part), named once; links, devices and any other kind
//    are refused, and so is an archive without a file;
// 2. each file is written whole into a temporary file of its own beside its
//    place ("." + name + ".unzip-XXXXXX"); folders that are missing are made,
//    and a folder on the way that is a link is refused;
// 3. only when every file is written does each replace its file by a rename.
// A failure of 1 or 2 removes what 2 made: the target is as it was. count
// gets the number of files written. No with error set on failure.
bool UnpackArchive(const std::string& archivePath, const std::string& targetDir, int& count, std::string& error);

}  // namespace mcost::inline framework

#pragma once
// SHA-256 digests, written as 64 lower-case hexadecimal digits: what an
// installation trusts of a downloaded archive.
#include <string>
#include <string_view>

namespace mcost::inline framework {

std::string Sha256Hex(std::string_view bytes);
// The digest of the file's bytes. Raises std::runtime_error naming the file
// when it cannot be read.
std::string Sha256FileHex(const std::string& path);

}  // namespace mcost::inline framework

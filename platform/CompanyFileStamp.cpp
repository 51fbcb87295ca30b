#include "platform/CompanyFileStamp.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/DatabaseError.h"

namespace mcost::inline platform {

namespace {

// The SQLite database header: its first 100 bytes.
constexpr std::size_t kHeaderSize = 100;
constexpr char kMagic[] = "SQLite format 3";  // with its terminating zero: 16 bytes
constexpr std::size_t kUserVersionAt = 60;
constexpr std::size_t kApplicationIdAt = 68;

// The header stores its numbers high byte first, so 00 00 00 02 gives 2. Each byte is widened to
// unsigned before the shift, because a first byte of 0x80 or more would not fit a signed int after
// moving 24 bits.
std::uint32_t BigEndian32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}

std::string Hex32(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
  return text;
}

}  // namespace

std::string CompanyFileProblem(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::string("the file cannot be read: ") + std::strerror(errno);
  unsigned char header[kHeaderSize];
  std::size_t got = 0;
  while (got < kHeaderSize) {
    const ssize_t n = ::read(fd, header + got, kHeaderSize - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // The close that follows may change errno, so the reason is kept first.
      const int err = errno;
      ::close(fd);
      return std::string("the file cannot be read: ") + std::strerror(err);
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);

  if (got == 0) return "the file is empty";
  // Comparing only the bytes present lets a file cut off after "SQLit" pass here and be reported
  // below as too short, while "hello" is reported as another format.
  if (std::memcmp(header, kMagic, std::min(got, sizeof kMagic)) != 0) {
    return "the file is not a database (it does not start with the database header): a file of another format";
  }
  if (got < kHeaderSize) {
    return "the file is too short to be a database (" + std::to_string(got) +
           " bytes; a database starts with a header of 100 bytes)";
  }
  const std::uint32_t applicationId = BigEndian32(header + kApplicationIdAt);
  if (applicationId == 0) {
    return "it is a database of another program: it carries no company database stamp (a company database "
           "made by an earlier version of this system is made anew with companydb create)";
  }
  if (applicationId != kCompanyDbApplicationId) {
    return "it is a database of another program (application id " + Hex32(applicationId) + ")";
  }
  const auto version = static_cast<std::int32_t>(BigEndian32(header + kUserVersionAt));
  if (version != kCompanyDbSchemaVersion) {
    return "schema version " + std::to_string(version) + ", this system needs " +
           std::to_string(kCompanyDbSchemaVersion) + "; make it anew with companydb create";
  }
  return std::string();
}

void WriteCompanyFileStamp(sqlite3* db) {
  const std::string sql =
      "PRAGMA application_id = " + std::to_string(static_cast<std::int32_t>(kCompanyDbApplicationId)) +
      "; PRAGMA user_version = " + std::to_string(kCompanyDbSchemaVersion);
  char* error = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    // The message is copied into a string because its buffer is freed on the next line.
    const std::string message = error ? error : sqlite3_errmsg(db);
    sqlite3_free(error);
    throw EDatabaseError("Cannot write the company database stamp: " + message, sql);
  }
}

}  // namespace mcost::inline platform

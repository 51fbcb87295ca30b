#include "common/HobrinGenerator.h"

#include <cxxabi.h>
#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ios>
#include <memory>
#include <system_error>
#include <typeinfo>

#include "common/AlertLog.h"
#include "platform/AsciiText.h"
#include "platform/DatabaseError.h"
#include "platform/FileWrite.h"
#include "platform/OleDate.h"
#include "platform/SystemInfo.h"

namespace mcost::inline common {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

std::uint8_t RotateRight(std::uint8_t byte, std::size_t bits) {
  bits %= 8;
  if (bits == 0) return byte;
  return static_cast<std::uint8_t>((byte >> bits) | (byte << (8 - bits)));
}

std::uint8_t RotateLeft(std::uint8_t byte, std::size_t bits) {
  bits %= 8;
  if (bits == 0) return byte;
  return static_cast<std::uint8_t>((byte << bits) | (byte >> (8 - bits)));
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsBlank(std::string_view text) { return TrimBlanks(text).empty(); }

// The class name of e's dynamic type as the source writes it.
std::string ClassName(const std::exception& e) {
  const char* mangled = typeid(e).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

std::string DetailLine(const char* kind, int n, long long code, std::string_view message) {
  char head[96];
  std::snprintf(head, sizeof head, "%s Error %.2d: Code: %lld, Message: ", kind, n, code);
  std::string line = head;
  line += message;
  return line;
}

}  // namespace

std::string ScramblePassword(std::string_view plain) {
  if (plain.empty()) plain = kEmptyPasswordMarker;
  std::string scrambled;
  scrambled.reserve(plain.size() * 2);
  for (std::size_t i = 0; i < plain.size(); ++i) {
    const std::uint8_t byte = RotateRight(static_cast<std::uint8_t>(plain[i]), i + 1);
    scrambled += kHexDigits[byte >> 4];
    scrambled += kHexDigits[byte & 0x0F];
  }
  return scrambled;
}

bool TryUnscramblePassword(std::string_view scrambled, std::string& plain) {
  std::string result;
  const std::size_t pairs = scrambled.size() / 2;  // a trailing single character is ignored
  result.reserve(pairs);
  for (std::size_t i = 0; i < pairs; ++i) {
    const int high = HexValue(scrambled[2 * i]);
    const int low = HexValue(scrambled[2 * i + 1]);
    if (high < 0 || low < 0) return false;
    result += static_cast<char>(RotateLeft(static_cast<std::uint8_t>(high * 16 + low), i + 1));
  }
  if (result == kEmptyPasswordMarker) result.clear();
  plain = std::move(result);
  return true;
}

std::string UnscramblePassword(std::string_view scrambled) {
  std::string plain;
  if (TryUnscramblePassword(scrambled, plain)) return plain;
  // Only the place and the programmer's message: the text being unscrambled
  // is the password in a thin disguise and stays out of the log.
  LogException(nullptr, ScramblePassword("DecodeSQLSa"), "解析 Sa 时发生错误!");
  return std::string(kPasswordErrorAnswer);
}

void LogException(const std::exception* e, std::string_view place, std::string_view message) noexcept {
  try {
    const std::string dashes(34, '-');
    std::string head = dashes;
    if (!IsBlank(place)) {
      head += " on ";
      head += place;
      head += ' ';
    }
    head += dashes;
    AppendAlertLine(head);

    if (e) {
      AppendAlertLine("讯息信息:");
      const int n = 1;
      if (const auto* db = dynamic_cast<const EDatabaseError*>(e)) {
        // The engine's error list has one entry here; the engine gives no code.
        AppendAlertLine(DetailLine("EDBEngineError", n, 0, db->EngineMessage()));
      } else if (const auto* io = dynamic_cast<const std::ios_base::failure*>(e)) {
        AppendAlertLine(DetailLine("EInOutError", n, io->code().value(), io->what()));
      } else if (const auto* sys = dynamic_cast<const std::system_error*>(e)) {
        AppendAlertLine(DetailLine("EWin32Error", n, sys->code().value(), sys->what()));
      } else {
        char count[8];
        std::snprintf(count, sizeof count, "%.2d", n);
        AppendAlertLine("Exception is " + ClassName(*e) + "\r\n" + "Message " + count + ": " + e->what());
      }
      AppendAlertLine("ErrorMessage Count: " + std::to_string(n));
    }

    if (!IsBlank(message)) {
      std::string line = "Programer Message: ";
      line += message;
      AppendAlertLine(line);
    }
  } catch (...) {
    // The log is a help for the failure being reported; it must not add one.
  }
}

std::string HobrinLogFileName(double oleDate) {
  const std::filesystem::path file = std::filesystem::path(GetLogBasePath()) / "Log" /
                                     ("Alert_HobrinGenerator_" + FormatOleDate("yyyymmdd", oleDate) + ".log");
  return file.string();
}

void AppendAlertLine(std::string_view text) noexcept {
  try {
    const double now = NowOleDate();
    const std::filesystem::path file = HobrinLogFileName(now);
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);  // opening tells whether it is usable

    std::string line = "[" + DefaultDateTimeText(now) + "] ";
    line += text;
    line += '\n';
    // One write of the whole line to a file opened for appending, so lines of
    // concurrent writers do not mix.
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    WriteAllToFd(fd, line);
    ::close(fd);
  } catch (...) {
    // Failures to write the log are ignored.
  }
}

std::string GetLogBasePath() {
  try {
    std::string base = GetTressimerPath();
    if (base.empty()) base = TempDirectory();
    if (!base.empty()) return base;
  } catch (...) {
    // A registry that cannot be read gives the fixed folder below.
  }
  return "/tmp";
}

}  // namespace mcost::inline common

// mcost-genmonth: makes a company database with a large synthetic month
// 202612 to cost (see MonthGenerator.h).
//   mcost-genmonth FILE [--items N] [--lines N] [--boms N] [--fifo P] [--history M] [--seed S]
#include <chrono>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

#include "bench/MonthGenerator.h"

using namespace mcost;

namespace {

constexpr const char* kUsage =
    "usage: mcost-genmonth FILE [--items N] [--lines N] [--boms N] [--fifo P] [--history M] [--seed S]\n"
    "  FILE     the company database to make (must not exist)\n"
    "  --items  items (default 2000)\n"
    "  --lines  ledger lines of 202612 (default 100000)\n"
    "  --boms   assembly documents (default 50)\n"
    "  --fifo   percent of the items costed first in, first out, with a few\n"
    "           lines of their own each (0..50, default 10; 0 makes the month\n"
    "           without FIFO items)\n"
    "  --history  months of ledger lines before 202612, copies of the month's\n"
    "           (0..120, default 0)\n"
    "  --seed   seed of the generator (default 1)\n";

// Accepts the text only when std::stoll has read all of it: "12x" leaves used at 2 of 3 characters
// and is refused. Text that is no number or is too large raises in stoll, and used = 0 then
// differs from its length. Empty text has length 0 as well, hence its own test.
std::int64_t Whole(const std::string& option, const std::string& text) {
  std::size_t used = 0;
  long long value = 0;
  try {
    value = std::stoll(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used != text.size() || text.empty() || value < 0) {
    throw std::invalid_argument(option + " needs a whole number of at least 0, not '" + text + "'");
  }
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  std::string path;
  MonthShape shape;
  try {
    for (int i = 1; i < argc; ++i) {
      const std::string arg = argv[i];
      // Help ends the program as soon as it is met, with exit code 0 and on standard output,
      // without needing a file name.
      if (arg == "--help" || arg == "-h") {
        std::cout << kUsage;
        return 0;
      }
      if (arg == "--items" || arg == "--lines" || arg == "--boms" || arg == "--fifo" || arg == "--history" ||
          arg == "--seed") {
        if (i + 1 == argc) throw std::invalid_argument(arg + " needs a value");
        // Every option here takes a number, so one call serves them all. Whole refuses negatives
        // but knows no upper limits; GenerateMonth checks the ranges, so a value such as --fifo 60
        // is reported by the second try block, with exit code 1 and without the usage text.
        const std::int64_t value = Whole(arg, argv[++i]);
        if (arg == "--items") shape.items = value;
        if (arg == "--lines") shape.lines = value;
        if (arg == "--boms") shape.boms = value;
        if (arg == "--fifo") shape.fifoPercent = value;
        if (arg == "--history") shape.historyMonths = value;
        // The cast keeps the value, since Whole has refused negative numbers.
        if (arg == "--seed") shape.seed = static_cast<std::uint64_t>(value);
      } else if (arg.starts_with("--") || !path.empty()) {
        throw std::invalid_argument("unknown argument '" + arg + "'");
      } else {
        path = arg;
      }
    }
    if (path.empty()) throw std::invalid_argument("the database file is missing");
  } catch (const std::exception& error) {
    std::cerr << "mcost-genmonth: " << error.what() << "\n" << kUsage;
    return 2;
  }
  try {
    // The time covers the whole generation: making the database, writing the rows and committing
    // them.
    const auto start = std::chrono::steady_clock::now();
    const MonthCounts counts = GenerateMonth(path, shape);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << path << ": company " << kBenchCompany << ", month 202612, " << counts.items << " items, "
              << counts.ledgerLines << " ledger lines, " << counts.documents << " documents, " << counts.boms
              << " bills of materials, " << counts.fifoItems << " FIFO items, " << counts.historyLines
              << " ledger lines of earlier months (" << seconds << " s)\n";
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "mcost-genmonth: " << path << ": " << error.what() << "\n";
    return 1;
  }
}

// Placeholder until the month-end FIFO steps are in.
#include "costing/FifoCostCall.h"

#include "costing/TdmMCOST7.h"

// Gives the FIFO call object its two references, a running log and the quantity calls, where
// Converted and Stored both hand a value back unchanged; the month-end call sets its result to an
// empty Variant.
TFifoCostCall::TFifoCostCall(TdmMCOST7& dm, TQueryAssemble& bank) : Dm(dm), Bank(bank) {}
TFifoCostCall::~TFifoCostCall() = default;

// The break goes only between texts: "a" and then "b" leave "a\r\nb", with none at either end.
void TFifoCostCall::AppendLog(const std::string& text) { Log += (Log.empty() ? "" : "\r\n") + text; }
bool TFifoCostCall::Converts() const { return Sys024 == "2" && !MD002.empty() && MD003 != 0 && MD004 != 0; }
long double TFifoCostCall::Converted(long double stored) const { return stored; }
long double TFifoCostCall::Stored(long double converted) const { return converted; }
bool TFifoCostCall::ShortageRowMissing() { return true; }

void FifoMonthEndCost(TdmMCOST7&, const std::string&, const std::string&, const std::string&, const std::string&,
                      const std::string&, const std::string&, const std::string&, const std::string&,
                      const std::string&, TQueryAssemble&, const std::string&, const std::string&,
                      const std::string&, const std::string&, const std::string&, Variant& result) {
  result = Variant();
}

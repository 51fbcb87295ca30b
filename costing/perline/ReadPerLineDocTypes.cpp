// TPerLineCosting::ReadDocTypes: the document types of the transfer lines
// INVTB and the issue lines INVTM, read when a pass starts.
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "costing/TdmMCOST7.h"
#include "costing/perline/PerLineCosting.h"
#include "costing/perline/PerLineStatements.h"

namespace mcost::inline costing {

void TPerLineCosting::ReadDocTypes(const std::string& item) {
  // Cleared first and set only after both reads, so a failure in either leaves the types marked as
  // unread.
  typesRead_ = false;
  const auto read = [&](const char* sql, std::vector<std::string>& types) {
    types.clear();
    try {
      // Both reads share the one query component, which is why it is closed after the loop before
      // the next text is set.
      dm_.SetOwnQuery(docTypes_, "qryPerLineDocTypes", sql);
      docTypes_->Open();
      for (; !docTypes_->Eof(); docTypes_->Next()) {
        // Fixed-width columns come padded, so "A1  " is stored as "A1"; a compare with a type cut
        // the same way then matches.
        std::string type = docTypes_->Fields(0).AsString();
        while (!type.empty() && type.back() == ' ') type.pop_back();
        types.push_back(std::move(type));
      }
      docTypes_->Close();
    } catch (const std::exception& e) {
      // Rethrown with the item added, since the database's own message would not tell which item
      // was being costed.
      throw std::runtime_error("MCOST7 CostPerLineItem: item \"" + item +
                               "\", reading the document types: " + e.what());
    }
  };
  read(kPerLineTransferTypes, transferTypes_);
  read(kPerLineIssueTypes, issueTypes_);
  typesRead_ = true;
}

}  // namespace mcost::inline costing

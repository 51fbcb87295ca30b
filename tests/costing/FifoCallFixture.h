#pragma once
// FifoCallFixture: the FIFO costing call of one item for month 202405 on a
// real company database, as the month-end costing sets it up, for the tests
// of the call's steps (the issue write-off, its element split, the returns
// and the transfer lines): a data module connected to the installation's
// company database and prepared for the month (its receipt queue, transfer,
// price and split tables and its query bank), and a call standing on them.
//
// SetUp prepares the module (a failed preparation fails the test with the
// module's messages) and makes the call of item P1; a test that needs
// another item or a call made later calls NewCall. The call's values: the
// month 202405 with its "00" keys, no packing units (SYS024 "1"), the
// element-detail form (SYS162 "Y"), unit-cost decimals 4, amount decimals 2.
//
// The row readers run MS SQL text on the module's connection (the run's
// temporary tables live there) and raise what the database raises.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "costing/TdmMCOST7.h"
#include "costing/fifo/FifoCostCall.h"
#include "tests/costing/CostingTestSetup.h"

using namespace mcost;

// Rows of a select, columns joined with "|", a null as "null".
using Rows = std::vector<std::string>;

class FifoCallFixture : public ::testing::Test {
 protected:
  // installation names the test's company database folder; with runLog the
  // run log is on (its header written) before the call is made.
  explicit FifoCallFixture(const std::string& installation, bool runLog = false)
      : inst(installation), runLog_(runLog) {}

  void SetUp() override;

  // A new call of item on the prepared module (the one before is dropped).
  TFifoCostCall& NewCall(const std::string& item = "P1");

  // A queue row (layer) of the call's item: key FI005 (its first 8
  // characters the receipt date FI017), warehouse W1, no lot, quantity
  // qty, the four element amounts and their sum, the receipt document
  // FI014..FI016 and the note FI019. Counts in the call's QueuedRowCount.
  void QueueLayer(const std::string& key, double qty, const std::array<double, 4>& elements, const std::string& docType,
                  const std::string& docNo, const std::string& docSeq, const std::string& note);

  // The call's current issue <type>-<doc>-0001 of its item dated 20240510:
  // direction dir, quantity qty, order key LA022, category MQ003, costing
  // role MQ062 and the given element amounts; every other value as new.
  void SetIssue(const std::string& type, const std::string& doc, double qty, int dir, const std::string& orderKey,
                const std::string& mq003, const std::string& mq062, const std::array<double, 4>& elements);

  Rows Select(const std::string& sql);
  // The first row of a select, "none" without one.
  std::string One(const std::string& sql);
  void Exec(const std::string& sql);
  // The lines of the alert log Alert_<name>_... written so far.
  Rows AlertLines(const std::string& name) const;
  // The run log's lines, each ending in "\n".
  std::string RunLogText() const;

  CostingInstallation inst;
  TdmMCOST7 dm;
  std::unique_ptr<TFifoCostCall> call;

 private:
  bool runLog_;
};

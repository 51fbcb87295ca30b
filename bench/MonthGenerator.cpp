/*
 * Fills a newly made company database with a synthetic month: ledger lines, their documents,
 * opening stocks, FIFO layers and current stock, all in one transaction. GenerateMonth checks the
 * shape and Generator runs its steps in a fixed order, each posting ledger lines through Line.
 * Line also keeps the items' running stock in memory, so the item and stock tables are written
 * after the last posting. One seeded random generator feeds all choices, so adding, removing or
 * reordering a draw changes everything generated after it.
 */
#include "bench/MonthGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <vector>

#include "platform/KvADOConnection.h"
#include "platform/KvADOQuery.h"
#include "schema/CompanySchema.h"

namespace mcost::inline bench {

namespace {

// The month is also spelled out in the settings, in the history's SQL and in the document number
// prefixes such as "P2612"; all of them must change together.
constexpr const char* kMonth = "202612";
constexpr const char* kPreviousMonth = "202611";

// One prepared INSERT whose parameters are its columns in order; each row
// sets them by position and runs the same prepared statement again.
class RowInserter {
 public:
  // Builds for example "INSERT INTO INVME (ME001, ME002) VALUES (:ME001, :ME002)". Setting values
  // by position works only with one parameter per column, hence the count check after Prepare.
  // Table and column names go into the SQL as they are, so they must be names fixed in the code.
  RowInserter(TKvADOConnection& connection, const std::string& table, const std::vector<std::string>& columns) {
    std::string names;
    std::string values;
    for (const std::string& column : columns) {
      if (!names.empty()) {
        names += ", ";
        values += ", ";
      }
      names += column;
      values += ":" + column;
    }
    query_.SetConnection(&connection);
    query_.SQL().Add("INSERT INTO " + table + " (" + names + ") VALUES (" + values + ")");
    query_.Prepare();
    if (query_.ParamCount() != static_cast<int>(columns.size())) {
      throw std::invalid_argument("the insert into " + table + " repeats a column");
    }
  }

  // Each Text or Number call fills the next column and returns the inserter for chaining. A row
  // must therefore set every column in the constructor's order before Run.
  RowInserter& Text(const std::string& value) {
    query_.Param(next_++).SetString(value);
    return *this;
  }
  RowInserter& Number(double value) {
    query_.Param(next_++).SetFloat(value);
    return *this;
  }
  void Run() {
    // Back to the first column, so that the next row starts over.
    next_ = 0;
    query_.ExecSQL();
  }

 private:
  TKvADOQuery query_;
  int next_ = 0;
};

// Running stock of one item in one warehouse. Line adds and subtracts amounts as they were posted,
// so an issue posted without cost lowers the quantity but not the amount.
struct WarehouseStock {
  double quantity = 0;
  double amount = 0;  // as posted
};

// One item while the month is being made. Kind '1' is costed at its standard, '2' is the ordinary
// kind, '3' and '4' are FIFO, '4' with lots. w01, w02 and w09 move with each posted line; the open
// fields keep the stock at the start of the month.
struct Item {
  std::string code;
  char kind = '2';
  // Stays 0 for the other kinds, so callers can pass it as the unit cost of an outflow without
  // asking for the kind.
  double standardCost = 0;  // unit cost of a standard-cost item
  double price = 0;         // purchase price (2 decimals)
  WarehouseStock w01, w02, w09;
  WarehouseStock openW01, openW02, openW09;
  bool Fifo() const { return kind == '3' || kind == '4'; }
  // Kind '4': the two lots and their stock in W01.
  std::vector<std::string> lots;
  // Runs parallel to lots: index l is the stock of lots[l].
  std::vector<double> lotStock;
};

// Pads with zeros to at least the given digits: ("I", 1, 6) gives "I000001" and ("202612", 5, 2)
// gives "20261205". A number with more digits is not cut but makes the text longer.
std::string Numbered(const char* prefix, std::int64_t n, int digits) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%s%0*lld", prefix, digits, static_cast<long long>(n));
  return buffer;
}

// Rounds to two decimals, halves away from zero: 12.346 becomes 1235 cents and so 12.35.
double Cents(double value) { return static_cast<double>(std::llround(value * 100.0)) / 100.0; }

class Generator {
 public:
  // The ledger insert is prepared here, so the connection must be open and the tables made before
  // a Generator is constructed. The column list and the chain of values in Line must keep the same
  // order.
  Generator(TKvADOConnection& connection, const MonthShape& shape)
      : connection_(connection),
        shape_(shape),
        random_(shape.seed),
        ledger_(connection, "INVLA", {"LA001", "LA004", "LA005", "LA006", "LA007", "LA008",   "LA009",  "LA010",
                                      "LA011", "LA012", "LA013", "LA014", "LA015", "LA016",   "LA017",  "LA018",
                                      "LA019", "LA020", "LA021", "LA022", "LA023", "COMPANY", "CREATOR"}) {}

  // The order matters. Items must exist before lines are posted to them; WriteDocuments comes
  // after the FIFO items and assemblies because it fills up to the wanted number of lines from
  // what they have posted. The current stock needs all postings done, and the history copies the
  // finished ledger without touching that stock.
  MonthCounts Run() {
    WriteSettings();
    MakeItems();
    WriteFifoMonths();
    WriteAssemblies();
    WriteDocuments();
    WriteItemsAndStock();
    WriteHistory();
    counts_.items = shape_.items;
    return counts_;
  }

 private:
  // The month's ledger lines again in each month of the history, newest first.
  void WriteHistory() {
    int year = 2026;
    int month = 12;
    for (std::int64_t k = 0; k < shape_.historyMonths; ++k) {
      // Steps back one month before each copy: k = 0 writes 202611, k = 10 writes 202601 and k =
      // 11 wraps to 202512.
      if (--month == 0) {
        month = 12;
        --year;
      }
      const std::string ym = std::to_string(year) + (month < 10 ? "0" : "") + std::to_string(month);
      // Each pass reads the lines dated 202612, so earlier copies are not copied again. Days above
      // 28 are cut to 28, which exists in every month. A number such as R2612000001 becomes
      // r2611000001: the lower-case letter sets it apart from the R2611 numbers of the opening
      // layers. LA022 is copied unchanged, so a copy has the same key as its source line.
      counts_.historyLines += connection_.ExecuteSql(
          "INSERT INTO INVLA (LA001, LA004, LA005, LA006, LA007, LA008, LA009, LA010, LA011, LA012, LA013, LA014,"
          " LA015, LA016, LA017, LA018, LA019, LA020, LA021, LA022, LA023, COMPANY, CREATOR, USR_GROUP, CREATE_DATE,"
          " FLAG)"
          " SELECT LA001, CONCAT('" +
          ym +
          "', CASE WHEN SUBSTRING(LA004, 7, 2) > '28' THEN '28' ELSE SUBSTRING(LA004, 7, 2) END), LA005, LA006,"
          " CONCAT(LOWER(SUBSTRING(LA007, 1, 1)), '" +
          ym.substr(2) +
          "', SUBSTRING(LA007, 6, 6)), LA008, LA009, LA010, LA011, LA012, LA013, LA014, LA015, LA016, LA017, LA018,"
          " LA019, LA020, LA021, LA022, LA023, COMPANY, CREATOR, USR_GROUP, CREATE_DATE, FLAG"
          " FROM INVLA WHERE LA004 LIKE '202612%'");
    }
  }

  TKvADOConnection& connection_;
  MonthShape shape_;
  std::mt19937_64 random_;
  RowInserter ledger_;
  // Sized once in MakeItems and not resized afterwards, because the steps hold references to its
  // elements while they post.
  std::vector<Item> items_;
  // Equals the number of items when there are no assemblies.
  std::int64_t firstProduct_ = 0;  // items from here on are the assemblies' products
  std::int64_t lineKey_ = 0;       // LA022: the posting order of the ledger lines
  MonthCounts counts_;

  // Both ends are included. The standard leaves the distribution's method open, so a seed repeats
  // the same month only with the same standard library.
  std::int64_t Uniform(std::int64_t low, std::int64_t high) {
    return std::uniform_int_distribution<std::int64_t>(low, high)(random_);
  }

  // Gives 20261201 to 20261228, days which the cut in WriteHistory leaves as they are.
  std::string Day() { return Numbered(kMonth, Uniform(1, 28), 2); }

  void WriteSettings() {
    // The five document types are those the lines below are posted with. W01 and W02 carry '1' and
    // W09 '0', in step with the item totals, which leave W09 out. SYS014 is '2', costing by each
    // item's kind, so the mix of kinds takes effect unless the setting is changed before the run.
    connection_.ExecuteSql(
        "INSERT INTO CMSMA (MA001, MA024, MA060) VALUES ('BENCH', '1', 'N');"
        "INSERT INTO CMSMF (MF001, MF002, MF005, MF006) VALUES ('RMB', '人民币', 4, 2);"
        "INSERT INTO ADMMF (MF001, MF002, MF004) VALUES ('ADMIN', '系统管理员', 'G01');"
        "INSERT INTO ACMMD (MD001, MD002, MD003) VALUES ('01', '材料', '1'), ('02', '人工', '2'),"
        " ('03', '制造费用', '3'), ('04', '加工费用', '4');"
        "INSERT INTO CMSMC (MC001, MC002, MC004) VALUES ('W01', '原料仓', '1'), ('W02', '成品仓', '1'),"
        " ('W09', '样品仓', '0');"
        "INSERT INTO CMSMQ (MQ001, MQ002, MQ003, MQ062) VALUES ('A110', '采购入库单', '11', '1'),"
        " ('A120', '领料单', '11', '2'), ('A130', '调拨单', '12', '4'), ('A230', '销货单', '23', '2'),"
        " ('A420', '组合单', '42', '1');"
        "INSERT INTO MSGCHT (TYPE, ID, MSG) VALUES ('B', '100016', '未指定SQL命令'),"
        " ('B', '100017', '无符合的信息!!'), ('B', '200357', '成本计价年月：'),"
        " ('B', '200358', '，不可小于系统关帐年月：');"
        "INSERT INTO SYSSETTING (SS001, SS002, SS003, COMPANY, CREATOR, USR_GROUP) VALUES"
        " ('BENCH', 'SYS003', 'RMB', 'BENCH', 'ADMIN', 'G01'),"
        " ('BENCH', 'SYS011', '202612', 'BENCH', 'ADMIN', 'G01'),"
        " ('BENCH', 'SYS014', '2', 'BENCH', 'ADMIN', 'G01'),"
        " ('BENCH', 'SYS024', '1', 'BENCH', 'ADMIN', 'G01'),"
        " ('BENCH', 'SYS162', 'N', 'BENCH', 'ADMIN', 'G01'),"
        " ('BENCH', 'SYS174', 'N', 'BENCH', 'ADMIN', 'G01');");
  }

  // Items with their prices and the stock they open the month with; the
  // openings are written with the previous month's costs.
  void MakeItems() {
    items_.resize(static_cast<std::size_t>(shape_.items));
    // At most a tenth of the items are products: 2000 items give 50 products for 50 assemblies,
    // but 200 for 300. GenerateMonth asks for at least 10 items when there are assemblies, because
    // std::clamp needs an upper bound not below 1.
    const std::int64_t products = shape_.boms == 0 ? 0 : std::clamp<std::int64_t>(shape_.boms, 1, shape_.items / 10);
    firstProduct_ = shape_.items - products;
    RowInserter previous(connection_, "INVLB", {"LB001", "LB002", "LB010", "LB011"});
    RowInserter opening(connection_, "INVLB", {"LB001", "LB002", "LB003", "LB004", "LB006"});
    RowInserter balance(connection_, "INVLC", {"LC001", "LC002", "LC003", "LC004", "LC005"});
    for (std::int64_t i = 0; i < shape_.items; ++i) {
      Item& item = items_[static_cast<std::size_t>(i)];
      item.code = Numbered("I", i + 1, 6);
      // About five percent of the items before the products become standard-cost items. The
      // products draw no number here and stay kind '2'.
      item.kind = (i < firstProduct_ && Uniform(0, 99) < 5) ? '1' : '2';
      // Every (100 / fifoPercent)-th item, spread evenly and never the first
      // one, so that the random documents always have items to pick.
      if (item.kind == '2' && i < firstProduct_ && (i + 1) * shape_.fifoPercent / 100 > i * shape_.fifoPercent / 100) {
        // The quotient counts the steps reached, and odd and even steps take turns. With 10
        // percent, i = 9 reaches 1 and gives '3', i = 19 reaches 2 and gives '4'. A step that
        // falls on a standard-cost item is passed over, so the share can be a little lower than
        // asked.
        item.kind = (i + 1) * shape_.fifoPercent / 100 % 2 == 1 ? '3' : '4';
      }
      item.price = static_cast<double>(Uniform(100, 9999)) / 100.0;
      if (item.kind == '1') item.standardCost = item.price;
      item.openW01 = {static_cast<double>(Uniform(500, 1000)), 0};
      item.openW02 = {static_cast<double>(Uniform(200, 400)), 0};
      item.openW01.amount = Cents(item.openW01.quantity * item.price);
      item.openW02.amount = Cents(item.openW02.quantity * item.price);
      // The 1st, 21st, 41st item and so on also open with 10 pieces in the sample warehouse.
      if (i % 20 == 0) item.openW09 = {10, Cents(10 * item.price)};
      if (item.kind == '4') {
        // A lot item keeps its stock in W01, where its lots are kept.
        item.openW01 = {item.openW01.quantity + item.openW02.quantity, item.openW01.amount + item.openW02.amount};
        item.openW02 = {};
      }
      // Must follow the move of a lot item's stock, so that the running stock starts from the
      // final openings.
      item.w01 = item.openW01;
      item.w02 = item.openW02;
      item.w09 = item.openW09;

      previous.Text(item.code).Text(kPreviousMonth).Number(item.price).Number(item.price).Run();
      // The month's opening covers W01 and W02 only; W09 has a balance row of its own below but is
      // no part of the total.
      const double quantity = item.openW01.quantity + item.openW02.quantity;
      const double amount = item.openW01.amount + item.openW02.amount;
      opening.Text(item.code).Text(kMonth).Number(quantity).Number(amount).Number(amount).Run();
      balance.Text(item.code).Text(kMonth).Text("W01").Number(item.openW01.quantity).Number(item.openW01.amount).Run();
      balance.Text(item.code).Text(kMonth).Text("W02").Number(item.openW02.quantity).Number(item.openW02.amount).Run();
      if (item.openW09.quantity != 0) {
        balance.Text(item.code)
            .Text(kMonth)
            .Text("W09")
            .Number(item.openW09.quantity)
            .Number(item.openW09.amount)
            .Run();
      }
    }
  }

  // One ledger line; receipts carry their cost, outflows none except a
  // standard-cost item's, which keeps its standard.
  void Line(Item& item, const std::string& date, int direction, const char* type, const std::string& number,
            const std::string& line, const char* warehouse, const char* text, double quantity, double unitCost,
            const char* kind, const char* receipt, const std::string& lot = "") {
    // Quantity and amount are posted without sign, and direction (1 or -1) tells receipt from
    // outflow. The sign is applied only to the running stock further down.
    const double amount = Cents(quantity * unitCost);
    // These values follow the column list of ledger_ one by one, from LA001 to CREATOR. The amount
    // appears twice, in LA013 and LA017, and the rising key in LA022 keeps the order of posting
    // even where the random dates do not.
    ledger_.Text(item.code)
        .Text(date)
        .Number(direction)
        .Text(type)
        .Text(number)
        .Text(line)
        .Text(warehouse)
        .Text(text)
        .Number(quantity)
        .Number(unitCost)
        .Number(amount)
        .Text(kind)
        .Text(receipt)
        .Text(lot)
        .Number(amount)
        .Number(0)
        .Number(0)
        .Number(0)
        .Number(0)
        .Text(Numbered("", ++lineKey_, 9))
        .Text("")
        .Text(kBenchCompany)
        .Text("ADMIN");
    ledger_.Run();
    ++counts_.ledgerLines;
    // Picks the stock by the third character: "W01" has '1', "W02" has '2', and every other
    // warehouse counts as W09. A further warehouse would need a case here and a field in Item.
    WarehouseStock& stock = warehouse[2] == '1' ? item.w01 : warehouse[2] == '2' ? item.w02 : item.w09;
    stock.quantity += direction * quantity;
    stock.amount += direction * amount;
  }

  // A component of an assembly: any item before the products but a FIFO
  // item, which has lines of its own only.
  Item& ComponentItem() {
    for (;;) {
      // Draws again until the item is not FIFO. This comes to an end because the first item is in
      // the range and is never FIFO. One assembly may draw the same component twice.
      Item& item = items_[static_cast<std::size_t>(Uniform(0, std::max<std::int64_t>(firstProduct_, 1) - 1))];
      if (!item.Fifo()) return item;
    }
  }

  // The FIFO items' month: the layers they open it with (carried from the
  // receipts of 202611, each layer at the item's price), one to three
  // receipts into W01 at a price a little off the item's, and one to four
  // issues from W01, each at most what is left of the opening (of its lot),
  // so that the layers always cover them.
  void WriteFifoMonths() {
    RowInserter layer(connection_, "INVLF",
                      {"LF001", "LF002", "LF003", "LF004", "LF005", "LF006", "LF007", "LF014", "LF015", "LF016",
                       "LF017", "LF018", "LF019", "LF020"});
    RowInserter lot(connection_, "INVME", {"ME001", "ME002"});
    RowInserter lotOpening(connection_, "INVLE", {"LE001", "LE002", "LE003", "LE004", "LE005", "LE006"});
    RowInserter issueHead(connection_, "INVTL", {"TL001", "TL002", "TL014", "TL021"});
    RowInserter issueLine(connection_, "INVTM",
                          {"TM001", "TM002", "TM003", "TM004", "TM007", "TM008", "TM012", "TM013", "TM016", "TM025"});
    // The three counters run on over all items, so numbers are not repeated from one item to the
    // next.
    std::int64_t receiptNo = 0;
    std::int64_t issueNo = 0;
    std::int64_t layerNo = 0;
    for (Item& item : items_) {
      if (!item.Fifo()) continue;
      ++counts_.fifoItems;
      const double quantity = item.openW01.quantity + item.openW02.quantity;
      const double amount = item.openW01.amount + item.openW02.amount;
      // Layers: kind '3' one to three, kind '4' one per lot.
      std::vector<double> layerQty;
      if (item.kind == '4') {
        item.lots = {item.code + "-A", item.code + "-B"};
        // Halved to a whole quantity, with the rest in the second lot: 1001 gives 500 and 501.
        const double first = static_cast<double>(static_cast<std::int64_t>(quantity / 2));
        layerQty = {first, quantity - first};
        item.lotStock = layerQty;
        for (std::size_t l = 0; l < item.lots.size(); ++l) {
          lot.Text(item.code).Text(item.lots[l]).Run();
          lotOpening.Text(item.code).Text(kMonth).Text("W01").Text("").Text(item.lots[l]).Number(layerQty[l]).Run();
        }
      } else {
        const std::int64_t layers = Uniform(1, 3);
        double left = quantity;
        for (std::int64_t l = 1; l < layers; ++l) {
          // Equal whole parts, with the rest in the last layer: 1000 in three layers gives 333,
          // 333 and 334, so the layers add up to the opening.
          const double part = static_cast<double>(static_cast<std::int64_t>(quantity / static_cast<double>(layers)));
          layerQty.push_back(part);
          left -= part;
        }
        layerQty.push_back(left);
      }
      double amountLeft = amount;
      std::vector<double> openingLeft = layerQty;  // per lot for kind '4', in total for kind '3'
      for (std::size_t l = 0; l < layerQty.size(); ++l) {
        // The last layer takes what is left of the amount instead of quantity times price, so that
        // rounding the others cannot make the layers differ from the opening amount.
        const double layerAmount = l + 1 == layerQty.size() ? Cents(amountLeft) : Cents(layerQty[l] * item.price);
        amountLeft -= layerAmount;
        // The layers are dated 20261101, 20261110 and 20261119, so a later layer is also a younger
        // one.
        const std::string date = Numbered(kPreviousMonth, static_cast<std::int64_t>(l) * 9 + 1, 2);
        const std::string key9 = Numbered("", ++layerNo, 9);
        const std::string number = Numbered("R2611", layerNo, 6);
        layer.Text(item.code)
            .Text(kMonth)
            .Number(layerQty[l])
            .Number(layerAmount)
            .Text(date + key9 + "0001")
            .Text("W01")
            .Text(item.kind == '4' ? item.lots[l] : "")
            .Text("A110")
            .Text(number)
            .Text("0001")
            .Text(date)
            .Text(key9)
            .Text("采购入库")
            .Number(layerAmount);
        layer.Run();
      }
      // Without lots the issues draw on the whole opening, and index 0 is the one they use.
      if (item.kind == '3') openingLeft = {quantity};

      const std::int64_t receipts = Uniform(1, 3);
      for (std::int64_t r = 0; r < receipts; ++r) {
        const std::size_t l = item.kind == '4' ? static_cast<std::size_t>(Uniform(0, 1)) : 0;
        const double receiptQty = static_cast<double>(Uniform(10, 100));
        // Between 90 and 110 percent of the item's price: a price of 20.00 with 95 gives 19.00.
        // The receipts thus form layers that differ in cost from the opening ones.
        const double unitCost = Cents(item.price * static_cast<double>(Uniform(90, 110)) / 100.0);
        Line(item, Day(), 1, "A110", Numbered("P2612", ++receiptNo, 6), "0001", "W01", "采购入库", receiptQty, unitCost,
             "1", "Y", item.kind == '4' ? item.lots[l] : "");
        // Line knows warehouses but no lots, so the lot's stock is moved here and again at the
        // issue. A posting without this step would leave the lots out of step with W01.
        if (item.kind == '4') item.lotStock[l] += receiptQty;
      }
      const std::int64_t issues = Uniform(1, 4);
      for (std::int64_t n = 0; n < issues; ++n) {
        const std::size_t l = item.kind == '4' ? static_cast<std::size_t>(Uniform(0, 1)) : 0;
        // Receipts of the month do not raise this limit: their days are drawn separately and may
        // lie after the issue's.
        const double issueQty = std::min(static_cast<double>(Uniform(1, 10)), openingLeft[l]);
        if (issueQty <= 0) continue;
        openingLeft[l] -= issueQty;
        const std::string lotCode = item.kind == '4' ? item.lots[l] : "";
        const std::string number = Numbered("K2612", ++issueNo, 6);
        Line(item, Day(), -1, "A120", number, "0001", "W01", "生产领料", issueQty, 0, "2", "N", lotCode);
        if (item.kind == '4') item.lotStock[l] -= issueQty;
        // The ledger line, the document line and its head share type and number, so they can be
        // joined. The costs are 0 here, as in the ledger line.
        issueLine.Text("A120")
            .Text(number)
            .Text("0001")
            .Text(item.code)
            .Number(issueQty)
            .Text("PCS")
            .Number(0)
            .Number(0)
            .Text(lotCode)
            .Text("PCS");
        issueLine.Run();
        issueHead.Text("A120").Text(number).Text("Y").Number(0).Run();
        ++counts_.documents;
      }
    }
  }

  // Assemblies: a product of the product range from two to four components
  // of the other items, with an additional labour cost.
  void WriteAssemblies() {
    // Without assemblies there are no products, and the remainder below would divide by zero.
    if (firstProduct_ == shape_.items) return;
    RowInserter bom(connection_, "BOMTD", {"TD001", "TD002", "TD003", "TD004", "TD007", "TD008", "TD012"});
    RowInserter labour(connection_, "ACMMJ", {"MJ001", "MJ002", "MJ003", "MJ004", "MJ007"});
    for (std::int64_t p = firstProduct_; p < shape_.items; ++p) {
      // One labour row for each product, however many assemblies make it.
      labour.Text("1").Text(items_[static_cast<std::size_t>(p)].code).Text("02").Text("Y").Number(0).Run();
    }
    for (std::int64_t b = 0; b < shape_.boms; ++b) {
      // Goes round the products in turn: with 200 products, the assembly b = 200 makes the first
      // one again.
      Item& product = items_[static_cast<std::size_t>(firstProduct_ + b % (shape_.items - firstProduct_))];
      const std::string number = Numbered("B2612", b + 1, 6);
      const std::string date = Day();
      const double quantity = static_cast<double>(Uniform(1, 20));
      const double extra = static_cast<double>(Uniform(10, 100));
      bom.Text("A420").Text(number).Text(date).Text(product.code).Number(quantity).Number(extra).Text("Y").Run();
      // The product is received into W02 at no cost under line "0000"; its components follow from
      // "0001" on and leave W01. Of these, the standard-cost items alone carry an amount.
      Line(product, date, 1, "A420", number, "0000", "W02", "组合成品", quantity, 0, "1", "Y");
      const std::int64_t components = Uniform(2, 4);
      for (std::int64_t c = 1; c <= components; ++c) {
        Item& component = ComponentItem();
        // One to five pieces of the component for each piece of the product.
        Line(component, date, -1, "A420", number, Numbered("", c, 4), "W01", "组合用料",
             quantity * static_cast<double>(Uniform(1, 5)), component.standardCost, "2", "N");
      }
      ++counts_.boms;
      ++counts_.documents;
    }
  }

  // An item of the random documents: any but a FIFO item.
  Item& AnyItem() {
    for (;;) {
      // Products are in the range too, so assembled items are also bought, issued, moved and sold.
      Item& item = items_[static_cast<std::size_t>(Uniform(0, shape_.items - 1))];
      if (!item.Fifo()) return item;
    }
  }

  void WriteDocuments() {
    RowInserter issueHead(connection_, "INVTL", {"TL001", "TL002", "TL014", "TL021"});
    RowInserter issueLine(connection_, "INVTM",
                          {"TM001", "TM002", "TM003", "TM004", "TM007", "TM008", "TM012", "TM013", "TM016", "TM025"});
    RowInserter transferHead(connection_, "INVTA", {"TA001", "TA002", "TA006", "TA012"});
    RowInserter transferLine(
        connection_, "INVTB",
        {"TB001", "TB002", "TB003", "TB004", "TB007", "TB008", "TB010", "TB011", "TB014", "TB020"});
    RowInserter saleLine(connection_, "COPTH", {"TH001", "TH002", "TH003"});
    std::int64_t documentNo = 0;
    // Lines of FIFO items and assemblies already count towards the target; if they reach it alone,
    // no random document is made. Documents are finished once begun, so the total can overshoot:
    // from 99999 lines a transfer of ten lines, which posts twenty, ends at 100019.
    while (counts_.ledgerLines < shape_.lines) {
      const std::string date = Day();
      // Shares in percent: 35 receipts, 30 issues, 15 transfers and 20 sales.
      const std::int64_t kind = Uniform(0, 99);
      const std::int64_t docLines = Uniform(1, 10);
      // One counter serves all four sorts, so the numbers under one letter have gaps.
      ++documentNo;
      if (kind < 35) {  // purchase receipt, a few of them into the sample warehouse
        const std::string number = Numbered("R2612", documentNo, 6);
        // Drawn once for the document, so all its lines go into the same warehouse.
        const char* warehouse = Uniform(0, 99) < 3 ? "W09" : "W01";
        for (std::int64_t l = 1; l <= docLines; ++l) {
          Item& item = AnyItem();
          Line(item, date, 1, "A110", number, Numbered("", l, 4), warehouse, "采购入库",
               static_cast<double>(Uniform(10, 100)), item.price, "1", "Y");
        }
        // A receipt has ledger lines but no document rows here, so it skips the document count
        // below.
        continue;
      }
      ++counts_.documents;
      if (kind < 65) {  // material issue with its document
        const std::string number = Numbered("L2612", documentNo, 6);
        double total = 0;
        for (std::int64_t l = 1; l <= docLines; ++l) {
          Item& item = AnyItem();
          const std::string line = Numbered("", l, 4);
          const double quantity = static_cast<double>(Uniform(1, 10));
          // Rounded the same way as in Line, so the document and the ledger show the same amount;
          // it is 0 for items without a standard cost.
          const double amount = Cents(quantity * item.standardCost);
          Line(item, date, -1, "A120", number, line, "W01", "生产领料", quantity, item.standardCost, "2", "N");
          issueLine.Text("A120")
              .Text(number)
              .Text(line)
              .Text(item.code)
              .Number(quantity)
              .Text("PCS")
              .Number(item.standardCost)
              .Number(amount)
              .Text("")
              .Text("PCS");
          issueLine.Run();
          total += amount;
        }
        // The head comes after its lines because it carries their total. Rounding it again removes
        // the small binary errors of the summing.
        issueHead.Text("A120").Text(number).Text("Y").Number(Cents(total)).Run();
      } else if (kind < 80) {  // transfer W01 -> W02: one ledger line per direction
        const std::string number = Numbered("T2612", documentNo, 6);
        for (std::int64_t l = 1; l <= docLines; ++l) {
          Item& item = AnyItem();
          const std::string line = Numbered("", l, 4);
          const double quantity = static_cast<double>(Uniform(1, 10));
          // Both lines share number and line and differ in direction and warehouse. They are
          // posted at no cost, so the quantity moves from W01 to W02 while the amounts of both
          // stay as they were.
          Line(item, date, -1, "A130", number, line, "W01", "调出", quantity, 0, "4", "N");
          Line(item, date, 1, "A130", number, line, "W02", "调入", quantity, 0, "4", "N");
          transferLine.Text("A130")
              .Text(number)
              .Text(line)
              .Text(item.code)
              .Number(quantity)
              .Text("PCS")
              .Number(0)
              .Number(0)
              .Text("")
              .Text("PCS");
          transferLine.Run();
        }
        transferHead.Text("A130").Text(number).Text("Y").Number(0).Run();
      } else {  // sale from the finished-goods warehouse
        const std::string number = Numbered("S2612", documentNo, 6);
        for (std::int64_t l = 1; l <= docLines; ++l) {
          Item& item = AnyItem();
          const std::string line = Numbered("", l, 4);
          Line(item, date, -1, "A230", number, line, "W02", "销货", static_cast<double>(Uniform(1, 5)),
               item.standardCost, "2", "N");
          // The sale line holds just the key of the ledger line; quantity and cost stand in the
          // ledger alone.
          saleLine.Text("A230").Text(number).Text(line).Run();
        }
      }
    }
  }

  // Items with their totals over the costed warehouses, and the current
  // stock: the openings plus the month's lines with their amounts as posted.
  void WriteItemsAndStock() {
    RowInserter item(
        connection_, "INVMB",
        {"MB001", "MB002", "MB004", "MB019", "MB057", "MB064", "MB065", "MB109", "MB442", "COMPANY", "CREATOR"});
    RowInserter stock(connection_, "INVMC", {"MC001", "MC002", "MC007", "MC008"});
    RowInserter lotStock(connection_, "INVML", {"ML001", "ML002", "ML003", "ML004", "ML005"});
    for (const Item& it : items_) {
      // The totals add W01 and W02 and leave W09 out, as the month's opening does. They are taken
      // from the running stock, hence the need to run after the last Line.
      item.Text(it.code)
          .Text("物料 " + it.code)
          .Text("PCS")
          .Text("Y")
          .Number(it.standardCost)
          .Number(it.w01.quantity + it.w02.quantity)
          .Number(Cents(it.w01.amount + it.w02.amount))
          .Text("Y")
          .Text(std::string(1, it.kind))
          .Text(kBenchCompany)
          .Text("ADMIN");
      item.Run();
      stock.Text(it.code).Text("W01").Number(it.w01.quantity).Number(Cents(it.w01.amount)).Run();
      stock.Text(it.code).Text("W02").Number(it.w02.quantity).Number(Cents(it.w02.amount)).Run();
      // Items that have had no stock in the sample warehouse get no row for it.
      if (it.w09.quantity != 0 || it.openW09.quantity != 0) {
        stock.Text(it.code).Text("W09").Number(it.w09.quantity).Number(Cents(it.w09.amount)).Run();
      }
      // Runs for kind '4' alone, since lots is empty for all other items.
      for (std::size_t l = 0; l < it.lots.size(); ++l) {
        lotStock.Text(it.code).Text("W01").Text("").Text(it.lots[l]).Number(it.lotStock[l]).Run();
      }
    }
  }
};

}  // namespace

// The upper limits for items and assemblies match the six digits that Numbered pads their codes
// to. All checks come before the database is made, so a refused shape leaves no file.
MonthCounts GenerateMonth(const std::string& path, const MonthShape& shape) {
  if (shape.items < 1 || shape.items > 999999) throw std::invalid_argument("--items must be 1..999999");
  if (shape.lines < 0 || shape.lines > 5000000) throw std::invalid_argument("--lines must be 0..5000000");
  if (shape.boms < 0 || shape.boms > 999999) throw std::invalid_argument("--boms must be 0..999999");
  if (shape.boms > 0 && shape.items < 10) throw std::invalid_argument("assemblies need at least 10 items");
  // The random documents need items that are not FIFO items.
  if (shape.fifoPercent < 0 || shape.fifoPercent > 50) throw std::invalid_argument("--fifo must be 0..50");
  if (shape.historyMonths < 0 || shape.historyMonths > 120) throw std::invalid_argument("--history must be 0..120");
  // Stands before the try block: if it raises, for instance because the file exists,
  // RemoveDatabaseFiles must not run and delete a database that was not made here.
  CreateCompanyDatabase(path);
  try {
    TKvADOConnection connection;
    connection.SetConnectionString(CompanyConnectionString(path));
    connection.Open();
    connection.StartTransaction();
    try {
      Generator generator(connection, shape);
      const MonthCounts counts = generator.Run();
      connection.Commit();
      return counts;
    } catch (...) {
      // Asks first, because the failure may have come when no transaction was open any more, and a
      // second error here would hide the first.
      if (connection.InTransaction()) connection.Rollback();
      throw;
    }
  } catch (...) {
    // The connection has gone out of scope by now, so it is destroyed before its files are
    // removed. A failed run thus leaves no half-filled database, and the same path can be used
    // again.
    RemoveDatabaseFiles(path);
    throw;
  }
}

}  // namespace mcost::inline bench

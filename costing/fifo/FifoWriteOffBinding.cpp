/*
 * Fills the parameters of the two statements that record a take, from the call's state, the layer
 * row and the take's figures. Neither function runs its statement; the caller does so after
 * binding. The layer's texts are read from the walk's open query at the moment of the call, so it
 * must still stand on the layer taken from.
 */
#include "costing/fifo/FifoWriteOffBinding.h"

namespace mcost::inline costing {

void BindFifoTake(TKvADOQuery& take, const TFifoCallState& c, const FifoLayerRow& layer, long double layerQty,
                  long double taken, const TakeAmounts& amounts) {
  // A take of 5 minus 1e-12 from a layer of 5 counts as emptying it, so 0 is stored and not a tiny
  // rest that would keep a quantity on the layer. A take of 3 from 10 stores the 7 left, brought
  // back from converted units.
  const bool emptied = CompareFloat(static_cast<double>(taken), static_cast<double>(layerQty)) == 0;
  BindValue(take, "pFI008", emptied ? 0.0L : c.Stored(layerQty - taken));
  BindValue(take, "pFI010", amounts[0]);
  BindValue(take, "pFI011", amounts[1]);
  BindValue(take, "pFI012", amounts[2]);
  BindValue(take, "pFI013", amounts[3]);
  BindValue(take, "pFI009", SumOf(amounts));
  BindValue(take, "xFI005", layer.Text(FifoLayerRow::kFI005));
  for (const auto& [name, column] :
       {std::pair{"xFI014", FifoLayerRow::kFI014}, std::pair{"xFI015", FifoLayerRow::kFI015},
        std::pair{"xFI016", FifoLayerRow::kFI016}}) {
    // Looked up with FindParam because a statement may leave these three out, where ParamByName
    // would raise.
    if (TKvADOParameter* p = take.FindParam(name)) p->SetValue(Variant(layer.Text(column)));
  }
}

void BindFifoWriteOffRow(TKvADOQuery& row, const TFifoCallState& c, const FifoLayerRow& layer, long double taken,
                         long double amount) {
  BindValue(row, "LG001", c.Item);
  BindValue(row, "LG002", c.YM);
  BindValue(row, "LG003", c.Issue.Key());
  BindValue(row, "LG004", c.Issue.LA006);
  BindValue(row, "LG005", c.Issue.LA007);
  BindValue(row, "LG006", c.Issue.LA008);
  BindValue(row, "LG007", c.Issue.LA004);
  BindValue(row, "LG008", c.Issue.LA022);
  BindValue(row, "LG009", layer.Text(FifoLayerRow::kFI005));
  BindValue(row, "LG010", layer.Text(FifoLayerRow::kFI006));
  BindValue(row, "LG011", layer.Text(FifoLayerRow::kFI007));
  BindValue(row, "LG012", layer.Text(FifoLayerRow::kFI014));
  BindValue(row, "LG013", layer.Text(FifoLayerRow::kFI015));
  BindValue(row, "LG014", layer.Text(FifoLayerRow::kFI016));
  BindValue(row, "LG015", layer.Text(FifoLayerRow::kFI017));
  BindValue(row, "LG016", layer.Text(FifoLayerRow::kFI018));
  // Only the quantity goes back to stored units; the amount does not depend on the unit and is
  // bound as given.
  BindValue(row, "LG017", c.Stored(taken));
  BindValue(row, "LG018", amount);
  BindValue(row, "LG019", layer.Text(FifoLayerRow::kFI019));
}

}  // namespace mcost::inline costing

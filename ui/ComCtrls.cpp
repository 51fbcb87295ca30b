/*
 * Keeps list rows and tree nodes in vectors of owning pointers and builds the tables that publish
 * their properties. The elements live on the heap, so a reference from an add or a lookup outlives
 * growth of the vector and ends only with its own element. Tree access by absolute index rests on
 * a single flattening walk, repeated on each call, so the count, the lookup and the full list
 * agree on the order.
 */
#include "ui/ComCtrls.h"

#include <algorithm>
#include <stdexcept>

namespace mcost::inline ui {

namespace {

// Must run before the index is cast to an unsigned type, where -1 would turn into a huge offset.
// With a count of 0 every index is refused.
void CheckIndex(int index, int count, const char* what) {
  if (index < 0 || index >= count) {
    throw std::out_of_range(std::string(what) + " index " + std::to_string(index) + " out of range (" +
                            std::to_string(count) + " items)");
  }
}

// Depth first, parent before children: roots A (children B and C) and D give A, B, C, D, so D has
// absolute index 3. The pointers put in out do not own the nodes.
void Flatten(const std::vector<std::unique_ptr<TTreeNode>>& nodes, std::vector<TTreeNode*>& out) {
  for (const auto& node : nodes) {
    out.push_back(node.get());
    Flatten(node->Children(), out);
  }
}

}  // namespace

const TPropertyTable& TListColumn::ClassProperties() {
  static const TPropertyTable table(&TPersistent::ClassProperties(),
                                    {StrProp<TListColumn>("Caption", &TListColumn::Caption),
                                     IntProp<TListColumn>("Width", "Integer", &TListColumn::Width)});
  return table;
}

const TPropertyTable& TListItem::ClassProperties() {
  static const TPropertyTable table(&TPersistent::ClassProperties(),
                                    {StrProp<TListItem>("Caption", &TListItem::Caption),
                                     ObjProp<TListItem>("SubItems", "TStrings", &TListItem::SubItems)});
  return table;
}

TListItem& TListItems::Item(int index) const {
  CheckIndex(index, Count(), "list item");
  return *items_[static_cast<std::size_t>(index)];
}

TListItem& TListItems::Add() { return *items_.emplace_back(std::make_unique<TListItem>()); }

void TListItems::Delete(int index) {
  CheckIndex(index, Count(), "list item");
  // Destroys the row and moves the later ones down by one index; references to the other rows stay
  // valid.
  items_.erase(items_.begin() + index);
}

void TListItems::Sort(const std::function<bool(const TListItem&, const TListItem&)>& less) {
  // Only the owning pointers move, so a reference to a row still names the same row afterwards,
  // though its index may differ. less must be a strict ordering: false for equal rows.
  std::stable_sort(
      items_.begin(), items_.end(),
      [&less](const std::unique_ptr<TListItem>& a, const std::unique_ptr<TListItem>& b) { return less(*a, *b); });
}

const TPropertyTable& TListView::ClassProperties() {
  static const TPropertyTable table(&TWinControl::ClassProperties(),
                                    {ObjProp<TListView>("Columns", "TListColumns", &TListView::Columns),
                                     ObjProp<TListView>("Items", "TListItems", &TListView::Items),
                                     ObjProp<TListView>("Font", "TFont", &TListView::Font)});
  return table;
}

const TPropertyTable& TTreeNode::ClassProperties() {
  static const TPropertyTable table(&TPersistent::ClassProperties(), {StrProp<TTreeNode>("Text", &TTreeNode::Text)});
  return table;
}

TTreeNode& TTreeNode::AddChild(std::string text) {
  TTreeNode& node = *children_.emplace_back(std::make_unique<TTreeNode>());
  node.Text = std::move(text);
  return node;
}

TTreeNode& TTreeNodes::Add(std::string text) {
  TTreeNode& node = *roots_.emplace_back(std::make_unique<TTreeNode>());
  node.Text = std::move(text);
  return node;
}

std::vector<TTreeNode*> TTreeNodes::AllNodes() const {
  std::vector<TTreeNode*> nodes;
  Flatten(roots_, nodes);
  return nodes;
}

int TTreeNodes::Count() const { return static_cast<int>(AllNodes().size()); }

TTreeNode& TTreeNodes::Item(int absoluteIndex) const {
  // The whole tree is walked for one lookup, so a loop over Count and Item costs quadratic time; a
  // loop over AllNodes walks it once.
  const std::vector<TTreeNode*> nodes = AllNodes();
  CheckIndex(absoluteIndex, static_cast<int>(nodes.size()), "tree node");
  return *nodes[static_cast<std::size_t>(absoluteIndex)];
}

const TPropertyTable& TTreeView::ClassProperties() {
  static const TPropertyTable table(&TControl::ClassProperties(),
                                    {ObjProp<TTreeView>("Items", "TTreeNodes", &TTreeView::Items),
                                     ObjProp<TTreeView>("Font", "TFont", &TTreeView::Font)});
  return table;
}

}  // namespace mcost::inline ui

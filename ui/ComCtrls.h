#pragma once
// The list view and the tree view as far as the language files and the
// GB/Big5 conversion use them.
//  - TListView: Columns (TListColumns, a collection of TListColumn with
//    Caption and Width), Items (TListItems of TListItem with Caption and
//    SubItems: the texts of the further columns, as many as were added).
//  - TTreeView: Items (TTreeNodes), nodes with Text and child nodes; the
//    absolute index counts every node in display order (a node, then its
//    children).
// Item and node access raises std::out_of_range naming the index and the
// count.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/Collection.h"
#include "ui/Control.h"
#include "ui/Strings.h"
#include "ui/WinControl.h"

namespace mcost::inline ui {

class TListColumn : public TPersistent {
 public:
  MCOST_PUBLISHED_PROPERTIES;
  std::string Caption;
  int Width = 50;
};

class TListColumns : public TOwnedCollection<TListColumn> {
 public:
  TListColumns() : TOwnedCollection<TListColumn>("list-view column") {}
};

class TListItem : public TPersistent {
 public:
  MCOST_PUBLISHED_PROPERTIES;
  std::string Caption;
  TStrings SubItems;
};

class TListItems : public TPersistent {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  TListItem& Item(int index) const;
  TListItem& Add();
  // Raises std::out_of_range outside 0..Count()-1.
  void Delete(int index);
  void Clear() { items_.clear(); }
  // A stable sort by less (items that compare equal keep their order).
  void Sort(const std::function<bool(const TListItem&, const TListItem&)>& less);

 private:
  std::vector<std::unique_ptr<TListItem>> items_;
};

// Columns, Items, Font; it takes the focus.
class TListView : public TWinControl {
 public:
  explicit TListView(TComponent* owner) : TWinControl(owner) { TabStop = true; }
  MCOST_PUBLISHED_PROPERTIES;
  TFont* PublishedFont() override { return &Font; }

  TListColumns Columns;
  TListItems Items;
  TFont Font;
};

class TTreeNode : public TPersistent {
 public:
  MCOST_PUBLISHED_PROPERTIES;
  std::string Text;
  TTreeNode& AddChild(std::string text);
  const std::vector<std::unique_ptr<TTreeNode>>& Children() const { return children_; }

 private:
  std::vector<std::unique_ptr<TTreeNode>> children_;
};

class TTreeNodes : public TPersistent {
 public:
  TTreeNode& Add(std::string text);
  // Every node, in display order.
  int Count() const;
  TTreeNode& Item(int absoluteIndex) const;
  std::vector<TTreeNode*> AllNodes() const;

 private:
  std::vector<std::unique_ptr<TTreeNode>> roots_;
};

// Items, Font.
class TTreeView : public TControl {
 public:
  explicit TTreeView(TComponent* owner) : TControl(owner) {}
  MCOST_PUBLISHED_PROPERTIES;
  TFont* PublishedFont() override { return &Font; }

  TTreeNodes Items;
  TFont Font;
};

}  // namespace mcost::inline ui

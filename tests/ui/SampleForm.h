/*
 * Builds a form filled with Chinese text in captions, hints, lists, tree nodes, grid cells and
 * font names, for tests that need realistic content. The constructor creates the controls, then
 * names and fills them, and fires the creation event last. The controls are public members, so a
 * test can reach them directly.
 */
#pragma once
// A window of the library with one control of each kind the language files
// and the GB/Big5 conversion treat, some nested (Label2 is owned by
// ListView1), made as a concrete window is: controls first, then the
// creation event.
#include <string>
#include <vector>

#include "ui/ComCtrls.h"
#include "ui/Controls.h"
#include "ui/Grids.h"
#include "ui/KVForm.h"
#include "ui/StdControls.h"

using namespace mcost;

class TfrmSample : public TKVForm {
 public:
  explicit TfrmSample(TComponent* owner = nullptr)
      : TKVForm(owner),
        label1(new TLabel(this)),
        memo1(new TMemo(this)),
        combo1(new TComboBox(this)),
        listView1(new TListView(this)),
        label2(new TLabel(listView1)),
        treeView1(new TTreeView(this)),
        statusBar1(new TStatusBar(this)),
        tabSet1(new TTabSet(this)),
        popup1(new TPopupMenu(this)),
        navigator1(new TDBNavigator(this)),
        grid1(new TStringAlignGrid(this)),
        listBox1(new TListBox(this)) {
    SetName("frmSample");
    Caption = "样本";
    Hint = "窗口提示";
    label1->SetName("Label1");
    label1->Caption = "标签";
    label1->Hint = "提示";
    label1->Font = TFont{"宋体", -13};
    memo1->SetName("Memo1");
    memo1->Lines.SetText("第一行\n第二行\n");
    memo1->ImeName = "Chinese (Simplified) - US Keyboard";
    combo1->SetName("ComboBox1");
    combo1->Items.SetText("一\n二\n三\n四\n");
    // The index is set after the list, because replacing the list drops the selection; 2 selects
    // "三".
    combo1->SetItemIndex(2);
    combo1->ImeName = "Chinese (Simplified) - US Keyboard";
    listView1->SetName("ListView1");
    for (const char* caption : {"编号", "名称", "数量"}) listView1->Columns.Add().Caption = caption;
    TListItem& first = listView1->Items.Add();
    first.Caption = "项目";
    first.SubItems.SetText("简体\n");  // fewer sub-items than further columns
    TListItem& second = listView1->Items.Add();
    second.Caption = "单位";
    second.SubItems.SetText("标准\n数据\n");
    label2->SetName("Label2");
    label2->Caption = "内层";
    treeView1->SetName("TreeView1");
    // The tree gets two top nodes, the first with one child, so a walk has to go below the top
    // level.
    treeView1->Items.Add("根").AddChild("枝");
    treeView1->Items.Add("叶");
    statusBar1->SetName("StatusBar1");
    statusBar1->Panels.Add().Text = "状态";
    statusBar1->Panels.Add().Text = "就绪";
    tabSet1->SetName("TabSet1");
    tabSet1->Tabs.SetText("总览\n明细\n");
    tabSet1->TabIndex = 1;
    popup1->SetName("PopupMenu1");
    navigator1->SetName("DBNavigator1");
    navigator1->Hints.SetText("第一笔\n上一笔\n");
    grid1->SetName("Grid1");
    // The grid gets its size before any cell or column is filled.
    grid1->SetSize(2, 2);
    grid1->SetCell(1, 1, "单价");
    grid1->MakeCellExtras(0, 1).hint = "说明";
    grid1->MakeColExtras(1).font = std::make_unique<TFont>("宋体", -12);
    listBox1->SetName("ListBox1");
    listBox1->Items.SetText("甲\n");
    // Runs last, so a creation handler finds the controls already named and filled.
    DoCreate();
  }
  std::vector<std::string> ClassNamesBelowTForm() const override {
    // Puts this class in front of the names from the base, so the list runs from the most derived
    // class upwards.
    std::vector<std::string> names = TKVForm::ClassNamesBelowTForm();
    names.insert(names.begin(), "TfrmSample");
    return names;
  }

  TLabel* label1;
  TMemo* memo1;
  TComboBox* combo1;
  // Must stay declared before label2: members are initialised in declaration order, and label2's
  // initialiser passes listView1 as its owner.
  TListView* listView1;
  TLabel* label2;
  TTreeView* treeView1;
  TStatusBar* statusBar1;
  TTabSet* tabSet1;
  TPopupMenu* popup1;
  TDBNavigator* navigator1;
  TStringAlignGrid* grid1;
  TListBox* listBox1;
};

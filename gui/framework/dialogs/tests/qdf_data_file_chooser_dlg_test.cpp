/*
 * Checks how a data file or a data layer is chosen: the property items alone, the chooser dialog,
 * and the whole route from a row's browse button through the item's chooser callback to the grid's
 * change handler. Selections are compared by address with objects the test itself owns. The dialog
 * is never run modally; a test calls OnInitDialog to fill it, selects a row and calls OnOK itself.
 */
#include "business/data_model/data_layer.h"
#include "business/project/qdf_data_file.h"
#include "gui/framework/dialogs/qdf_data_file_chooser_dlg.h"
#include "gui/framework/grid/hierarchical_grid.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace
{
using Application_Base::CMFCPropertyGridPropertyQdfDataFile;
using Application_Base::CQdfDataFileChooserDlg;
using Business_Processing::CQdfDataFile;

class DataFileChoice : public ::testing::Test
{
  protected:
    int m_argc = 1;
    char m_name[16] = "dialogs_tests";
    char* m_argv[2] = {m_name, nullptr};
    QApplication m_application{m_argc, m_argv};
    // Declared before the files, which are constructed from it, so it also outlives them.
    Business_Processing::CProcessingTimeReference m_reference;
    CQdfDataFile m_a{"/data/run1/a.qdf", {}, m_reference};
    CQdfDataFile m_b{"/data/run2/b.qdf", {}, m_reference};
};

TEST_F(DataFileChoice, PropertyItem)
{
    CMFCPropertyGridPropertyQdfDataFile item;
    EXPECT_TRUE(item.F_addDataFile(&m_a));
    EXPECT_FALSE(item.F_addDataFile(&m_a));
    EXPECT_FALSE(item.F_addDataFile(nullptr));
    EXPECT_EQ(item.F_getDataFiles().size(), 1u);
    // Adding a file does not select it: the text stays empty until F_selectDataFile succeeds.
    EXPECT_EQ(item.F_getValueText(), "");
    EXPECT_TRUE(item.F_selectDataFile(&m_a));
    EXPECT_FALSE(item.F_selectDataFile(&m_b)); // never added
    EXPECT_EQ(item.F_getValueText(), "/data/run1/a.qdf");
    // Added only now, after the refusal of a file that was never added has been checked.
    item.F_addDataFile(&m_b);
    // Cancel, and choosing the file already selected, change nothing.
    EXPECT_FALSE(item.F_onClickButton([](const auto&) { return nullptr; }));
    EXPECT_FALSE(item.F_onClickButton([this](const auto&) { return &m_a; }));
    // The answer tells whether the selection changed, so only this third chooser, which returns
    // another file, gives true.
    EXPECT_TRUE(item.F_onClickButton([this](const auto&) { return &m_b; }));
    EXPECT_EQ(item.F_getValueText(), "/data/run2/b.qdf");
}

TEST_F(DataFileChoice, Chooser)
{
    CQdfDataFileChooserDlg empty({}, nullptr);
    empty.OnInitDialog();
    EXPECT_EQ(empty.F_getList()->topLevelItemCount(), 0);
    EXPECT_FALSE(empty.F_getOkButton()->isEnabled());
    // Confirming with no row selected leaves the choice null, even when OnOK is called past the
    // disabled button.
    empty.OnOK();
    EXPECT_EQ(empty.F_getChoice(), nullptr);

    CQdfDataFileChooserDlg dialog({&m_a, &m_b}, nullptr);
    dialog.OnInitDialog();
    ASSERT_EQ(dialog.F_getList()->topLevelItemCount(), 2);
    EXPECT_EQ(dialog.F_getList()->topLevelItem(1)->text(0).toStdString(), "b.qdf");
    // The path is split over two columns: /data/run2/b.qdf shows as b.qdf and /data/run2.
    EXPECT_EQ(dialog.F_getList()->topLevelItem(1)->text(1).toStdString(), "/data/run2");
    // Files in the list are not enough: the button waits for a selected row.
    EXPECT_FALSE(dialog.F_getOkButton()->isEnabled());
    dialog.F_getList()->topLevelItem(1)->setSelected(true);
    EXPECT_TRUE(dialog.F_getOkButton()->isEnabled());
    dialog.OnOK();
    EXPECT_EQ(dialog.F_getChoice(), &m_b);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// The grid takes a plain function pointer, so the counter arrives through the context pointer,
// which must be the address of an int.
void P_countChange(void* context, Tools_Controls_HierarchicalGrid::CHGItem*)
{
    ++*static_cast<int*>(context);
}

TEST_F(DataFileChoice, TheRowsBrowseButtonTellsTheOwnerOfANewChoiceOnly)
{
    Tools_Controls_HierarchicalGrid::CHierarchicalGridControl grid;
    int changes = 0;
    grid.m_changeHandler = &P_countChange;
    grid.m_changeContext = &changes;
    auto* item = new CMFCPropertyGridPropertyQdfDataFile("Input");
    item->F_addDataFile(&m_a);
    item->F_addDataFile(&m_b);
    item->F_selectDataFile(&m_a);
    // Answers m_b only when both files are offered, so the selection checked below also proves
    // that the chooser was given the full list.
    item->P_setChooser([this](const auto& offered) { return offered.size() == 2 ? &m_b : nullptr; });
    ASSERT_TRUE(grid.F_insertItem(item));
    grid.resize(400, 200);
    grid.show();
    grid.setCurrentItem(item);
    grid.editItem(item, 1);
    // The editor is found through the keyboard focus, so pending events must run first to let it
    // open and take the focus.
    QApplication::processEvents();
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    // The path cannot be typed; the button is the way to change it from the editor.
    EXPECT_TRUE(editor->isReadOnly());
    auto* button = editor->findChild<QToolButton*>(QStringLiteral("browseButton"));
    ASSERT_NE(button, nullptr);
    button->click();
    QApplication::processEvents();
    EXPECT_EQ(item->F_getSelection(), &m_b);
    EXPECT_EQ(item->text(1).toStdString(), "/data/run2/b.qdf");
    // One click, one notice: selecting m_a before the item joined the grid was not counted.
    EXPECT_EQ(changes, 1);
    // The file already selected, chosen again, is no change.
    grid.editItem(item, 1);
    QApplication::processEvents();
    // The first editor may be gone after the choice, so its pointer is not reused and the new one
    // is looked up.
    editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->findChild<QToolButton*>(QStringLiteral("browseButton"))->click();
    QApplication::processEvents();
    EXPECT_EQ(item->F_getSelection(), &m_b);
    EXPECT_EQ(changes, 1);
}

TEST_F(DataFileChoice, DataLayerChoice)
{
    Business_DataModel::CDataLayer gps(&m_a, 1, "GPS", "", 1, 1);
    Business_DataModel::CDataLayer ins(&m_a, 2, "INS", "", 2, 1);
    // The display name replaces the layer's own name in the item's text, so gps is shown as
    // Position and not as GPS.
    gps.P_setDisplayName("Position");
    Application_Base::CMFCPropertyGridPropertyDataLayer item("Layer");
    EXPECT_TRUE(item.F_addLayer(&gps));
    EXPECT_FALSE(item.F_addLayer(&gps));
    EXPECT_TRUE(item.F_addLayer(&ins));
    EXPECT_EQ(item.F_getSelectedLayer(), nullptr);
    ASSERT_TRUE(item.F_textToValue("INS"));
    EXPECT_EQ(item.F_getSelectedLayer(), &ins);
    // Index 0 is gps, the first layer added; the refused second add took no place in the options.
    EXPECT_TRUE(item.F_setCurSel(0));
    EXPECT_EQ(item.F_getValueText(), "Position");
    EXPECT_EQ(item.F_getSelectedLayer(), &gps);
    // Removing the layers also drops the selection and its text, so the item no longer hands out a
    // layer it does not offer.
    item.P_removeAllLayers();
    EXPECT_EQ(item.F_getOptionCount(), 0);
    EXPECT_EQ(item.F_getSelectedLayer(), nullptr);
    EXPECT_EQ(item.F_getValueText(), "");
}
} // namespace

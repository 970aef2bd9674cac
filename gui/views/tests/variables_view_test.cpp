/*
 * Drives the variables tree as a user would, with selection, commands, resizing and drags, and
 * checks what it shows and what it asks for. The fixture puts one small data file into a document
 * and replaces the view's dialog and file openers with recorders. Tests change the data model
 * directly and then send an update hint, which is what brings the tree in line with the model.
 * Drag tests send Qt events to registered windows and read a shared log of the calls that reach
 * them; drops take effect when the event loop runs next, so these tests process events before
 * checking the outcome.
 */
#include "business/data_model/data_group.h"
#include "business/data_model/data_layer.h"
#include "business/data_model/data_measure_def.h"
#include "business/data_model/data_model.h"
#include "gui/framework/drag_payload.h"
#include "gui/views/tests/view_test_support.h"
#include "gui/views/variables_view.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QUrl>
#include <gtest/gtest.h>

#include <filesystem>

namespace
{
using Application_Base_View_Variables::CViewVariables;
using Application_Base_View_Variables::IViewVariablesDropTarget;

// A window that takes every drop and writes down what it is told.
class CLoggingTarget : public QWidget, public IViewVariablesDropTarget
{
  public:
    // The log is held by reference and shared between targets, so that the order of calls across
    // windows can be checked; it must outlive them.
    CLoggingTarget(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}
    // Leaves no trace in the log, so expected logs list over, leave and drop calls alone.
    bool F_canDrop(const QPoint&, const Business::CBusinessObject*) override { return true; }
    void P_dragOver(const QPoint&, const Business::CBusinessObject*) override
    {
        m_log.push_back(m_name + " over");
    }
    void P_dragLeave() override { m_log.push_back(m_name + " leave"); }
    bool F_drop(const QPoint&, const Business::CBusinessObject*) override
    {
        m_log.push_back(m_name + " drop");
        return true;
    }
    QWidget* F_getWnd() override { return this; }

  private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

// Starts each test with survey.qdf, a mission of one sample, already added to the project and
// known to the view. No channel is marked as holding data yet: a test that needs channel rows
// marks the layer and sends a hint first.
class VariablesView : public ViewTest::CGuiTest
{
  protected:
    void SetUp() override
    {
        CGuiTest::SetUp();
        ViewTest::S_sample sample;
        ViewTest::P_writeMission(m_dir.F_file("survey.qdf"), {sample});
        m_file = m_document.m_project->F_addDataFile(m_dir.F_file("survey.qdf"));
        m_view = std::make_unique<CViewVariables>(&m_document);
        // The openers are replaced before the first update; commands then end up in m_opened and
        // m_files, and no dialog or file viewer appears.
        m_view->m_openDialog = [this](int command, const CViewVariables::S_commandTarget& target)
        { m_opened.emplace_back(command, target); };
        m_view->m_openFile = [this](const std::string& path) { m_files.push_back(path); };
        m_view->OnInitialUpdate();
    }
    void TearDown() override
    {
        // The view goes first, while the document it points to still exists and before the base
        // class takes down its own set-up.
        m_view.reset();
        CGuiTest::TearDown();
    }
    Business_DataModel::CDataModel& F_model() { return m_document.m_project->F_getDataModel(); }
    Business_DataModel::CDataLayer* F_layer(const std::string& name)
    {
        return F_model().F_findLayer(m_file, name);
    }
    // The item whose object is that one, anywhere in the tree.
    QTreeWidgetItem* F_item(const void* object) const
    {
        QTreeWidgetItemIterator it(m_view.get());
        for (; *it; ++it)
            if (CViewVariables::F_getObject(*it) == object)
                return *it;
        // Null means that the tree has no row for the object. Callers use the result unchecked, so
        // the channel must be marked and the tree updated beforehand.
        return nullptr;
    }
    // Gives a layer the three fields that turn it into a position channel. The separation test
    // calls it on one layer at a time to see a refused drop become an accepted one.
    void P_makePositionChannel(Business_DataModel::CDataLayer* layer)
    {
        layer->F_addMeasure("lat", 1, "Latitude", "", 1);
        layer->F_addMeasure("lon", 2, "Longitude", "", 2);
        layer->F_addMeasure("alt", 3, "Altitude", "", 13);
    }

    // Members are destroyed in reverse order: the view before the document, and the document
    // before the directory that holds its files.
    QdfTest::CTempDir m_dir;
    ViewTest::CTestDocument m_document;
    Business_Processing::CQdfDataFile* m_file = nullptr;
    std::unique_ptr<CViewVariables> m_view;
    std::vector<std::pair<int, CViewVariables::S_commandTarget>> m_opened;
    std::vector<std::string> m_files;
};

TEST_F(VariablesView, FilesShowTheirChannelsOnceTheyHoldData)
{
    QTreeWidgetItem* fileItem = m_view->F_findDataFileItem(m_file);
    ASSERT_NE(fileItem, nullptr);
    EXPECT_EQ(fileItem->text(0).toStdString(), "survey.qdf");
    EXPECT_TRUE(CViewVariables::F_isDimmed(fileItem));
    EXPECT_EQ(fileItem->childCount(), 0);

    // EMPTY is marked before NAV, the reverse of the order expected below, so a tree that merely
    // appended channels as they arrive would fail.
    F_model().P_markLayer(m_file, "EMPTY");
    m_document.P_updateAllViews(Application_Base::E_hintChannelHoldsData, m_file);
    F_model().P_markLayer(m_file, "NAV");
    m_document.P_updateAllViews(Application_Base::E_hintChannelHoldsData, m_file);
    ASSERT_EQ(fileItem->childCount(), 2);
    // In data-model order whatever order the data came in.
    EXPECT_EQ(CViewVariables::F_getObject(fileItem->child(0)), F_layer("NAV"));
    EXPECT_EQ(CViewVariables::F_getObject(fileItem->child(1)), F_layer("EMPTY"));
    EXPECT_FALSE(CViewVariables::F_isDimmed(fileItem));
    EXPECT_TRUE(fileItem->isExpanded());
    EXPECT_EQ(fileItem->child(0)->childCount(), static_cast<int>(F_layer("NAV")->F_getChildren().size()));

    m_document.P_changeDataFileLabel(m_file, "Survey");
    EXPECT_EQ(fileItem->text(0).toStdString(), "Survey");

    // After a reload, the vanished layers go and a new one with data comes in. The old layers are
    // freed and the new one may take an old one's address: the item must name the new layer, with
    // its own children, whatever address it got.
    F_model().P_removeDataFile(m_file);
    // The same file object is registered again, and fileItem is used further down: the file's row
    // has to survive the reload while its channel rows are replaced. Only EMPTY is marked this
    // time, hence one child instead of two.
    F_model().F_addDataFile(*m_file);
    F_model().P_markLayer(m_file, "EMPTY");
    m_document.P_updateAllViews(Application_Base::E_hintDataFileReloaded, m_file);
    ASSERT_EQ(fileItem->childCount(), 1);
    EXPECT_EQ(CViewVariables::F_getObject(fileItem->child(0)), F_layer("EMPTY"));
    EXPECT_EQ(fileItem->child(0)->text(0).toStdString(), F_layer("EMPTY")->F_getDisplayName());
    EXPECT_EQ(fileItem->child(0)->childCount(), static_cast<int>(F_layer("EMPTY")->F_getChildren().size()));

    // The hint alone must take the row away; the project still holds the file at this point.
    m_document.P_updateAllViews(Application_Base::E_hintDataFileAboutToBeRemoved, m_file);
    EXPECT_EQ(m_view->F_findDataFileItem(m_file), nullptr);
}

// A pane narrower than the names scrolls to show them whole, the file's long label and the names
// of a channel opened below it as well; a wide pane is filled by the names' column, with nothing to
// scroll.
TEST_F(VariablesView, NamesAreShownWholeInANarrowPane)
{
    F_model().P_markLayer(m_file, "NAV");
    m_document.P_updateAllViews(Application_Base::E_hintChannelHoldsData, m_file);
    m_document.P_changeDataFileLabel(m_file, "survey of the northern approaches, second day.qdf");
    QTreeWidgetItem* fileItem = m_view->F_findDataFileItem(m_file);
    ASSERT_NE(fileItem, nullptr);
    ASSERT_GT(fileItem->childCount(), 0);
    m_view->resize(120, 300);
    m_view->show();
    // Handling one event can post another, such as a new layout after a resize, so a single pass
    // might stop too early.
    const auto settle = []
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    };
    settle();
    // Whether the item's text lies whole inside its cell, once scrolled to.
    const auto whole = [&](QTreeWidgetItem* item)
    {
        const QRect cell = m_view->visualItemRect(item);
        const int text = m_view->fontMetrics().horizontalAdvance(item->text(0));
        // Asks for one indentation more than the bare text, because the text advance does not
        // include the cell's margins.
        return cell.width() >= text + m_view->indentation();
    };
    EXPECT_TRUE(whole(fileItem)) << m_view->visualItemRect(fileItem).width();
    EXPECT_GT(m_view->horizontalScrollBar()->maximum(), 0) << "the pane scrolls";

    // The deepest names, opened later.
    QTreeWidgetItem* deepest = fileItem;
    // Follows the last child down to a leaf, expanding on the way so that the leaf has a visible
    // rectangle. The assertion on childCount above ensures that it ends below the file's own row.
    while (deepest->childCount() > 0)
    {
        deepest->setExpanded(true);
        deepest = deepest->child(deepest->childCount() - 1);
    }
    // Lengthens a name that is already on show: the column has to widen on a text change too, not
    // just when a row is expanded.
    deepest->setText(0, deepest->text(0) + QStringLiteral(" with a long description"));
    settle();
    EXPECT_TRUE(whole(deepest));
    EXPECT_TRUE(whole(fileItem));

    m_view->resize(900, 300);
    settle();
    EXPECT_EQ(m_view->columnWidth(0), m_view->viewport()->width()) << "the column fills the pane";
    EXPECT_EQ(m_view->horizontalScrollBar()->maximum(), 0);
    m_view->hide();
}

TEST_F(VariablesView, CommandsFindTheirFileChannelAndField)
{
    Business_DataModel::CDataLayer* nav = F_layer("NAV");
    // Two nested groups lie between the field and its channel, so the layer is found only by
    // climbing more than one level from the selected row.
    Business_DataModel::CDataGroup* inner = nav->F_addGroup("outer", "")->F_addGroup("inner", "");
    Business_DataModel::CDataMeasureDef* deep = inner->F_addMeasure("heading", 1, "Deep heading", "", 16);
    F_model().P_markLayer(m_file, "NAV");
    m_document.P_updateAllViews(Application_Base::E_hintRebuild, nullptr);

    m_view->setCurrentItem(F_item(deep));
    CViewVariables::S_commandTarget target;
    ASSERT_TRUE(m_view->F_getCommandTarget(CViewVariables::E_cmdExportGis, target));
    EXPECT_EQ(target.field, deep);
    EXPECT_EQ(target.layer, nav);
    EXPECT_EQ(target.dataFile, m_file);
    // The same target is passed again and still holds the field from the GIS export. The null
    // expected below shows that the text export, which works on the whole channel, resets it.
    ASSERT_TRUE(m_view->F_getCommandTarget(CViewVariables::E_cmdExportText, target));
    EXPECT_EQ(target.field, nullptr);
    EXPECT_EQ(target.layer, nav);
    // Commands on the item itself need a file or a channel.
    EXPECT_FALSE(m_view->F_isCommandEnabled(CViewVariables::E_cmdQdfDifferences));
    EXPECT_FALSE(m_view->F_isCommandEnabled(CViewVariables::E_cmdRemove));
    // Passes through the replaced m_openDialog, which records the command and its target.
    m_view->P_onCommand(CViewVariables::E_cmdExportGis);
    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(m_opened[0].first, CViewVariables::E_cmdExportGis);

    // The INS configuration report beside the file; none for the engine's results and differences.
    m_view->setCurrentItem(m_view->F_findDataFileItem(m_file));
    // This command goes to m_openFile instead of the dialog: survey.qdf gives survey.conf.html in
    // the same directory.
    m_view->P_onCommand(CViewVariables::E_cmdInsConfiguration);
    ASSERT_EQ(m_files.size(), 1u);
    EXPECT_EQ(m_files[0], m_dir.F_file("survey.conf.html"));
    struct
    {
        const char* path;
        bool report;
        bool configuration;
    } const cases[] = {
        {"survey-replay.qdf", true, false},
        {"survey-diff-01.qdf", false, false},
        {"survey.qdf", true, true},
    };
    // One file object takes each path in turn while its row stays selected, so the answers differ
    // by file name alone. A replay keeps the QA/QC report but loses the configuration, a
    // difference file loses both, and the last case restores the first path.
    for (const auto& entry : cases)
    {
        m_file->P_setPath(m_dir.F_file(entry.path));
        EXPECT_EQ(m_view->F_isCommandEnabled(CViewVariables::E_cmdQaQcReport), entry.report) << entry.path;
        EXPECT_EQ(m_view->F_isCommandEnabled(CViewVariables::E_cmdInsConfiguration), entry.configuration)
            << entry.path;
    }
    EXPECT_EQ(m_view->F_getMenuCommands().back(), CViewVariables::E_cmdProperties);
}

TEST_F(VariablesView, ProposedSeparationTarget)
{
    // Without a project path there is nothing to build a name from, and the proposal is empty.
    EXPECT_EQ(m_view->F_proposeSeparationTarget(), "");
    m_view->m_projectPath = [this] { return m_dir.F_file("survey.tkprjx"); };
    EXPECT_EQ(m_view->F_proposeSeparationTarget(), m_dir.F_file("survey-diff-01.qdf"));
    // Files of the project count as taken: with 01 and 02 present the next proposal is 03.
    m_document.m_project->F_addDataFile(m_dir.F_file("survey-diff-01.qdf"));
    m_document.m_project->F_addDataFile(m_dir.F_file("survey-diff-02.qdf"));
    EXPECT_EQ(m_view->F_proposeSeparationTarget(), m_dir.F_file("survey-diff-03.qdf"));
}

TEST_F(VariablesView, PositionChannelsDroppedOnEachOther)
{
    Business_DataModel::CDataLayer* nav = F_layer("NAV");
    Business_DataModel::CDataLayer* empty = F_layer("EMPTY");
    F_model().P_markLayer(m_file, "NAV");
    F_model().P_markLayer(m_file, "EMPTY");
    P_makePositionChannel(nav);
    // The rows must include the new position fields before any coordinates are taken from them.
    m_document.P_updateAllViews(Application_Base::E_hintRebuild, nullptr);
    m_view->resize(400, 600);
    m_view->show();
    // Rectangles of rows under a collapsed parent are empty, so the tree is shown and expanded
    // before the drop points are computed.
    m_view->expandAll();
    const QPoint onEmpty = m_view->visualItemRect(F_item(empty)).center();
    const QPoint onNav = m_view->visualItemRect(F_item(nav)).center();

    // Neither on itself, nor on a channel without positions, nor on a field.
    EXPECT_FALSE(m_view->F_canDrop(onNav, nav));
    EXPECT_FALSE(m_view->F_canDrop(onEmpty, nav));
    // F_drop has to refuse by itself, even when the caller did not ask F_canDrop first, and must
    // open nothing.
    EXPECT_FALSE(m_view->F_drop(onEmpty, nav));
    const QPoint onField = m_view->visualItemRect(F_item(nav)->child(0)).center();
    EXPECT_FALSE(m_view->F_canDrop(onField, nav));
    EXPECT_TRUE(m_opened.empty());

    // With positions on both sides the point refused above becomes valid. The tree is not rebuilt,
    // so the points taken earlier still match their rows.
    P_makePositionChannel(empty);
    ASSERT_TRUE(m_view->F_canDrop(onEmpty, nav));
    m_view->P_dragOver(onEmpty, nav);
    EXPECT_EQ(m_view->F_getDropHighlight(), F_item(empty));
    m_view->P_dragLeave();
    EXPECT_EQ(m_view->F_getDropHighlight(), nullptr);
    m_view->m_projectPath = [this] { return m_dir.F_file("survey.tkprjx"); };
    // The dragged channel becomes the target's layer and the one dropped on becomes rightLayer;
    // swapping them would reverse the comparison. The proposed output path is filled in as well.
    ASSERT_TRUE(m_view->F_drop(onEmpty, nav));
    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(m_opened[0].first, CViewVariables::E_cmdTrajectorySeparation);
    EXPECT_EQ(m_opened[0].second.layer, nav);
    EXPECT_EQ(m_opened[0].second.rightLayer, empty);
    EXPECT_EQ(m_opened[0].second.rightDataFile, m_file);
    EXPECT_EQ(m_opened[0].second.targetPath, m_dir.F_file("survey-diff-01.qdf"));
}

// The drags the platform hands to the registered windows reach their targets: over, leave, and the
// drop once the drag has ended; an object the tree no longer holds is refused.
TEST_F(VariablesView, DragsGoFromTargetToTarget)
{
    F_model().P_markLayer(m_file, "NAV");
    m_document.P_updateAllViews(Application_Base::E_hintRebuild, nullptr);
    std::vector<std::string> log;
    CLoggingTarget first("first", log);
    CLoggingTarget second("second", log);
    m_view->P_addDropTarget(&first);
    m_view->P_addDropTarget(&second);
    // Registering a window twice must not list it twice: the count stays at 3, not 4.
    m_view->P_addDropTarget(&first);
    ASSERT_EQ(m_view->F_getDropTargets().size(), 3u); // itself, first, second
    // Registration turned this on; a plain QWidget does not accept drops.
    EXPECT_TRUE(first.acceptDrops());
    EXPECT_EQ(m_view->F_findTargetOf(&second), &second);

    // A data file is not dragged.
    EXPECT_FALSE(m_view->F_beginDrag(m_view->F_findDataFileItem(m_file)));
    QTreeWidgetItem* heading = m_view->F_findDataFileItem(m_file)->child(0)->child(0);
    const auto* field = static_cast<const Business::CBusinessObject*>(CViewVariables::F_getObject(heading));
    ASSERT_TRUE(m_view->F_holdsObject(field));
    // The payload carries a bare pointer together with a check that asks the tree whether it still
    // holds the object, since the object may go away during a drag.
    Tools_Application::CObjectMimeData data(field, heading->text(0),
                                            [this](const Business::CBusinessObject* object)
                                            { return m_view->F_holdsObject(object); });
    EXPECT_TRUE(data.hasFormat(Tools_Application::c_objectMimeType));
    EXPECT_EQ(Tools_Application::CObjectMimeData::F_objectOf(&data), field);

    // Delivers one drag event directly to a window and returns whether it was accepted. For a
    // leave the result is always false and means nothing.
    const auto send = [&](QWidget& window, QEvent::Type type)
    {
        if (type == QEvent::DragLeave)
        {
            QDragLeaveEvent leave;
            QCoreApplication::sendEvent(&window, &leave);
            return false;
        }
        if (type == QEvent::Drop)
        {
            QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&window, &drop);
            return drop.isAccepted();
        }
        QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &enter);
        return enter.isAccepted();
    };
    EXPECT_TRUE(send(first, QEvent::DragEnter));
    EXPECT_EQ(m_view->F_getCurrentTarget(), &first);
    // The platform's leave may come after the next window's enter: the first one leaves then.
    EXPECT_TRUE(send(second, QEvent::DragEnter));
    // No leave was sent to the first window; its entry in the log comes from the view, which ends
    // the old target before the new one gets its over.
    send(second, QEvent::DragLeave);
    EXPECT_EQ(log, (std::vector<std::string>{"first over", "first leave", "second over", "second leave"}));

    log.clear();
    send(first, QEvent::DragEnter);
    // The event is accepted at once and the target is told of a leave, but F_drop waits for the
    // event loop: two log entries before processEvents, three after it.
    EXPECT_TRUE(send(first, QEvent::Drop));
    EXPECT_EQ(log, (std::vector<std::string>{"first over", "first leave"}));
    QCoreApplication::processEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"first over", "first leave", "first drop"}));

    // A field the tree let go (its file gone) is no longer taken.
    log.clear();
    // Emptying the tree makes F_holdsObject false for the payload's pointer, so both events are
    // refused. Events are processed once more to show that no late drop was queued.
    m_view->clear();
    EXPECT_FALSE(send(first, QEvent::DragEnter));
    EXPECT_FALSE(send(first, QEvent::Drop));
    QCoreApplication::processEvents();
    EXPECT_TRUE(log.empty());

    // A target that left takes nothing more; its window is let go.
    m_view->P_removeDropTarget(&first);
    m_view->P_removeDropTarget(&second);
    EXPECT_EQ(m_view->F_findTargetOf(&first), nullptr);
}

// Files dropped from the desktop on a target window, as on the tree, become data files: one way.
TEST_F(VariablesView, FilesDroppedOnATargetAreAddedAsOnTheTree)
{
    std::vector<std::string> log;
    CLoggingTarget target("target", log);
    m_view->P_addDropTarget(&target);
    ViewTest::S_sample sample;
    ViewTest::P_writeMission(m_dir.F_file("second.qdf"), {sample});
    // Carries file URLs and no object payload, which is what sets this drag apart from one started
    // in the tree.
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QString::fromStdString(m_dir.F_file("second.qdf")))});
    const std::size_t before = m_document.m_project->F_getDataFiles().size();
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &drop);
    EXPECT_TRUE(drop.isAccepted());
    // The count is read after the event loop has run, so the file may be added later than the drop
    // event itself.
    QCoreApplication::processEvents();
    EXPECT_EQ(m_document.m_project->F_getDataFiles().size(), before + 1);
    // The target's own interface is bypassed for files: it hears neither an over nor a drop,
    // although its F_canDrop accepts everything.
    EXPECT_TRUE(log.empty());
    m_view->P_removeDropTarget(&target);
}

} // namespace

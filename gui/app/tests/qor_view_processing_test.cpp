// The processing-parameter view over a full project: the rows it builds, an edit in place that
// reaches the project through its action, an invalid value refused in place, and the rows that
// follow the update hints.
#include "gui/app/view_processing/qor_itm_filter.h"
#include "gui/app/view_processing/qor_view_processing.h"

#include "business/data_model/adaptor_library.h"
#include "business/data_model/data_layer.h"
#include "business/processing/aiding_sensor_parameters.h"
#include "business/processing/output_parameters.h"
#include "business/processing/output_rate.h"
#include "business/processing/user_sd.h"
#include "business/processing/zupt.h"
#include "business/project/cormal_ins_project.h"
#include "business/project/qdf_data_file.h"
#include "business/sensors/gps.h"
#include "gui/app/cormal_ins_application.h"
#include "gui/app/qor_document.h"
#include "gui/app/view_processing/qor_itm_processing.h"
#include "platform/tests/support/temporary_folder.h"
#include "storage_xml/project/project_storage.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QToolTip>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{
namespace fs = std::filesystem;
using namespace Application_CormalIns_View_Processing;
using Tools_Controls_HierarchicalGrid::CHGItmStatic;

class CTestDocument : public Application_CormalIns::CQorDocument
{
  public:
    std::vector<std::string> m_messages;
    void P_showMessage(const std::string& text) override { m_messages.push_back(text); }
};

// A scratch folder with the program's settings and the full project of the storage tests.
class QorViewProcessingTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_folder = m_temporary.F_folder();
        m_application = std::make_unique<Application_CormalIns::CCormalInsApplication>(m_argc, m_argv);
        m_application->P_setProgramFolder(m_folder.string());
        m_application->P_setSettingsPath((m_folder / "CormalIns.conf.xml").string());
        ASSERT_TRUE(m_application->InitInstance());
        m_document = std::make_unique<CTestDocument>();
        Business_Project::CAdaptorLibrary library;
        std::unique_ptr<Storage_Xml::CStorageXmlException> error;
        auto project = Storage_Xml::F_loadProjectFile(error, library,
                                                      STORAGE_XML_TEST_DATA_DIR "/project_full.tkprjx", ".");
        ASSERT_TRUE(project) << (error ? error->F_getMessage() : "");
        m_document->P_setProject(std::move(project));
        m_document->P_setModified(false);
        m_view = std::make_unique<CQorViewProcessing>(m_document.get());
        m_view->resize(700, 900);
        m_view->OnInitialUpdate();
    }
    void TearDown() override
    {
        m_view.reset();
        m_document.reset();
        if (m_application)
            m_application->ExitInstance();
        m_application.reset();
    }

    Business_Project::CCormalInsProject& F_project() const { return *m_document->F_getCormalInsProject(); }
    CQorItmOutputParameters* F_outputItem(std::size_t index) const
    {
        return dynamic_cast<CQorItmOutputParameters*>(m_view->F_getOutputItems().at(index));
    }
    static std::vector<std::string> F_labels(const CHGItem* item)
    {
        std::vector<std::string> labels;
        for (int index = 0; index < item->childCount(); ++index)
            labels.push_back(item->child(index)->text(0).toStdString());
        return labels;
    }
    // Opens the row's in-place editor, types the text and presses Enter; answers the editor when it
    // stayed open.
    QLineEdit* F_typeInPlace(CHGItem* row, const std::string& text)
    {
        auto* grid = m_view->F_getGrid();
        m_view->show();
        grid->P_ensureVisible(row);
        grid->setCurrentItem(row, 1);
        grid->editItem(row, 1);
        QApplication::processEvents();
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (editor == nullptr)
            editor = grid->viewport()->findChild<QLineEdit*>();
        EXPECT_NE(editor, nullptr);
        if (editor == nullptr)
            return nullptr;
        editor->setText(QString::fromStdString(text));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(editor, &press);
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return grid->viewport()->findChild<QLineEdit*>();
    }

    int m_argc = 1;
    char m_name[16] = "gui_app_tests";
    char* m_argv[2] = {m_name, nullptr};
    Test_Support::CTemporaryFolder m_temporary{"gui_app_view"};
    fs::path m_folder;
    std::unique_ptr<Application_CormalIns::CCormalInsApplication> m_application;
    std::unique_ptr<CTestDocument> m_document;
    std::unique_ptr<CQorViewProcessing> m_view;
};

TEST_F(QorViewProcessingTest, OutputsShowTheirRowsInOrder)
{
    ASSERT_EQ(m_view->F_getOutputItems().size(), 2u);
    const CQorItmOutputParameters* nav = F_outputItem(0);
    EXPECT_EQ(nav->F_getOutput(), F_project().F_getOutputs()[0].get());
    EXPECT_FALSE(nav->isExpanded());
    ASSERT_NE(nav->F_getLeverArmItem(), nullptr);
    EXPECT_FALSE(nav->F_getLeverArmItem()->isExpanded());
    EXPECT_FALSE(nav->F_getMisalignmentItem()->isExpanded());
    std::vector<std::string> expected = {"Label", "Heave", "User speed", "Intermediate trajectory"};
    if (nav->F_getGnssPvtItem() != nullptr)
        expected.push_back("GNSS PVT");
    for (const char* label : {"Altitude reference", "Rate", "Rate", "Synchronized"})
        expected.push_back(label);
    // The lever-arm and misalignment sections come with the installation rows.
    std::vector<std::string> labels = F_labels(nav);
    labels.erase(std::remove_if(labels.begin(), labels.end(),
                                [](const std::string& label)
                                { return label == "Lever arm" || label == "Misalignment"; }),
                 labels.end());
    EXPECT_EQ(labels, expected);
    EXPECT_EQ(nav->F_getLabelItem()->F_getValueText(), "NAV");
    EXPECT_EQ(nav->F_getHeaveItem()->F_getValueText(), "Yes");
    EXPECT_EQ(nav->F_getAltitudeReferenceItem()->F_getValueText(), "Geoid");
    // The period rows of a rate: From, To, Value (and Source in expert mode only).
    EXPECT_EQ(F_labels(nav->F_getRateItems().at(0)), (std::vector<std::string>{"From", "To", "Value"}));
    EXPECT_EQ(F_labels(nav->F_getSynchronizedItems().at(0)),
              (std::vector<std::string>{"From", "To", "Data file", "Channel", "User label"}));
    EXPECT_EQ(nav->F_getSynchronizedItems().at(0)->F_getLabelItem()->F_getValueText(), "sync one");
}

TEST_F(QorViewProcessingTest, EditInPlaceChangesTheProjectThroughItsAction)
{
    CQorItmOutputParameters* second = F_outputItem(1);
    const bool modified = m_document->F_isModified();
    EXPECT_EQ(F_typeInPlace(second->F_getLabelItem(), "THIRD"), nullptr);
    EXPECT_EQ(F_project().F_getOutputs()[1]->F_getLabel(), "THIRD");
    EXPECT_TRUE(m_document->F_isModified());
    EXPECT_FALSE(modified);
    // The hint brought the stored value back to the row, and to the output's title.
    EXPECT_EQ(second->F_getLabelItem()->F_getValueText(), "THIRD");
    EXPECT_EQ(second->text(0).toStdString(), "Output: THIRD");

    // A combo row: the new choice is stored as its code.
    second->F_getAltitudeReferenceItem()->P_setCurSel(0);
    second->F_getAltitudeReferenceItem()->P_notifyChanged();
    EXPECT_EQ(F_project().F_getOutputs()[1]->F_getAltitudeReference(), 0);
}

TEST_F(QorViewProcessingTest, InvalidValueRefusedInPlaceWithTheRulesMessage)
{
    CQorItmOutputRate* rate = F_outputItem(0)->F_getRateItems().at(0);
    const std::string before = rate->F_getRate()->F_getValue().F_getText();
    QLineEdit* editor = F_typeInPlace(rate->F_getValueItem(), "fast");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "fast");
    EXPECT_EQ(m_view->F_getLastRefusal(), "The 'value' member of the output rate is invalid.");
    EXPECT_EQ(rate->F_getRate()->F_getValue().F_getText(), before);
    EXPECT_FALSE(m_document->F_isModified());

    // A value the rule takes goes through, with the unit the adaptor adds.
    editor->setText("5");
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &press);
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(rate->F_getRate()->F_getValue().F_getValue(), 5.0);
    EXPECT_TRUE(rate->F_getRate()->F_getValue().F_isValid());
}

// The reason of a refusal goes with the focus when the edit ends by leaving the cell: it is then said
// in a message, the value as it was; Enter keeps the editor open with its tooltip, and no message.
TEST_F(QorViewProcessingTest, ARefusalOnLeavingTheCellIsSaidInAMessage)
{
    CQorItmOutputRate* rate = F_outputItem(0)->F_getRateItems().at(0);
    const std::string before = rate->F_getRate()->F_getValue().F_getText();
    QLineEdit* editor = F_typeInPlace(rate->F_getValueItem(), "fast");
    ASSERT_NE(editor, nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(m_document->m_messages.empty()) << ::testing::PrintToString(m_document->m_messages);

    // What the delegate does when the editor loses the focus to a click elsewhere.
    auto* grid = m_view->F_getGrid();
    ASSERT_TRUE(QMetaObject::invokeMethod(grid, "commitData", Q_ARG(QWidget*, editor)));
    ASSERT_TRUE(
        QMetaObject::invokeMethod(grid, "closeEditor", Q_ARG(QWidget*, editor),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint)));
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(grid->F_isEditing());
    EXPECT_EQ(m_document->m_messages,
              std::vector<std::string>{"The 'value' member of the output rate is invalid."});
    EXPECT_EQ(rate->F_getRate()->F_getValue().F_getText(), before);
    EXPECT_FALSE(m_document->F_isModified());
}

TEST_F(QorViewProcessingTest, MarkedRowsStartCollapsed)
{
    auto* filter = dynamic_cast<CQorItmVornaProcessingParameters*>(m_view->F_getFilterItem());
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(filter->F_getInitialConditions(), nullptr);
    EXPECT_TRUE(filter->isExpanded());
    EXPECT_FALSE(filter->F_getInitialConditions()->isExpanded());
}

TEST_F(QorViewProcessingTest, EditorOpensOnTheTypedTextAndEscapeShowsTheFormattedValue)
{
    CQorItmOutputRate* rate = F_outputItem(0)->F_getRateItems().at(0);
    CHGItem* row = rate->F_getValueItem();
    auto* edit = dynamic_cast<CQorItmNumericValueEdit*>(row);
    ASSERT_NE(edit, nullptr);
    edit->P_setValueText("2.5");
    const std::string typed = edit->F_getInput().F_getText();
    const std::string shown = edit->F_getValueText();
    ASSERT_NE(typed, shown);

    auto* grid = m_view->F_getGrid();
    m_view->show();
    grid->P_ensureVisible(row);
    grid->setCurrentItem(row, 1);
    grid->editItem(row, 1);
    QApplication::processEvents();
    auto* editor = grid->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text().toStdString(), typed);

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(editor, &escape);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(edit->F_getValueText(), shown);
}

TEST_F(QorViewProcessingTest, DuplicateLabelColoursTheLabelRow)
{
    CQorItmOutputParameters* second = F_outputItem(1);
    F_project().F_getOutputs()[1]->P_setLabel("NAV");
    m_view->P_checkAndShowViolations();
    EXPECT_TRUE(second->F_getLabelItem()->data(0, Qt::ForegroundRole).isValid());
    EXPECT_TRUE(second->data(0, Qt::ForegroundRole).isValid());
    F_project().F_getOutputs()[1]->P_setLabel("OTHER");
    m_view->P_checkAndShowViolations();
    EXPECT_FALSE(second->F_getLabelItem()->data(0, Qt::ForegroundRole).isValid());
}

TEST_F(QorViewProcessingTest, RateRowsFollowTheHints)
{
    CQorItmOutputParameters* nav = F_outputItem(0);
    Business_Processing_Ins::COutputParameters& output = *F_project().F_getOutputs()[0];
    Business_Processing_Ins::COutputRate* rate = output.F_addOutputRate(
        Business_Processing::CUserProcessingPeriod(), Business_Processing_Ins::COutputRate::TInput(1.0));
    ASSERT_NE(rate, nullptr);
    m_view->OnUpdate(CQorViewProcessing::E_hintOutputRateAdded, rate);
    ASSERT_EQ(nav->F_getRateItems().size(), 3u);
    // The new rate goes after the last one, before the synchronized outputs, and is selected.
    EXPECT_EQ(nav->indexOfChild(nav->F_getRateItems()[2]), nav->indexOfChild(nav->F_getRateItems()[1]) + 1);
    EXPECT_EQ(m_view->F_getGrid()->currentItem(), nav->F_getRateItems()[2]);

    // The removal hint names an object already deleted: it is found by identity only.
    ASSERT_TRUE(output.F_removeOutputRate(rate));
    m_view->OnUpdate(CQorViewProcessing::E_hintOutputRateRemoved, rate);
    EXPECT_EQ(nav->F_getRateItems().size(), 2u);
    EXPECT_EQ(m_view->F_findItem(rate), nullptr);
}

TEST_F(QorViewProcessingTest, AlgorithmDecidesTheIntermediateTrajectoryRow)
{
    auto& vorna = F_project().F_getVornaParameters();
    vorna.P_setAlgorithm(0);
    m_view->OnUpdate(CQorViewProcessing::E_hintVornaAttributes, nullptr);
    EXPECT_EQ(F_outputItem(0)->F_getIntermediateTrajectoryItem(), nullptr);
    EXPECT_EQ(F_outputItem(1)->F_getIntermediateTrajectoryItem(), nullptr);
    vorna.P_setAlgorithm(1);
    m_view->OnUpdate(CQorViewProcessing::E_hintVornaAttributes, nullptr);
    ASSERT_NE(F_outputItem(0)->F_getIntermediateTrajectoryItem(), nullptr);
    EXPECT_EQ(F_outputItem(0)->F_getIntermediateTrajectoryItem()->F_getValueText(), "Yes");
    // It sits right after "User speed".
    EXPECT_EQ(F_outputItem(0)->indexOfChild(F_outputItem(0)->F_getIntermediateTrajectoryItem()),
              F_outputItem(0)->indexOfChild(F_outputItem(0)->F_getUserSpeedItem()) + 1);
}

// The period items of the sensors and the filter, built over the project's own periods.
TEST_F(QorViewProcessingTest, UserSdValueRowFollowsItsMode)
{
    const Business_Inertial::CAidingSensor* gps = F_project().F_getAidingSensors().front().get();
    auto* parameters = F_project().F_getVornaParameters().F_getAidingSensorParameters(gps);
    ASSERT_NE(parameters, nullptr);
    Business_Processing_Ins::CUserSd* sd =
        parameters->F_addUserSd(0, Business_Processing::CUserProcessingPeriod());
    ASSERT_NE(sd, nullptr);
    sd->P_setMode(Business_Processing_Ins::CUserSd::s_modeRawData);
    auto* item = new CQorItmUserSd(
        m_view.get(), sd, parameters,
        m_view->F_getAdaptorLibrary()->F_getAdaptor(Business_Project::CAdaptorLibrary::E_distance));
    m_view->F_getGrid()->F_insertItem(item);
    EXPECT_EQ(item->F_getValueItem(), nullptr);

    // "Fixed": the action stores the mode, its hint brings the Value row.
    item->F_getModeItem()->P_setCurSel(1);
    item->F_getModeItem()->P_notifyChanged();
    EXPECT_EQ(sd->F_getMode(), 1);
    ASSERT_NE(item->F_getValueItem(), nullptr);
    EXPECT_EQ(item->indexOfChild(item->F_getValueItem()), item->indexOfChild(item->F_getAxisItem()) + 1);

    // A typed 2 switched to "Scaled" stays 2, now a scale factor.
    item->F_getValueItem()->P_setValueText("2");
    item->F_getValueItem()->P_notifyChanged();
    item->F_getModeItem()->P_setCurSel(2);
    item->F_getModeItem()->P_notifyChanged();
    EXPECT_EQ(sd->F_getMode(), 2);
    double scale = 0.0;
    ASSERT_TRUE(m_view->F_getAdaptorLibrary()
                    ->F_getAdaptor(Business_Project::CAdaptorLibrary::E_scaleFactor)
                    ->F_parse("2", scale));
    EXPECT_DOUBLE_EQ(sd->F_getValue().F_getValue(), scale);
    EXPECT_TRUE(sd->F_getValue().F_isValid());

    item->F_getModeItem()->P_setCurSel(0);
    item->F_getModeItem()->P_notifyChanged();
    EXPECT_EQ(item->F_getValueItem(), nullptr);
}

TEST_F(QorViewProcessingTest, ModeCodesOfTheChoiceLists)
{
    // Both ways through the ZUPT table; a code without an entry shows no choice.
    struct SCase
    {
        int32_t mode;
        int index;
    } cases[] = {{-1, 0}, {0, 1}, {5, 6}, {7, 7}, {100, 8}, {6, -1}, {8, -1}};
    for (const SCase& test : cases)
    {
        EXPECT_EQ(ProcessingCodes::F_zuptIndex(test.mode), test.index) << test.mode;
        if (test.index >= 0)
        {
            EXPECT_EQ(ProcessingCodes::F_zuptModeOf(test.index), test.mode);
        }
    }
    EXPECT_EQ(ProcessingCodes::F_zuptModeOf(-1), -1);

    auto& vorna = F_project().F_getVornaParameters();
    ASSERT_FALSE(vorna.F_getZupts().empty());
    Business_Processing_Ins::CZupt* zupt = vorna.F_getZupts().front().get();
    zupt->P_setMode(6);
    auto* item = new CQorItmZupt(m_view.get(), zupt);
    m_view->F_getGrid()->F_insertItem(item);
    EXPECT_EQ(item->F_getModeItem()->F_getValueText(), "");
    item->F_getModeItem()->P_setCurSel(8);
    item->F_getModeItem()->P_notifyChanged();
    EXPECT_EQ(zupt->F_getMode(), 100);
    // The period's bounds go to the action in their own places.
    const auto from = zupt->F_getFrom();
    const auto to = zupt->F_getTo();
    item->F_getModeItem()->P_setCurSel(0);
    item->F_getModeItem()->P_notifyChanged();
    EXPECT_EQ(zupt->F_getMode(), -1);
    EXPECT_EQ(zupt->F_getFrom().F_getText(), from.F_getText());
    EXPECT_EQ(zupt->F_getTo().F_getText(), to.F_getText());
}

// The whole view, every row expanded, as a picture kept with the test results.
TEST_F(QorViewProcessingTest, ScreenshotWithEveryGroupExpanded)
{
    m_view->show();
    auto* grid = m_view->F_getGrid();
    grid->expandAll();
    // Tall enough for every row.
    const int rowHeight = grid->visualItemRect(grid->topLevelItem(0)).height();
    m_view->resize(760, rowHeight * (grid->F_getVisibleItemCount() + 1) + 2 * grid->frameWidth());
    QApplication::processEvents();
    QDir().mkpath(SCREENSHOT_DIR);
    const QImage image = m_view->grab().toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(QStringLiteral(SCREENSHOT_DIR "/processing_view.png")));
}
} // namespace

namespace
{
std::vector<std::string> F_entries(const QMenu& menu)
{
    std::vector<std::string> entries;
    for (const QAction* action : menu.actions())
    {
        if (!action->text().isEmpty())
            entries.push_back(action->text().toStdString());
    }
    return entries;
}

TEST_F(QorViewProcessingTest, PopupFollowsTheSelectedRow)
{
    CQorItmOutputParameters* nav = F_outputItem(0);
    CQorItmSynchronizedOutput* synchronized = nav->F_getSynchronizedItems().at(0);
    struct SCase
    {
        CHGItem* row;
        int popup;
    } cases[] = {
        {nullptr, IQorItmCommandRow::E_popupDefault},
        {nav->F_getRateItems().at(0)->F_getValueItem(), IQorItmCommandRow::E_popupOutputParameters},
        {nav, IQorItmCommandRow::E_popupOutputParameters},
        {synchronized->F_getChannelItem(), IQorItmCommandRow::E_popupSynchronizedOutput},
    };
    for (const SCase& test : cases)
        EXPECT_EQ(m_view->F_getPopupFor(test.row), test.popup);

    m_view->F_getGrid()->P_selectItem(synchronized->F_getChannelItem());
    std::unique_ptr<QMenu> menu(m_view->F_createContextMenu());
    const std::vector<std::string> entries = F_entries(*menu);
    const std::vector<std::string> tail(entries.end() - 4, entries.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"Add output rate", "Add synchronized output",
                                              "Clear data source", "&Remove"}));
}

TEST_F(QorViewProcessingTest, CommandsOnTheSelectedRow)
{
    CQorItmOutputParameters* nav = F_outputItem(0);
    Business_Processing_Ins::COutputParameters& output = *F_project().F_getOutputs()[0];
    auto* grid = m_view->F_getGrid();

    // "Add output rate" from a row inside the output: the action's hint adds and selects the row.
    grid->P_selectItem(nav->F_getLabelItem());
    EXPECT_FALSE(m_view->F_isCommandEnabled(CQorViewProcessing::E_commandRemove));
    ASSERT_TRUE(m_view->F_onCommand(CQorViewProcessing::E_commandAddOutputRate));
    ASSERT_EQ(output.F_getOutputRates().size(), 3u);
    ASSERT_EQ(nav->F_getRateItems().size(), 3u);
    EXPECT_EQ(grid->currentItem(), nav->F_getRateItems()[2]);

    // "&Remove" on the rate row itself, never on one of its rows.
    grid->P_selectItem(nav->F_getRateItems()[2]->F_getValueItem());
    EXPECT_FALSE(m_view->F_isCommandEnabled(CQorViewProcessing::E_commandRemove));
    grid->P_selectItem(nav->F_getRateItems()[2]);
    ASSERT_TRUE(m_view->F_onCommand(CQorViewProcessing::E_commandRemove));
    EXPECT_EQ(output.F_getOutputRates().size(), 2u);
    EXPECT_EQ(nav->F_getRateItems().size(), 2u);

    // "Clear data source" on the synchronized output's channel row.
    CQorItmSynchronizedOutput* synchronized = nav->F_getSynchronizedItems().at(0);
    grid->P_selectItem(synchronized->F_getChannelItem());
    ASSERT_TRUE(m_view->F_isCommandEnabled(CQorViewProcessing::E_commandClearDataSource));
    ASSERT_TRUE(m_view->F_onCommand(CQorViewProcessing::E_commandClearDataSource));
    EXPECT_EQ(synchronized->F_getSynchronizedOutput()->F_getDataSource(), nullptr);
    EXPECT_EQ(synchronized->F_getChannelItem()->F_getValueText(), "Null");
    EXPECT_FALSE(m_view->F_isCommandEnabled(CQorViewProcessing::E_commandClearDataSource));
}

TEST_F(QorViewProcessingTest, ChannelDroppedOnASynchronizedOutput)
{
    CQorItmSynchronizedOutput* synchronized = F_outputItem(0)->F_getSynchronizedItems().at(0);
    const Business_Processing::CQdfDataFile* dataFile = F_project().F_getDataFiles().front().get();
    const Business_DataModel::CDataLayer layer(dataFile, 3, "INS", "", 1, 1);
    EXPECT_FALSE(m_view->F_canDrop(synchronized, &layer));
    EXPECT_FALSE(m_view->F_canDrop(synchronized->F_getChannelItem(), nullptr));
    ASSERT_TRUE(m_view->F_canDrop(synchronized->F_getChannelItem(), &layer));
    EXPECT_TRUE(m_view->F_drop(synchronized->F_getChannelItem(), &layer));
    const Business_Processing::CQdfDataSource* source =
        synchronized->F_getSynchronizedOutput()->F_getDataSource();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->F_getDataFile(), dataFile);
    EXPECT_EQ(source->F_getChannelLabel(), "INS");
    EXPECT_EQ(synchronized->F_getChannelItem()->F_getValueText(), "INS");
}

TEST_F(QorViewProcessingTest, SbfAnalyzerGetsAnArgumentVector)
{
    // A row that names an SBF file (the GNSS rows do): the path goes as one argument, blanks and all.
    struct CRoverRow : CQorItmSection, IQorItmCommandRow
    {
        CRoverRow(CQorViewProcessing* view, std::string path)
            : CQorItmSection(view, "Rover"), path(std::move(path))
        {
        }
        int F_getPopup() const override { return E_popupDazovRover; }
        bool F_getSbfFile(std::string& file, bool& rover) const override
        {
            file = path;
            rover = true;
            return true;
        }
        std::string path;
    };
    struct CView : CQorViewProcessing
    {
        using CQorViewProcessing::CQorViewProcessing;
        bool F_startProgram(const std::string& program, const std::vector<std::string>& arguments) override
        {
            started.emplace_back(program, arguments);
            return true;
        }
        std::vector<std::pair<std::string, std::vector<std::string>>> started;
    } view(m_document.get());
    view.OnInitialUpdate();
    const fs::path sbf = m_folder / "rover \"one\".sbf";
    std::ofstream(sbf) << "sbf";
    auto* rover = new CRoverRow(&view, sbf.string());
    view.F_getGrid()->F_insertItem(rover);
    view.F_getGrid()->P_selectItem(rover);
    EXPECT_EQ(view.F_getPopupFor(rover), IQorItmCommandRow::E_popupDazovRover);
    // Without the analyser installed the command is disabled and names it.
    EXPECT_FALSE(view.F_isCommandEnabled(CQorViewProcessing::E_commandAnalyzeSbfFile));
    const std::string missing = view.F_sbfAnalyzerUnavailable();
    EXPECT_NE(missing.find("\"RxTools/bin/sbfanalyzer\" is not installed"), std::string::npos) << missing;
    const fs::path analyzer = m_folder / "RxTools" / "bin" / "sbfanalyzer";
    fs::create_directories(analyzer.parent_path());
    std::ofstream(analyzer) << "#!/bin/sh\n";
    fs::permissions(analyzer, fs::perms::owner_all);
    EXPECT_TRUE(view.F_sbfAnalyzerUnavailable().empty());
    // Without layouts the report sub-menu has no entries.
    EXPECT_FALSE(view.F_isCommandEnabled(CQorViewProcessing::E_commandSbfReportFirst));
    ASSERT_TRUE(view.F_onCommand(CQorViewProcessing::E_commandAnalyzeSbfFile));
    ASSERT_EQ(view.started.size(), 1u);
    EXPECT_EQ(view.started[0].second, std::vector<std::string>{sbf.string()});

    rover->path = (m_folder / "missing.sbf").string();
    EXPECT_FALSE(view.F_isCommandEnabled(CQorViewProcessing::E_commandAnalyzeSbfFile));
}
} // namespace

namespace
{
// Each bound edited reaches its own place in the period, the other bound as it was.
TEST_F(QorViewProcessingTest, PeriodBoundsReachTheirOwnPlaces)
{
    CQorItmOutputRate* rate = F_outputItem(0)->F_getRateItems().at(0);
    Business_Processing_Ins::COutputRate* period = rate->F_getRate();
    const std::string from = period->F_getFrom().F_getText();
    rate->F_getToItem()->P_setValueText("1200");
    rate->F_getToItem()->P_notifyChanged();
    EXPECT_DOUBLE_EQ(period->F_getTo().F_getValue().F_getElapsedTime().F_getSeconds(), 1200.0);
    EXPECT_EQ(period->F_getFrom().F_getText(), from);
    rate->F_getFromItem()->P_setValueText("60");
    rate->F_getFromItem()->P_notifyChanged();
    EXPECT_DOUBLE_EQ(period->F_getFrom().F_getValue().F_getElapsedTime().F_getSeconds(), 60.0);
    EXPECT_DOUBLE_EQ(period->F_getTo().F_getValue().F_getElapsedTime().F_getSeconds(), 1200.0);
    EXPECT_DOUBLE_EQ(period->F_getValue().F_getValue(), 10.0);
}
} // namespace

namespace
{
TEST_F(QorViewProcessingTest, AnotherProjectRebuildsTheRows)
{
    auto project = std::make_unique<Business_Project::CCormalInsProject>();
    Business_Processing_Ins::COutputParameters* output = project->F_addOutput("ONLY");
    m_document->P_setProject(std::move(project));
    ASSERT_EQ(m_view->F_getOutputItems().size(), 1u);
    EXPECT_EQ(F_outputItem(0)->F_getOutput(), output);

    // Without a project the tree is empty, and a row kept from before changes nothing.
    m_document->P_setProject(nullptr);
    EXPECT_EQ(m_view->F_getGrid()->topLevelItemCount(), 0);
    EXPECT_FALSE(m_view->F_execute(nullptr));
}
} // namespace

namespace
{
TEST_F(QorViewProcessingTest, SensorRowsInGroupsAfterTheIns)
{
    auto* grid = m_view->F_getGrid();
    // The groups follow one another in their fixed order, right after the INS.
    int position = grid->indexOfTopLevelItem(m_view->F_getInsItem());
    ASSERT_GE(position, 0);
    for (int group = 0; group < CQorViewProcessing::E_groupCount; ++group)
    {
        for (CHGItem* item : m_view->F_getGroup(static_cast<CQorViewProcessing::E_group>(group)))
            EXPECT_EQ(grid->indexOfTopLevelItem(item), ++position) << group;
    }
    EXPECT_EQ(m_view->F_getGroup(CQorViewProcessing::E_groupGps).size(), 3u);
    // Each sensor row is selected as it is added: the last sensor's stays selected after the build.
    EXPECT_EQ(grid->currentItem(), m_view->F_findItem(F_project().F_getAidingSensors().back().get()));

    // A new GPS goes after the last GPS and is selected; its removal takes its row away.
    auto gps = std::make_unique<Business_Inertial::CGps>();
    gps->P_setLabel("NEW");
    const Business_Inertial::CGps* added = gps.get();
    F_project().P_addAidingSensor(std::move(gps));
    m_view->OnUpdate(CQorViewProcessing::E_hintAidingSensorAdded, added);
    ASSERT_EQ(m_view->F_getGroup(CQorViewProcessing::E_groupGps).size(), 4u);
    CHGItem* row = m_view->F_getGroup(CQorViewProcessing::E_groupGps).back();
    EXPECT_EQ(m_view->F_findItem(added), row);
    EXPECT_EQ(grid->indexOfTopLevelItem(row) + 1,
              grid->indexOfTopLevelItem(m_view->F_getGroup(CQorViewProcessing::E_groupDvl).front()));
    EXPECT_EQ(grid->currentItem(), row);
    ASSERT_TRUE(F_project().F_removeAidingSensor(added));
    m_view->OnUpdate(CQorViewProcessing::E_hintAidingSensorRemoved, added);
    EXPECT_EQ(m_view->F_getGroup(CQorViewProcessing::E_groupGps).size(), 3u);
    EXPECT_EQ(m_view->F_findItem(added), nullptr);
}
} // namespace

namespace
{
TEST_F(QorViewProcessingTest, CopyTakesTheTypedText)
{
    CQorItmOutputRate* rate = F_outputItem(0)->F_getRateItems().at(0);
    auto* grid = m_view->F_getGrid();
    grid->P_selectItem(rate->F_getValueItem());
    // The typed text (with its unit), not the formatted value.
    EXPECT_EQ(rate->F_getValueItem()->F_getValueText(), "10.000 s");
    EXPECT_EQ(m_view->F_getCopyText(), rate->F_getRate()->F_getValue().F_getText());
    grid->P_selectItem(F_outputItem(0)->F_getLabelItem());
    EXPECT_EQ(m_view->F_getCopyText(), "NAV");
    ASSERT_TRUE(m_view->F_onCommand(CQorViewProcessing::E_commandCopy));
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "NAV");
}

TEST_F(QorViewProcessingTest, CutAndPasteGoThroughTheSelectedRowsEditor)
{
    // The commands tell an open editor by the keyboard focus, which only an active window has.
    m_view->show();
    m_view->activateWindow();
    QApplication::processEvents();
    auto* grid = m_view->F_getGrid();
    CHGItem* label = F_outputItem(1)->F_getLabelItem();
    grid->P_selectItem(label);

    QGuiApplication::clipboard()->clear();
    EXPECT_TRUE(m_view->F_isCommandEnabled(CQorViewProcessing::E_commandCut));
    EXPECT_FALSE(m_view->F_isCommandEnabled(CQorViewProcessing::E_commandPaste));

    // Paste opens the row's editor with the clipboard's text in place of the value; Enter takes it.
    QGuiApplication::clipboard()->setText("PASTED");
    ASSERT_TRUE(m_view->F_onCommand(CQorViewProcessing::E_commandPaste));
    QLineEdit* editor = m_view->F_getOpenEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "PASTED");
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &press);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(F_project().F_getOutputs()[1]->F_getLabel(), "PASTED");

    // Cut in an open editor cuts its selection only.
    grid->P_selectItem(F_outputItem(1)->F_getLabelItem());
    grid->editItem(grid->currentItem(), 1);
    editor = m_view->F_getOpenEditor();
    ASSERT_NE(editor, nullptr);
    editor->setSelection(0, 3);
    ASSERT_TRUE(m_view->F_onCommand(CQorViewProcessing::E_commandCut));
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "PAS");
    EXPECT_EQ(editor->text(), "TED");
}
} // namespace

namespace
{
// The IMU period's dates stay whole in a pane of a laptop's screen, before and after the rows
// opened below them bring the scroll bar; a value too long for any split (a path) is cut at the
// grid's edge and shows whole in its tooltip.
TEST_F(QorViewProcessingTest, DatesStayWholeWhenTheScrollBarComesAndALongPathShowsInItsTooltip)
{
    auto* grid = m_view->F_getGrid();
    grid->collapseAll();
    grid->topLevelItem(0)->setExpanded(true);
    m_view->resize(320, 500);
    m_view->show();
    QApplication::processEvents();
    ASSERT_FALSE(grid->verticalScrollBar()->isVisible());
    auto* date = dynamic_cast<CHGItmStatic*>(grid->topLevelItem(0)->child(0));
    auto* path = dynamic_cast<CHGItmStatic*>(grid->topLevelItem(0)->child(1));
    ASSERT_NE(date, nullptr);
    ASSERT_NE(path, nullptr);
    date->P_setValueText("01/06/2026 10:00:00.000");
    const QString longPath =
        QStringLiteral("/home/surveyor/projects/northern approaches/day 2/decoded/ins.qdf");
    path->P_setValueText(longPath.toStdString());
    // The date's text and the cell's margins within its cell, as far as the viewport shows it.
    const auto dateFits = [&]
    {
        QApplication::processEvents();
        const QRect cell = grid->visualRect(grid->indexFromItem(date, 1)) & grid->viewport()->rect();
        return grid->fontMetrics().horizontalAdvance(date->text(1)) + 6 <= cell.width();
    };
    m_view->resize(321, 500);
    EXPECT_TRUE(dateFits()) << grid->columnWidth(0) << " " << grid->columnWidth(1);
    grid->expandAll();
    QApplication::processEvents();
    ASSERT_TRUE(grid->verticalScrollBar()->isVisible());
    EXPECT_TRUE(dateFits()) << "with the scroll bar, " << grid->columnWidth(0) << " " << grid->columnWidth(1);
    EXPECT_FALSE(grid->F_isCut(grid->indexFromItem(date, 1)));

    // The help the viewport gives at a cell's middle.
    const auto tooltipAt = [&](CHGItmStatic* row)
    {
        grid->scrollToItem(row);
        QApplication::processEvents();
        const QPoint inCell = grid->visualRect(grid->indexFromItem(row, 1)).center();
        QHelpEvent help(QEvent::ToolTip, inCell, grid->viewport()->mapToGlobal(inCell));
        QApplication::sendEvent(grid->viewport(), &help);
        return QToolTip::text();
    };
    EXPECT_TRUE(tooltipAt(date).isEmpty()) << "a value that fits has none";
    ASSERT_TRUE(grid->F_isCut(grid->indexFromItem(path, 1)));
    EXPECT_EQ(tooltipAt(path), longPath);
    QToolTip::hideText();
}
} // namespace

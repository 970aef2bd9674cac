// The rough-misalignment chooser as a user reaches it: the INS's rough misalignment row in the
// processing view selected, F2, its "..." button clicked, the sides chosen with the mouse, a picture
// for each orientation over the vehicle, then OK.
#include "gui/app/view_processing/qor_itm_ins.h"
#include "gui/app/view_processing/qor_rough_misalignment_chooser.h"
#include "gui/app/view_processing/qor_view_processing.h"

#include "business/data_model/adaptor_library.h"
#include "business/project/cormal_ins_project.h"
#include "gui/app/cormal_ins_application.h"
#include "gui/app/qor_document.h"
#include "platform/tests/support/temporary_folder.h"
#include "storage_xml/project/project_storage.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidgetItemIterator>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace
{
using Application_CormalIns::CRoughMisalignmentChooser;
using namespace Application_CormalIns_View_Processing;

// Messages are kept, never shown in a box that would wait for a click.
class CQuietDocument : public Application_CormalIns::CQorDocument
{
  public:
    std::vector<std::string> m_messages;
    void P_showMessage(const std::string& text) override { m_messages.push_back(text); }
};

class QorRoughMisalignmentScreen : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        const std::filesystem::path folder = m_temporary.F_folder();
        m_application = std::make_unique<Application_CormalIns::CCormalInsApplication>(m_argc, m_argv);
        m_application->P_setProgramFolder(folder.string());
        m_application->P_setSettingsPath((folder / "CormalIns.conf.xml").string());
        ASSERT_TRUE(m_application->InitInstance());
        Business_Project::CAdaptorLibrary library;
        std::unique_ptr<Storage_Xml::CStorageXmlException> error;
        auto project = Storage_Xml::F_loadProjectFile(error, library,
                                                      STORAGE_XML_TEST_DATA_DIR "/project_full.tkprjx", ".");
        ASSERT_TRUE(project) << (error ? error->F_getMessage() : "");
        // A model that fits a vessel and an AUV: the chooser offers the vehicle as well.
        project->P_setInsEquipmentCode(8);
        m_document = std::make_unique<CQuietDocument>();
        m_document->P_setProject(std::move(project));
        m_view = std::make_unique<CQorViewProcessing>(m_document.get());
        m_view->resize(760, 700);
        m_view->OnInitialUpdate();
    }
    void TearDown() override
    {
        m_view.reset();
        m_document.reset();
        if (m_application)
            m_application->ExitInstance();
    }

    int m_argc = 1;
    char m_name[16] = "gui_app_tests";
    char* m_argv[2] = {m_name, nullptr};
    Test_Support::CTemporaryFolder m_temporary{"gui_app_rough"};
    std::unique_ptr<Application_CormalIns::CCormalInsApplication> m_application;
    std::unique_ptr<CQuietDocument> m_document;
    std::unique_ptr<CQorViewProcessing> m_view;
};

void P_click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

// On its round mark: a radio button takes a click only on its mark and its text.
void P_click(QRadioButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier,
                      QPoint(button->height() / 2, button->height() / 2));
}

// Waits inside the chooser's own event loop. Unlike QTest::qWaitFor it deletes nothing that waits
// for the outer loop: the grid's editor is deleted only once the chooser has answered.
bool F_waitUntil(const std::function<bool()>& done, int timeoutMs = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// Inside the chooser's own event loop: each orientation of its table chosen with the mouse shows a
// picture of its own.
void P_chooseEveryOrientation(CRoughMisalignmentChooser& chooser, int& lastChosen)
{
    EXPECT_FALSE(chooser.F_getVehicleGroup()->isHidden());
    QImage previous;
    for (int index = 0; index < CRoughMisalignmentChooser::c_orientationCount; ++index)
    {
        SCOPED_TRACE(index);
        const auto& [logo, connector] =
            CRoughMisalignmentChooser::F_getTable(true)[static_cast<std::size_t>(index)];
        P_click(chooser.F_getLogoButton(logo));
        P_click(chooser.F_getConnectorButton(connector));
        EXPECT_TRUE(F_waitUntil([&] { return chooser.F_getPictureId() == 2096 + index; }, 5000));
        const QPixmap picture = chooser.F_getPicture()->pixmap();
        EXPECT_FALSE(picture.isNull());
        EXPECT_TRUE(chooser.F_getPicture()->text().isEmpty());
        EXPECT_NE(picture.toImage(), previous);
        previous = picture.toImage();
    }
    // The AUV's background under the last orientation.
    P_click(chooser.F_getVehicleButton(CRoughMisalignmentChooser::E_auv));
    EXPECT_TRUE(F_waitUntil(
        [&] { return chooser.F_getBackground() == CRoughMisalignmentChooser::c_backgroundAuv; }, 5000));
    EXPECT_NE(chooser.F_getPicture()->pixmap().toImage(), previous);
    P_click(chooser.F_getVehicleButton(CRoughMisalignmentChooser::E_vessel));
    // Orientation 9 (logo left, connector downward) for the screenshot and the answer.
    P_click(chooser.F_getLogoButton(CRoughMisalignmentChooser::E_left));
    P_click(chooser.F_getConnectorButton(CRoughMisalignmentChooser::E_downward));
    EXPECT_TRUE(F_waitUntil([&] { return chooser.F_getPictureId() == 2096 + 9; }, 5000));
    lastChosen = 9;
    QDir().mkpath(SCREENSHOT_DIR);
    // The whole screen once the window system shows the picture there; else the dialog alone.
    const QImage shown = chooser.F_getPicture()->pixmap().toImage();
    const QPoint inPicture =
        chooser.F_getPicture()->mapToGlobal(QPoint(shown.width() / 2, shown.height() / 2)) -
        chooser.screen()->geometry().topLeft();
    QImage screen;
    const bool onScreen = F_waitUntil(
        [&]
        {
            screen = chooser.screen()->grabWindow(0).toImage();
            return screen.valid(inPicture) &&
                   screen.pixel(inPicture) == shown.pixel(shown.width() / 2, shown.height() / 2);
        },
        5000);
    if (!onScreen)
        screen = chooser.grab().toImage();
    EXPECT_TRUE(screen.save(QStringLiteral(SCREENSHOT_DIR "/rough_misalignment_chooser_%1.png")
                                .arg(QGuiApplication::platformName())));
    auto* buttons = chooser.findChild<QDialogButtonBox*>();
    if (buttons == nullptr || buttons->button(QDialogButtonBox::Ok) == nullptr)
    {
        ADD_FAILURE() << "no OK button";
        chooser.reject();
        return;
    }
    P_click(buttons->button(QDialogButtonBox::Ok));
    if (chooser.isVisible())
    {
        ADD_FAILURE() << "OK left the chooser open";
        chooser.reject();
    }
}

// The whole route of a user: the row selected with the mouse, F2, a click on "...", the chooser
// driven with the mouse, OK; the choice reaches the project as an edit, and its saved file.
TEST_F(QorRoughMisalignmentScreen, EachOrientationChosenWithTheMouseShowsItsPicture)
{
    m_document->P_setModified(false);
    m_view->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_view.get()));
    auto* grid = m_view->F_getGrid();
    CQorItmIns* ins = nullptr;
    for (QTreeWidgetItemIterator it(grid); *it != nullptr && ins == nullptr; ++it)
        ins = dynamic_cast<CQorItmIns*>(*it);
    ASSERT_NE(ins, nullptr);
    const Business_Inertial::CIns& insObject = m_document->F_getCormalInsProject()->F_getIns();
    ASSERT_NE(insObject.F_getRoughMisalignment(), 9);
    CQorItmRoughMisalignment* row = ins->F_getRoughRow(1);
    ASSERT_NE(row, nullptr);
    grid->P_ensureVisible(row);
    QRect cell;
    ASSERT_TRUE(QTest::qWaitFor(
        [&]
        {
            cell = grid->visualRect(grid->indexFromItem(row, 1));
            return cell.isValid() && grid->viewport()->rect().contains(cell.center());
        },
        5000));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->currentItem() == row; }, 5000));
    QTest::keyClick(grid, Qt::Key_F2);
    QToolButton* browse = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&]
        {
            browse = grid->viewport()->findChild<QToolButton*>(QStringLiteral("browseButton"));
            return browse != nullptr && browse->isVisible();
        },
        5000));

    // The chooser runs modally: it is driven from its own event loop.
    bool driven = false;
    int lastChosen = -1;
    QTimer driver;
    driver.setInterval(20);
    QObject::connect(&driver, &QTimer::timeout,
                     [&]
                     {
                         auto* chooser =
                             dynamic_cast<CRoughMisalignmentChooser*>(QApplication::activeModalWidget());
                         if (chooser == nullptr || driven || !chooser->isVisible())
                             return;
                         driven = true;
                         P_chooseEveryOrientation(*chooser, lastChosen);
                     });
    driver.start();
    P_click(browse);
    driver.stop();
    EXPECT_TRUE(driven);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeModalWidget() == nullptr; }, 5000));
    EXPECT_EQ(lastChosen, 9);
    // The edit ended, the project took the choice as an edit of the document.
    EXPECT_TRUE(QTest::qWaitFor([&] { return grid->viewport()->findChild<QLineEdit*>() == nullptr; }, 5000));
    EXPECT_EQ(insObject.F_getRoughMisalignment(), 9);
    EXPECT_TRUE(m_document->F_isModified());
    // The row shows the chosen orientation's side along XV1.
    EXPECT_EQ(ins->F_getRoughRow(1)->F_getValueText(), "Left side");

    const std::string path = (m_temporary.F_folder() / "rough.tkprjx").string();
    ASSERT_TRUE(m_document->F_saveProject(path)) << ::testing::PrintToString(m_document->m_messages);
    EXPECT_FALSE(m_document->F_isModified());
    Business_Project::CAdaptorLibrary library;
    std::unique_ptr<Storage_Xml::CStorageXmlException> error;
    auto reread = Storage_Xml::F_loadProjectFile(error, library, path, m_temporary.F_folder().string());
    ASSERT_TRUE(reread) << (error ? error->F_getMessage() : "");
    EXPECT_EQ(reread->F_getIns().F_getRoughMisalignment(), 9);
}
} // namespace

// The ribbon as a user meets it on a narrow window: groups fold from the right into buttons that drop
// their commands down, and a page too narrow even for the folded groups scrolls.
#include "gui/framework/base_project_main_frame.h"
#include "gui/framework/command_icons.h"
#include "gui/framework/panel_frames.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace
{
using Tools_Application::CRibbonCategory;
using Tools_Application::CRibbonPanel;

class RibbonTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_application = std::make_unique<QApplication>(m_argc, m_argv);
        // A child of a window, so that its width changes at once, whatever the window manager does.
        m_window = std::make_unique<QWidget>();
        m_window->resize(1600, 300);
        m_ribbon = new Tools_Application::CRibbonBar(m_window.get());
        m_category = m_ribbon->F_addCategory(QStringLiteral("Home"));
        const char* groups[][4] = {{"Processing", "Start", "Stop", nullptr},
                                   {"Data", "Add data file", "Remove", "Refresh contents"},
                                   {"Graphics", "New time view", "New plan view", "Horizontal view all"},
                                   {"Window", "Cascade", "Tile", nullptr}};
        for (const auto& group : groups)
        {
            CRibbonPanel* panel = m_ribbon->F_addGroup(m_category, QString::fromLatin1(group[0]));
            for (int i = 1; i < 4 && group[i] != nullptr; ++i)
            {
                auto* action = new QAction(QString::fromLatin1(group[i]), m_ribbon);
                action->setIcon(Tools_Application::F_getSymbolIcon(Tools_Application::E_symbol::timePlot));
                QObject::connect(action, &QAction::triggered,
                                 [this, action] { m_triggered = action->text(); });
                m_ribbon->P_addButton(panel, action,
                                      i == 1 ? CRibbonPanel::E_size::large : CRibbonPanel::E_size::small);
            }
        }
        m_window->show();
    }
    void TearDown() override
    {
        m_window.reset();
        m_application.reset();
    }
    // The page at the width, laid out.
    void P_setWidth(int width)
    {
        m_ribbon->resize(width, m_ribbon->sizeHint().height());
        QCoreApplication::processEvents();
    }
    std::vector<bool> F_folded() const
    {
        std::vector<bool> folded;
        for (const CRibbonPanel* panel : m_category->F_getPanels())
            folded.push_back(panel->F_isCollapsed());
        return folded;
    }

    int m_argc = 1;
    char m_name[20] = "gui_framework_tests";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_application;
    std::unique_ptr<QWidget> m_window;
    Tools_Application::CRibbonBar* m_ribbon = nullptr;
    CRibbonCategory* m_category = nullptr;
    QString m_triggered;
};

TEST_F(RibbonTest, GroupsFoldFromTheRightAndDropTheirCommandsDown)
{
    P_setWidth(m_category->sizeHint().width() + 20);
    EXPECT_EQ(F_folded(), std::vector<bool>({false, false, false, false}));
    EXPECT_FALSE(m_category->F_getScrollRightButton()->isVisible());

    // Narrowing the page folds the groups one by one, the rightmost first.
    int width = m_category->sizeHint().width();
    std::size_t foldedBefore = 0;
    while (width > m_category->minimumSizeHint().width())
    {
        width -= 10;
        P_setWidth(width);
        const std::vector<bool> folded = F_folded();
        std::size_t count = 0;
        for (std::size_t i = 0; i < folded.size(); ++i)
        {
            count += folded[i] ? 1 : 0;
            if (i > 0 && folded[i - 1])
            {
                EXPECT_TRUE(folded[i]) << "width " << width << ": group " << i << " open after a folded one";
            }
        }
        EXPECT_GE(count, foldedBefore) << width;
        foldedBefore = count;
        if (count > 0 && count < folded.size())
            break;
    }
    ASSERT_GT(foldedBefore, 0u);
    ASSERT_LT(foldedBefore, 4u);

    // The folded group's button drops its commands down; one click on a command runs it and closes the
    // dropped-down group.
    CRibbonPanel* last = m_category->F_getPanels().back();
    ASSERT_TRUE(last->F_isCollapsed());
    QToolButton* fold = last->F_getCollapsedButton();
    ASSERT_TRUE(fold->isVisible());
    EXPECT_FALSE(fold->icon().isNull());
    QTest::mouseClick(fold, Qt::LeftButton);
    ASSERT_TRUE(last->F_getPopup()->isVisible());
    QToolButton* tile = nullptr;
    for (QToolButton* button : last->F_getPopup()->findChildren<QToolButton*>())
        if (button->defaultAction() != nullptr && button->defaultAction()->text() == QStringLiteral("Tile"))
            tile = button;
    ASSERT_NE(tile, nullptr);
    ASSERT_TRUE(tile->isVisible());
    QTest::mouseClick(tile, Qt::LeftButton);
    EXPECT_EQ(m_triggered, QStringLiteral("Tile"));
    EXPECT_FALSE(last->F_getPopup()->isVisible());

    // Widening it again opens every group.
    P_setWidth(m_category->sizeHint().width() + 20);
    EXPECT_EQ(F_folded(), std::vector<bool>({false, false, false, false}));
    EXPECT_TRUE(tile->isVisible());
}

TEST_F(RibbonTest, APageNarrowerThanItsFoldedGroupsScrolls)
{
    // However many groups a page holds, it may become narrow: the window's minimum width does not grow
    // with the commands.
    EXPECT_LT(m_category->minimumSizeHint().width(), 200);
    P_setWidth(m_category->minimumSizeHint().width());
    EXPECT_EQ(F_folded(), std::vector<bool>({true, true, true, true}));
    QToolButton* left = m_category->F_getScrollLeftButton();
    QToolButton* right = m_category->F_getScrollRightButton();
    ASSERT_TRUE(right->isVisible());
    EXPECT_FALSE(left->isEnabled());
    EXPECT_TRUE(right->isEnabled());

    // The arrows scroll the row to its end and back; the last group comes into view.
    CRibbonPanel* last = m_category->F_getPanels().back();
    const int before = last->mapTo(m_category, QPoint(0, 0)).x();
    for (int i = 0; i < 20 && right->isEnabled(); ++i)
        QTest::mouseClick(right, Qt::LeftButton);
    EXPECT_FALSE(right->isEnabled());
    EXPECT_TRUE(left->isEnabled());
    EXPECT_GT(m_category->F_getScrollOffset(), 0);
    const int after = last->mapTo(m_category, QPoint(0, 0)).x();
    EXPECT_EQ(before - after, m_category->F_getScrollOffset());
    EXPECT_LE(after + last->width(), right->geometry().left());
    for (int i = 0; i < 20 && left->isEnabled(); ++i)
        QTest::mouseClick(left, Qt::LeftButton);
    EXPECT_EQ(m_category->F_getScrollOffset(), 0);
}

// The program's picture keeps the right end of each page: the groups stop before it.
TEST_F(RibbonTest, TheProgramsPictureKeepsItsPlace)
{
    Tools_Application::CRibbonVisualManager::P_setDefault(
        std::make_unique<Application_Base::CCustomRibbonVS2008>());
    P_setWidth(m_category->sizeHint().width());
    const int reserved = Application_Base::F_getCategoryPictureWidth();
    ASSERT_GT(reserved, 0);
    const CRibbonPanel* last = m_category->F_getPanels().back();
    EXPECT_LE(last->mapTo(m_category, QPoint(last->width(), 0)).x(), m_category->width() - reserved);
    EXPECT_EQ(F_folded(), std::vector<bool>({false, false, false, false}));
    Tools_Application::CRibbonVisualManager::P_setDefault(nullptr);
}
} // namespace

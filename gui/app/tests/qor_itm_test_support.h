#pragma once

// What the tests of the processing-parameter items share: an application with its settings in a
// scratch folder, a document on a project built in code, and the view whose grid holds the rows.
#include "business/project/cormal_ins_project.h"
#include "gui/app/cormal_ins_application.h"
#include "gui/app/qor_document.h"
#include "gui/app/view_processing/qor_itm_base.h"
#include "gui/app/view_processing/qor_itm_ins.h"
#include "gui/app/view_processing/qor_view_processing.h"
#include "platform/tests/support/temporary_folder.h"

#include <QColor>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace Qor_Items_Test
{
namespace fs = std::filesystem;
using Application_CormalIns_View_Processing::CQorViewProcessing;
using Tools_Controls_HierarchicalGrid::CHGItem;
using Tools_Controls_HierarchicalGrid::CHGItmCombo;
using Tools_Controls_HierarchicalGrid::CHGItmStatic;

class CTestApplication : public Application_CormalIns::CCormalInsApplication
{
  public:
    using CCormalInsApplication::CCormalInsApplication;
    std::vector<std::string> m_messages;

  protected:
    void P_showMessage(E_messageKind, const std::string& text) override { m_messages.push_back(text); }
};

class CTestDocument : public Application_CormalIns::CQorDocument
{
  public:
    std::vector<std::string> m_messages;
    void P_showMessage(const std::string& text) override { m_messages.push_back(text); }
};

class CTestView : public CQorViewProcessing
{
  public:
    using CQorViewProcessing::CQorViewProcessing;
    std::vector<std::string> m_refusals;
    std::string m_chosenFile;
    void P_showRefusal(CHGItem*, const std::string& message) override { m_refusals.push_back(message); }
    std::string F_chooseOpenFile(const std::string& current, const std::string&, const std::string&) override
    {
        return m_chosenFile.empty() ? current : m_chosenFile;
    }
};

class QorItemsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_folder = m_temporary.F_folder();
        m_application = std::make_unique<CTestApplication>(m_argc, m_argv);
        m_application->P_setProgramFolder(m_folder.string());
        m_application->P_setSettingsPath((m_folder / "CormalIns.conf.xml").string());
        ASSERT_TRUE(m_application->InitInstance());
        m_document = std::make_unique<CTestDocument>();
        auto project = std::make_unique<Business_Project::CCormalInsProject>();
        m_project = project.get();
        m_document->P_setProject(std::move(project));
        m_view = std::make_unique<CTestView>(m_document.get());
    }
    void TearDown() override
    {
        m_view.reset();
        m_document.reset();
        m_application->ExitInstance();
        m_application.reset();
    }
    void P_setExpertMode(bool expert)
    {
        m_application->F_getSettings()->general->expertMode->F_setBool(expert);
    }
    // Puts a row at the top level of the view's grid, its collapsed rows closed.
    template <class T> T* F_show(T* item)
    {
        m_view->F_getGrid()->F_insertItem(item);
        Application_CormalIns_View_Processing::Qor_Items::P_applyCollapsed(item);
        return item;
    }
    Tools_Controls_HierarchicalGrid::CHierarchicalGridControl* F_grid() const { return m_view->F_getGrid(); }

    // An edit ended with Enter, as the grid's editor ends it: asked, taken, then notified. False
    // when the row (or a parent) refused the text.
    static bool F_edit(CHGItmStatic* row, const std::string& text)
    {
        if (!row->F_notify(false, text) || !row->F_textToValue(text))
            return false;
        row->P_notifyChanged();
        return true;
    }
    static void P_choose(CHGItmCombo* row, int index)
    {
        row->P_setCurSel(index);
        row->P_notifyChanged();
    }
    // The labels of a row's children, in order.
    static std::vector<std::string> F_childLabels(const CHGItem* item)
    {
        std::vector<std::string> labels;
        for (int index = 0; index < item->childCount(); ++index)
            labels.push_back(item->child(index)->text(0).toStdString());
        return labels;
    }
    static std::string F_value(const CHGItem* row) { return row->text(1).toStdString(); }
    // Whether the row shows the violation colour (a text colour of its own).
    static bool F_isColoured(const CHGItem* row) { return row->data(0, Qt::ForegroundRole).isValid(); }
    // The project check's violations shown on the given top-level rows.
    void P_showViolations(const std::vector<CHGItem*>& rows)
    {
        Business::_S_checkOptions options;
        options.m_advancedParameters = CQorViewProcessing::F_isExpertMode();
        Business::TRuleViolationList violations;
        m_project->F_check(options, violations);
        for (CHGItem* row : rows)
            if (auto* displayer =
                    dynamic_cast<Application_CormalIns_View_Processing::IQorItmRuleViolationDisplayer*>(row))
                displayer->F_displayRuleViolations(violations);
    }

    int m_argc = 1;
    char m_name[16] = "gui_app_tests";
    char* m_argv[2] = {m_name, nullptr};
    Test_Support::CTemporaryFolder m_temporary{"gui_app_items"};
    fs::path m_folder;
    std::unique_ptr<CTestApplication> m_application;
    std::unique_ptr<CTestDocument> m_document;
    Business_Project::CCormalInsProject* m_project = nullptr;
    std::unique_ptr<CTestView> m_view;
};
} // namespace Qor_Items_Test

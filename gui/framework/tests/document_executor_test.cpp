/*
 * Checks how a document runs actions and how long it keeps them. Each action writes to a shared
 * log when it runs and when it is destroyed, so one list shows both order and lifetime. The
 * document takes over every action passed to it, and the tests delete none.
 */
#include "gui/framework/document_ex.h"
#include "gui/framework/user_action.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using Tools_Application::CDocumentEx;
using Tools_Application::CUserAction;

// An action that records its execution and its destruction in a shared log.
class CLoggingAction : public CUserAction
{
  public:
    // The log is held by reference and written to by the destructor, so it must outlive the
    // document; the tests declare it first.
    CLoggingAction(CDocumentEx* document, std::vector<std::string>& log, std::string name, bool succeeds,
                   bool kept)
        : CUserAction(document), m_log(log), m_name(std::move(name)), m_succeeds(succeeds), m_kept(kept)
    {
    }
    ~CLoggingAction() override { m_log.push_back("delete " + m_name); }
    bool F_do() override
    {
        m_log.push_back("do " + m_name);
        if (m_succeeds)
        {
            // Only a successful action marks the document as modified.
            F_getDocument()->P_setModified(true);
        }
        return m_succeeds;
    }
    bool F_isKept() const override { return m_kept; }

  private:
    std::vector<std::string>& m_log;
    std::string m_name;
    bool m_succeeds;
    bool m_kept;
};

struct SStep
{
    const char* name;
    bool succeeds;
    bool kept;
    bool expectedResult;
    std::size_t expectedKept;
    std::vector<std::string> expectedLog;
};

TEST(DocumentExecutor, RunsKeepsAndDeletesActionsInOrder)
{
    const std::vector<SStep> steps = {
        {"a", true, true, true, 1, {"do a"}},
        {"b", true, true, true, 2, {"do b"}},
        // A failed action is deleted and leaves the kept run alone.
        {"c", false, true, false, 2, {"do c", "delete c"}},
        {"d", false, false, false, 2, {"do d", "delete d"}},
        // A successful action that is not kept ends the run, the last kept action first.
        {"e", true, false, true, 0, {"do e", "delete e", "delete b", "delete a"}},
        {"f", true, true, true, 1, {"do f"}},
    };
    std::vector<std::string> log;
    CDocumentEx document;
    for (const SStep& step : steps)
    {
        SCOPED_TRACE(step.name);
        // Cleared for each step, so the log of "e" shows the deletion of "a" and "b", which
        // earlier steps created.
        log.clear();
        const bool result =
            document.F_doUserAction(new CLoggingAction(&document, log, step.name, step.succeeds, step.kept));
        EXPECT_EQ(result, step.expectedResult);
        EXPECT_EQ(document.F_getKeptActionCount(), step.expectedKept);
        EXPECT_EQ(log, step.expectedLog);
    }
    log.clear();
    // Empties the kept run without ending the document.
    document.DeleteContents();
    EXPECT_EQ(document.F_getKeptActionCount(), 0u);
    EXPECT_EQ(log, (std::vector<std::string>{"delete f"}));
}

TEST(DocumentExecutor, DestructionDeletesKeptActionsLastFirst)
{
    std::vector<std::string> log;
    {
        CDocumentEx document;
        document.F_doUserAction(new CLoggingAction(&document, log, "a", true, true));
        document.F_doUserAction(new CLoggingAction(&document, log, "b", true, true));
        EXPECT_TRUE(document.F_isModified());
        // Drops the "do" entries, leaving only what the destructor adds.
        log.clear();
    }
    EXPECT_EQ(log, (std::vector<std::string>{"delete b", "delete a"}));
}

TEST(DocumentExecutor, NullActionIsRefused)
{
    CDocumentEx document;
    // Null returns false and leaves the document unmodified.
    EXPECT_FALSE(document.F_doUserAction(static_cast<CUserAction*>(nullptr)));
    EXPECT_FALSE(document.F_isModified());
}
} // namespace

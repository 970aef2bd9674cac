/*
 * Runs user actions for a document and holds the successful ones that ask to be kept, until
 * another kind of action, a clear or a close ends the run.
 */
#include "gui/framework/document_ex.h"

#include "gui/framework/user_action.h"

namespace Tools_Application
{
// Defined here because the header only declares CUserAction, and unique_ptr needs the full type to
// delete one.
CDocumentEx::CDocumentEx() = default;

CDocumentEx::~CDocumentEx()
{
    P_clearUserActions();
}

bool CDocumentEx::F_doUserAction(CUserAction* action)
{
    return F_doUserAction(std::unique_ptr<CUserAction>(action));
}

bool CDocumentEx::F_doUserAction(std::unique_ptr<CUserAction> action)
{
    if (!action)
    {
        return false;
    }
    if (!action->F_do())
    {
        return false;
    }
    if (action->F_isKept())
        m_keptActions.push_back(std::move(action));
    else
    {
        action.reset();
        P_clearUserActions();
    }
    emit userActionDone();
    return true;
}

void CDocumentEx::P_clearUserActions()
{
    // Popped one by one, since the vector's clear() does not promise to destroy the last action
    // first.
    while (!m_keptActions.empty())
    {
        m_keptActions.pop_back();
    }
}

void CDocumentEx::DeleteContents()
{
    P_clearUserActions();
}

bool CDocumentEx::OnCloseDocument()
{
    DeleteContents();
    emit documentClosed();
    return true;
}
} // namespace Tools_Application

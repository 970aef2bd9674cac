#pragma once

#include <QObject>
#include <cstddef>
#include <memory>
#include <vector>

namespace Tools_Application
{
class CUserAction;

// The document of the panel framework: the executor of every user action.
class CDocumentEx : public QObject
{
    Q_OBJECT

  public:
    CDocumentEx();
    ~CDocumentEx() override;
    CDocumentEx(const CDocumentEx&) = delete;
    CDocumentEx& operator=(const CDocumentEx&) = delete;

    // Runs the action and takes it over in every case; the caller must not use it afterwards.
    // A failed action is deleted; a kept one joins the kept run; any other successful action is
    // deleted and ends the kept run. Answers the action's own result.
    bool F_doUserAction(CUserAction* action);
    bool F_doUserAction(std::unique_ptr<CUserAction> action);

    // Deletes every kept action, the last one first.
    void P_clearUserActions();
    // Empties the document for a new, open or close: the kept actions go first.
    virtual void DeleteContents();
    // Whether a frame of the document may close (a derived document may ask to save first).
    virtual bool CanCloseFrame() { return true; }
    // Empties the document and tells its frames it is closed (they close with it).
    virtual bool OnCloseDocument();

    std::size_t F_getKeptActionCount() const { return m_keptActions.size(); }
    bool F_isModified() const { return m_modified; }
    // Told with modifiedChanged when it changes (the window's title shows it).
    void P_setModified(bool modified)
    {
        if (modified == m_modified)
            return;
        m_modified = modified;
        emit modifiedChanged(modified);
    }

  signals:
    void modifiedChanged(bool modified);
    // An edit of the document went through (a user action that succeeded).
    void userActionDone();
    // The document closed: its frames close, its owner may delete it (later).
    void documentClosed();

  private:
    std::vector<std::unique_ptr<CUserAction>> m_keptActions;
    bool m_modified = false;
};
} // namespace Tools_Application

#pragma once

namespace Tools_Application
{
class CDocumentEx;

// One user edit of a project: built by a factory of the document with its targets and new values,
// then handed to CDocumentEx::F_doUserAction, which owns it from then on. An action owns the texts
// and value copies it carries, never the business objects it points to.
class CUserAction
{
  public:
    explicit CUserAction(CDocumentEx* document) : m_document(document) {}
    virtual ~CUserAction() = default;
    CUserAction(const CUserAction&) = delete;
    CUserAction& operator=(const CUserAction&) = delete;

    // Performs the edit; reports its own failures to the user and answers false.
    virtual bool F_do() { return true; }
    virtual bool F_isApplicable() const { return true; }
    // Whether the document keeps the action alive after a successful execution.
    virtual bool F_isKept() const { return false; }

    CDocumentEx* F_getDocument() const { return m_document; }

  private:
    CDocumentEx* m_document;
};
} // namespace Tools_Application

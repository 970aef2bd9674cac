/*
 * Opens project documents, gives them sheet frames in the main window's area and keeps both alive
 * in the right order. A document that opened is adopted into m_documents with its signals
 * connected, then gets its frames, which are counted in m_frameCounts. When it reports that it
 * closed, it moves to m_closedDocuments and waits there until the count is zero, because the
 * frames were given a pointer to it. The end of a frame and the closing of the document both lead
 * to P_deleteWhenUnused, so either may come last.
 */
#include "gui/framework/base_doc_template.h"

#include "business/project/project.h"
#include "gui/framework/base_document.h"
#include "gui/framework/base_project_main_frame.h"
#include "gui/framework/base_sheet_child_frame.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>

namespace Application_Base
{
CBaseDocTemplate::CBaseDocTemplate(T_documentFactory document, T_viewFactory timePlotView,
                                   T_viewFactory planView, QObject* parent)
    : QObject(parent), m_documentFactory(std::move(document)), m_timePlotView(std::move(timePlotView)),
      m_planView(std::move(planView))
{
}

CBaseDocTemplate::~CBaseDocTemplate()
{
    // The frames go before their documents.
    if (CBaseProjectMainFrame* frame = CBaseProjectMainFrame::F_find())
    {
        if (QMdiArea* area = frame->F_getMdiArea())
        {
            for (QMdiSubWindow* window : area->subWindowList())
            {
                auto* child = qobject_cast<Tools_Application::CPanelChildFrameWnd*>(window);
                if (child == nullptr)
                    continue;
                const bool ours = std::any_of(m_documents.begin(), m_documents.end(),
                                              [child](const auto& document)
                                              { return child->F_getDocument() == document.get(); });
                // Deleted at once and not with deleteLater, since m_documents is destroyed right
                // after this body. The destroyed handler still runs, but the document is not among
                // the closed ones, so only its count changes.
                if (ours)
                    delete child;
            }
        }
        for (const auto& document : m_documents)
            frame->F_detachPanels(*document);
    }
}

CBaseDocument* CBaseDocTemplate::F_adopt(std::unique_ptr<CBaseDocument> document)
{
    CBaseDocument* adopted = document.get();
    m_documents.push_back(std::move(document));
    connect(adopted, &CBaseDocument::documentClosed, this, [this, adopted] { P_onDocumentClosed(adopted); });
    connect(adopted, &CBaseDocument::sheetFrameRequested, this,
            [this, adopted](bool plan) { P_openSheetFrame(*adopted, plan); });
    return adopted;
}

void CBaseDocTemplate::P_onDocumentClosed(CBaseDocument* document)
{
    const auto found = std::find_if(m_documents.begin(), m_documents.end(),
                                    [document](const auto& owned) { return owned.get() == document; });
    if (found == m_documents.end())
        return;
    // The frames close on the same signal; the document goes once they have.
    m_closedDocuments.push_back(std::move(*found));
    // The element is empty by now. Erasing it while it still owned the document would delete the
    // object whose signal is being handled.
    m_documents.erase(found);
    P_deleteWhenUnused(document);
}

void CBaseDocTemplate::P_deleteWhenUnused(CBaseDocument* document)
{
    // The lookup adds a zero entry for a document that never had a frame; the erase below removes
    // it again.
    if (m_frameCounts[document] > 0)
        return;
    m_frameCounts.erase(document);
    const auto found = std::find_if(m_closedDocuments.begin(), m_closedDocuments.end(),
                                    [document](const auto& owned) { return owned.get() == document; });
    // An open document whose last frame went is not in this list and stays open.
    if (found == m_closedDocuments.end())
        return;
    // The call may come from inside the document's own signal, so the deletion waits for the event
    // loop. Without the release the erase would delete it at once.
    found->release()->deleteLater();
    m_closedDocuments.erase(found);
}

CBaseDocument* CBaseDocTemplate::F_openNewDocument()
{
    if (!m_documentFactory)
        return nullptr;
    std::unique_ptr<CBaseDocument> created = m_documentFactory();
    if (!created || !created->OnNewDocument())
        return nullptr;
    CBaseDocument* document = F_adopt(std::move(created));
    if (CBaseProjectMainFrame* frame = CBaseProjectMainFrame::F_find())
        frame->F_attachPanels(*document);
    F_createFrameWithView(*document, false);
    return document;
}

CBaseDocument* CBaseDocTemplate::F_openDocumentFile(const std::string& path)
{
    if (!m_documentFactory)
        return nullptr;
    std::unique_ptr<CBaseDocument> created = m_documentFactory();
    if (!created || !created->OnOpenDocument(path))
        return nullptr;
    CBaseDocument* document = F_adopt(std::move(created));
    if (CBaseProjectMainFrame* frame = CBaseProjectMainFrame::F_find())
        frame->F_attachPanels(*document);
    F_createFrameWithView(*document, false);
    if (const Business_Project::CProject* project = document->F_getProject())
    {
        // Starts at 1, as the frame above took the first time-plot sheet: three time-plot and two
        // plan sheets give 1 + 2 + 2 = 5 frames.
        for (std::size_t i = 1; i < project->F_getGraphicSheets().size(); ++i)
            F_createFrameWithView(*document, false);
        for (std::size_t i = 0; i < project->F_getPlanSheets().size(); ++i)
            F_createFrameWithView(*document, true);
    }
    return document;
}

CBaseSheetChildFrame* CBaseDocTemplate::F_createFrameWithView(CBaseDocument& document, bool plan)
{
    CBaseProjectMainFrame* mainFrame = CBaseProjectMainFrame::F_find();
    QMdiArea* area = mainFrame != nullptr ? mainFrame->F_getMdiArea() : nullptr;
    const T_viewFactory& factory = plan ? m_planView : m_timePlotView;
    // Checked before the factory runs, so that no view is made without a place to put it.
    if (area == nullptr || !factory)
        return nullptr;
    QWidget* view = factory(document);
    if (view == nullptr)
        return nullptr;
    auto* frame = new CBaseSheetChildFrame(&document, view);
    ++m_frameCounts[&document];
    CBaseDocument* owner = &document;
    // Captures the document's address and not the frame: when destroyed is emitted, the frame's
    // own part is already gone.
    connect(frame, &QObject::destroyed, this,
            [this, owner]
            {
                --m_frameCounts[owner];
                P_deleteWhenUnused(owner);
            });
    area->addSubWindow(frame);
    frame->show();
    // The view has bound its sheet by now: the title follows it.
    frame->P_refreshTitle();
    return frame;
}

void CBaseDocTemplate::P_openSheetFrame(CBaseDocument& document, bool plan)
{
    CBaseProjectMainFrame* mainFrame = CBaseProjectMainFrame::F_find();
    QMdiSubWindow* active = mainFrame != nullptr ? mainFrame->F_getActiveChildFrame() : nullptr;
    const bool maximised = active != nullptr && active->isMaximized();
    if (maximised)
        active->showNormal();
    CBaseSheetChildFrame* frame = F_createFrameWithView(document, plan);
    if (frame != nullptr && maximised)
        frame->showMaximized();
}
} // namespace Application_Base

#pragma once

#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace Application_Base
{
class CBaseDocument;
class CBaseSheetChildFrame;

// Makes the project documents of the program and their sheet frames in the main frame's area:
// the program supplies the document class and the two view classes (the time plot and the plan
// view), each as a factory. The template owns the documents it opened until they close.
class CBaseDocTemplate : public QObject
{
    Q_OBJECT

  public:
    using T_documentFactory = std::function<std::unique_ptr<CBaseDocument>()>;
    // A new view of the document (it binds its sheet when it is first updated); none on failure.
    using T_viewFactory = std::function<QWidget*(CBaseDocument& document)>;

    CBaseDocTemplate(T_documentFactory document, T_viewFactory timePlotView, T_viewFactory planView,
                     QObject* parent = nullptr);
    ~CBaseDocTemplate() override;

    // A new document with one time-plot frame; none when the document refuses.
    CBaseDocument* F_openNewDocument();
    // Opens the project file: the panes get the document's views, the first time-plot sheet shows
    // in the first frame, every further time-plot sheet and every plan sheet in a frame of its own.
    // None when the document cannot read the file.
    CBaseDocument* F_openDocumentFile(const std::string& path);
    // One more frame on the document with a time-plot (plan false) or a plan view; none without the
    // main frame's area or when the view cannot be made.
    CBaseSheetChildFrame* F_createFrameWithView(CBaseDocument& document, bool plan);

    const std::vector<std::unique_ptr<CBaseDocument>>& F_getDocuments() const { return m_documents; }

  private:
    CBaseDocument* F_adopt(std::unique_ptr<CBaseDocument> document);
    // A frame for a new sheet: a maximised active frame is restored first, the new one maximised.
    void P_openSheetFrame(CBaseDocument& document, bool plan);
    void P_onDocumentClosed(CBaseDocument* document);
    // A closed document is deleted only once none of its frames (and their views) is left.
    void P_deleteWhenUnused(CBaseDocument* document);

    T_documentFactory m_documentFactory;
    T_viewFactory m_timePlotView;
    T_viewFactory m_planView;
    std::vector<std::unique_ptr<CBaseDocument>> m_documents;
    std::map<const CBaseDocument*, int> m_frameCounts;
    std::vector<std::unique_ptr<CBaseDocument>> m_closedDocuments;
};
} // namespace Application_Base

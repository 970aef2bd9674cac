/*
 * Turns edited text into the value of two-choice and fixed-list grid rows, and fills a line edit
 * from dropped files. Each row kind holds its own string list and points m_list at it, so the
 * combo base selects among the row's own texts. F_textToValue matches a text to an index, and an
 * accepted one ends in P_setCurSel. For drops, the event handlers take URLs, P_dropUrls keeps the
 * local files and F_joinDroppedPaths makes one text of them.
 */
#include "gui/framework/grid/property_grid_items.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <filesystem>

namespace Tools_Controls_MFCPropertyGrid
{
CMFCPropertyGridPropertyBool::CMFCPropertyGridPropertyBool(bool value, const char* texts)
    : CHGItmCombo(std::string(), std::string()), m_value(value)
{
    std::string trueText = "True";
    std::string falseText = "False";
    if (texts != nullptr)
    {
        // For Yes, a tab and No, tab is 3 and the parts are Yes and No. A second tab would end the
        // false text. Without any tab the whole text is the true text and the false text is empty.
        const std::string both(texts);
        const std::size_t tab = both.find('\t');
        trueText = both.substr(0, tab);
        falseText = tab == std::string::npos ? std::string()
                                             : both.substr(tab + 1, both.find('\t', tab + 1) - tab - 1);
        m_customTexts = true;
    }
    m_texts.F_getStrings() = {trueText, falseText};
    // Set before P_setValue, because a selection made without a list shows an empty value.
    m_list = &m_texts;
    P_setValue(value);
}

void CMFCPropertyGridPropertyBool::P_setValue(bool value)
{
    m_value = value;
    P_setCurSel(value ? 0 : 1);
}

bool CMFCPropertyGridPropertyBool::F_textToValue(const std::string& text)
{
    // A text of blanks only has no such position and trims to an empty text.
    const std::size_t end = text.find_last_not_of(' ');
    const std::string trimmed = end == std::string::npos ? std::string() : text.substr(0, end + 1);
    if (m_customTexts)
    {
        P_setValue(trimmed == m_texts.F_getStrings()[0]);
        return true;
    }
    if (trimmed == "True" || trimmed == "False")
    {
        P_setValue(trimmed == "True");
        return true;
    }
    return false;
}

CMFCPropertyGridPropertyChoice::CMFCPropertyGridPropertyChoice() : CHGItmCombo(std::string(), std::string())
{
    m_list = &m_options;
    m_freeText = false;
}

bool CMFCPropertyGridPropertyChoice::F_setCurSel(int index)
{
    // Checked here because P_setCurSel would turn an index past the end into the last choice
    // instead of refusing it.
    if (index != -1 && (index < 0 || index >= static_cast<int>(m_options.F_getStrings().size())))
        return false;
    P_setCurSel(index);
    return true;
}

bool CMFCPropertyGridPropertyChoice::F_textToValue(const std::string& text)
{
    if (text.empty())
        return F_setCurSel(-1);
    const auto& options = m_options.F_getStrings();
    // The first of equal options wins.
    for (std::size_t index = 0; index < options.size(); ++index)
    {
        if (options[index] == text)
            return F_setCurSel(static_cast<int>(index));
    }
    return false;
}
} // namespace Tools_Controls_MFCPropertyGrid

namespace Tools_Controls_EditFileName
{
std::string F_joinDroppedPaths(const std::vector<std::string>& paths)
{
    std::string joined;
    for (const std::string& path : paths)
    {
        // Works on the text alone, without touching the disk: /a/./b/../c becomes /a/c, and
        // symbolic links are not resolved.
        std::string canonical = std::filesystem::path(path).lexically_normal().string();
        if (paths.size() > 1 && canonical.find(' ') != std::string::npos)
            canonical = "\"" + canonical + "\"";
        if (!joined.empty())
            joined += ' ';
        joined += canonical;
    }
    return joined;
}

CEditFileName::CEditFileName(QWidget* parent) : QLineEdit(parent)
{
    setAcceptDrops(true);
}

void CEditFileName::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        QLineEdit::dragEnterEvent(event);
}

void CEditFileName::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        QLineEdit::dragMoveEvent(event);
}

void CEditFileName::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasUrls())
    {
        QLineEdit::dropEvent(event);
        return;
    }
    P_dropUrls(event->mimeData()->urls());
    event->acceptProposedAction();
}

void CEditFileName::P_dropUrls(const QList<QUrl>& urls)
{
    std::vector<std::string> paths;
    for (const QUrl& url : urls)
    {
        if (url.isLocalFile())
            paths.push_back(url.toLocalFile().toStdString());
    }
    // A drop without local files, such as a web link, leaves the text as it was.
    if (paths.empty())
        return;
    activateWindow();
    setText(QString::fromStdString(F_joinDroppedPaths(paths)));
}
} // namespace Tools_Controls_EditFileName

#pragma once

#include "gui/framework/grid/hierarchical_grid.h"

#include <QLineEdit>
#include <QList>
#include <QUrl>
#include <string>
#include <vector>

namespace Tools_Controls_MFCPropertyGrid
{
// A yes/no row whose two values may be shown with the caller's texts.
class CMFCPropertyGridPropertyBool : public Tools_Controls_HierarchicalGrid::CHGItmCombo
{
  public:
    // texts: the true text and the false text separated by a tab, or none for "True"/"False".
    CMFCPropertyGridPropertyBool(bool value, const char* texts);
    bool F_getValue() const { return m_value; }
    void P_setValue(bool value);
    // With custom texts: true exactly when the text, less its trailing blanks, is the true text.
    bool F_textToValue(const std::string& text) override;
    bool F_hasCustomTexts() const { return m_customTexts; }

  private:
    Tools_Controls_HierarchicalGrid::CHGStringList m_texts;
    bool m_customTexts = false;
    bool m_value;
};

// A row that offers a fixed list of texts and remembers the index of the chosen one.
class CMFCPropertyGridPropertyChoice : public Tools_Controls_HierarchicalGrid::CHGItmCombo
{
  public:
    CMFCPropertyGridPropertyChoice();
    void AddOption(const std::string& option) { m_options.F_getStrings().push_back(option); }
    // Every option goes, and the choice with them.
    void RemoveAllOptions()
    {
        m_options.F_getStrings().clear();
        P_setCurSel(-1);
    }
    int F_getOptionCount() const { return static_cast<int>(m_options.F_getStrings().size()); }
    // -1 empties the value; an index outside the options answers false and changes nothing.
    bool F_setCurSel(int index);
    // Empty text: nothing chosen; an exact option: chosen; any other text is refused.
    bool F_textToValue(const std::string& text) override;

  private:
    Tools_Controls_HierarchicalGrid::CHGStringList m_options;
};
} // namespace Tools_Controls_MFCPropertyGrid

namespace Tools_Controls_EditFileName
{
// Joins dropped paths as the edit shows them: each made canonical, quoted when it holds a blank
// and more than one was dropped, separated by one blank.
std::string F_joinDroppedPaths(const std::vector<std::string>& paths);

// An edit box that takes files dropped from the desktop and shows their paths.
class CEditFileName : public QLineEdit
{
    Q_OBJECT

  public:
    explicit CEditFileName(QWidget* parent = nullptr);
    // What a drop of these files does: the local files' paths replace the text.
    void P_dropUrls(const QList<QUrl>& urls);

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
} // namespace Tools_Controls_EditFileName

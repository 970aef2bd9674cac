#pragma once

#include "business/project/spatial_reference.h"
#include "gui/framework/dialogs/dialog_data_exchange.h"

#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTreeWidget;

namespace Application_Base
{

// The recently used references ("recent" of the section "spatialReferenceDialog"), with the
// operations of a settings list.
class IRecentSpatialReferenceList
{
  public:
    struct S_item
    {
        std::string name;
        // "epsg", "wkt", "proj4" or "esri".
        std::string syntax;
        std::string definition;
        bool operator==(const S_item&) const = default;
    };
    virtual ~IRecentSpatialReferenceList() = default;
    virtual std::size_t F_getCount() const = 0;
    virtual S_item F_getItem(std::size_t index) const = 0;
    virtual void P_setItem(std::size_t index, const S_item& item) = 0;
    // Appends an empty item.
    virtual void P_add() = 0;
    virtual void P_removeLast() = 0;
};

class CRecentSpatialReferenceList : public IRecentSpatialReferenceList
{
  public:
    std::size_t F_getCount() const override { return m_items.size(); }
    S_item F_getItem(std::size_t index) const override { return m_items.at(index); }
    void P_setItem(std::size_t index, const S_item& item) override { m_items.at(index) = item; }
    void P_add() override { m_items.emplace_back(); }
    void P_removeLast() override
    {
        if (!m_items.empty())
            m_items.pop_back();
    }
    std::vector<S_item> m_items;
};

// Lets the user define, change or remove the project's spatial reference, and keeps the list of
// the most recently used ones (at most 15, the latest first, no two of the same syntax and
// definition).
class CBaseSpatialReferenceDlg : public QDialog
{
  public:
    static constexpr std::size_t c_maximumRecent = 15;

    CBaseSpatialReferenceDlg(const Business_Positioning::CSpatialReference* current,
                             IRecentSpatialReferenceList& recent, QWidget* parent = nullptr);

    // "epsg" 0, "wkt" 1, "proj4" 2, "esri" 3 without regard to case; any other text 1 (WKT).
    static std::int32_t F_syntaxFromKeyword(const std::string& keyword);
    // "wkt" for 1, "proj4" for 2, "esri" for 3, "epsg" for any other code.
    static std::string F_keywordFromSyntax(std::int32_t syntax);
    // "EPSG" for 0, "PROJ.4" for 2, "ESRI" for 3, "WKT" for any other code.
    static std::string F_syntaxLabel(std::int32_t syntax);

    bool m_define = false;
    std::string m_name;
    std::int32_t m_syntax = 2;
    std::string m_definition;
    Tools_UserInterface::CDataExchange::T_messageSink m_messageSink;

    int DoModal();
    void OnInitDialog();
    bool UpdateData(bool save);
    void OnOK();
    // A row of the recent list was chosen.
    void P_onRecentSelected(int row);

    QCheckBox* F_getDefineCheck() const { return m_defineCheck; }
    QLineEdit* F_getNameEdit() const { return m_nameEdit; }
    QComboBox* F_getSyntaxList() const { return m_syntaxList; }
    QPlainTextEdit* F_getDefinitionEdit() const { return m_definitionEdit; }
    QTreeWidget* F_getRecentList() const { return m_recentList; }

  private:
    void P_enableFields();
    void P_updateRecent();

    IRecentSpatialReferenceList& m_recent;
    std::vector<Business_Positioning::CSpatialReference> m_rows;
    QCheckBox* m_defineCheck;
    QLineEdit* m_nameEdit;
    QComboBox* m_syntaxList;
    QPlainTextEdit* m_definitionEdit;
    QTreeWidget* m_recentList;
};

} // namespace Application_Base

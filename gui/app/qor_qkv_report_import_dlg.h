#pragma once

#include <QDialog>

#include <cstdint>
#include <map>
#include <vector>

class QComboBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace Business_Gnss
{
class CBaseStation;
}
namespace Business_Processing_Gnss
{
class CQkvReport;
class CDazovProcessingParameters;
} // namespace Business_Processing_Gnss

namespace Application_CormalIns
{
// Shows the base stations of a download tool's report beside those the project has, marks what is
// new (the add colour) and what differs (the difference colour), and lets the user import or reject
// each station of the report.
class CQorQkvReportImportDlg : public QDialog
{
    Q_OBJECT

  public:
    CQorQkvReportImportDlg(const Business_Processing_Gnss::CQkvReport& report,
                           const Business_Processing_Gnss::CDazovProcessingParameters& parameters,
                           QWidget* parent = nullptr);
    ~CQorQkvReportImportDlg() override;

    // After OK: the report's stations to import, in the report's order.
    const std::vector<const Business_Gnss::CBaseStation*>& F_getAcceptedStations() const
    {
        return m_accepted;
    }
    QTreeWidget& F_getReportGrid() const { return *m_report; }
    QTreeWidget& F_getProjectGrid() const { return *m_project; }
    // The action choice of a report station: 0 import, 1 reject.
    QComboBox* F_getActionChoice(const Business_Gnss::CBaseStation* station) const;

    // ARGB colours; the alpha byte is not used.
    uint32_t m_addColor = 0xFF008000;
    uint32_t m_diffColor = 0xFF800000;

  protected:
    void accept() override;

  private:
    void P_fill();
    QTreeWidgetItem* F_addStation(QTreeWidget& grid, const Business_Gnss::CBaseStation& station,
                                  const std::string& dataFile, const Business_Gnss::CBaseStation* known,
                                  const std::string& knownDataFile);

    const Business_Processing_Gnss::CQkvReport& m_reportData;
    const Business_Processing_Gnss::CDazovProcessingParameters& m_parameters;
    QTreeWidget* m_report;
    QTreeWidget* m_project;
    std::map<const Business_Gnss::CBaseStation*, QComboBox*> m_actions;
    std::vector<const Business_Gnss::CBaseStation*> m_accepted;
};
} // namespace Application_CormalIns

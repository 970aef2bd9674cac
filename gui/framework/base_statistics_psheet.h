#pragma once

#include "gui/framework/plot2d_value_formater.h"

#include <QDialog>

#include <string>

class QLabel;
class QLineEdit;
class QTabWidget;

namespace Business_Project
{
class CProject;
class CStatistics;
} // namespace Business_Project
namespace Business_UserInterface_Text
{
class CNumericValueAdaptor;
}
namespace Tools_Controls_Plot2D
{
class CPlot2DControl;
}
namespace Tools_Plot2D
{
class CPlot2DSerieHistogram;
}

namespace Application_Base
{
class CBaseDocument;

// The texts of a statistic's data file, channel and field: the project's label (else the path), the
// data model's display names where it knows the measure, and the grouping suffix " (%s = %d)".
struct SStatisticsTexts
{
    std::string dataFile;
    std::string channel;
    std::string field;
};
SStatisticsTexts F_getStatisticsTexts(const Business_Project::CStatistics& statistics,
                                      const Business_Project::CProject* project);

// The horizontal labels of the distribution: the adaptor's text with the step's decimals, or
// "%.*f" without an adaptor.
class CBaseStatisticsPPDistributionHorizontalValueFormater : public Tools_Plot2D::CPlot2DValueFormater
{
  public:
    CBaseStatisticsPPDistributionHorizontalValueFormater(
        const Business_UserInterface_Text::CNumericValueAdaptor* adaptor, int decimals)
        : m_adaptor(adaptor), m_decimals(decimals)
    {
    }
    std::string F_format(double value) const override;

  private:
    const Business_UserInterface_Text::CNumericValueAdaptor* m_adaptor;
    int m_decimals;
};

// "General": the numbers of the whole data set and of the restricted one ("NA" when it cannot be
// computed); only shown, never saved.
class CBaseStatisticsPPGeneral : public QWidget
{
  public:
    enum E_field
    {
        E_label,
        E_dataFile,
        E_channel,
        E_fieldName,
        E_from,
        E_to,
        E_count,
        E_minimum,
        E_maximum,
        E_median,
        E_mean,
        E_sd,
        E_restrictedCount,
        E_restrictedMinimum,
        E_restrictedMaximum,
        E_restrictedMedian,
        E_restrictedMean,
        E_restrictedSd,
        E_fieldCount
    };
    CBaseStatisticsPPGeneral(const Business_Project::CStatistics& statistics, CBaseDocument& document,
                             QWidget* parent = nullptr);
    void P_load();
    QLineEdit* F_getField(E_field field) const { return m_fields[field]; }

  private:
    const Business_Project::CStatistics& m_statistics;
    CBaseDocument& m_document;
    QLineEdit* m_fields[E_fieldCount];
};

// "Distribution": the histogram of the values on the plot, or the "No data" text.
class CBaseStatisticsPPDistribution : public QWidget
{
  public:
    CBaseStatisticsPPDistribution(const Business_Project::CStatistics& statistics, CBaseDocument& document,
                                  QWidget* parent = nullptr);
    ~CBaseStatisticsPPDistribution() override;
    // Removes the former histogram and draws the current one.
    void P_compute();
    bool F_isNoDataShown() const;
    Tools_Controls_Plot2D::CPlot2DControl& F_getPlotControl() const { return *m_control; }
    Tools_Plot2D::CPlot2DSerieHistogram* F_getHistogram() const { return m_histogram; }

  private:
    const Business_Project::CStatistics& m_statistics;
    CBaseDocument& m_document;
    QLabel* m_noData;
    Tools_Controls_Plot2D::CPlot2DControl* m_control;
    Tools_Plot2D::CPlot2DSerieHistogram* m_histogram = nullptr;
};

// "Statistics - <label>": a modeless window of the statistics view; closing it only hides it.
class CBaseStatisticsPSheet : public QDialog
{
  public:
    CBaseStatisticsPSheet(const Business_Project::CStatistics& statistics, CBaseDocument& document,
                          QWidget* parent = nullptr);
    // The statistic changed: the title, the numbers and the histogram follow.
    void P_updateTitle();
    CBaseStatisticsPPGeneral& F_getGeneralPage() const { return *m_general; }
    CBaseStatisticsPPDistribution& F_getDistributionPage() const { return *m_distribution; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    const Business_Project::CStatistics& m_statistics;
    QTabWidget* m_pages;
    CBaseStatisticsPPGeneral* m_general;
    CBaseStatisticsPPDistribution* m_distribution;
};
} // namespace Application_Base

/*
 * Shows one statistic in a window with two pages, a list of read-only figures and a histogram.
 * Both pages refer to the same statistic and document, which must outlive the window. Each page
 * fills itself when it is built and again when P_updateTitle calls P_load and P_compute. The
 * document gives a multiplier and a text adaptor for the statistic's nature, and both pages use
 * them to turn stored values into displayed ones.
 */
#include "gui/framework/base_statistics_psheet.h"

#include "business/data_model/adaptor_library.h"
#include "business/data_model/data_layer.h"
#include "business/data_model/data_measure_def.h"
#include "business/data_model/data_model.h"
#include "business/project/project.h"
#include "business/time/processing_time_adaptor.h"
#include "business/views/statistics.h"
#include "foundation/numeric_value_adaptor.h"
#include "gui/framework/base_application.h"
#include "gui/framework/base_document.h"
#include "gui/framework/dialogs/base_statistics_distribution.h"
#include "gui/framework/dialogs/dialog_data_exchange.h"
#include "gui/framework/plot2d.h"
#include "gui/framework/plot2d_axis.h"
#include "gui/framework/plot2d_control.h"
#include "gui/framework/plot2d_drawing.h"
#include "gui/framework/plot2d_scale.h"
#include "gui/framework/plot2d_serie.h"
#include "qdf/qdf_field_def.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include <charconv>
#include <cstdio>

namespace Application_Base
{
namespace
{
constexpr uint32_t c_lightGrey = 0xFFD3D3D3;
constexpr double c_restrictedFraction = 0.5;

// The fallback is static, so the returned reference stays valid after the call. It serves when
// there is no application object or the application has no library.
const Business_Project::CAdaptorLibrary& F_library()
{
    static const Business_Project::CAdaptorLibrary fallback;
    const CBaseApplication* application = CBaseApplication::F_getInstance();
    return application != nullptr && application->F_getAdaptorLibrary() != nullptr
               ? *application->F_getAdaptorLibrary()
               : fallback;
}

// std::to_chars writes a point whatever the locale is, which P_load relies on when it puts in the
// user's separator. For example, 12.5 with 2 decimals gives 12.50. Fixed notation spells out the
// whole integer part, so a value such as 1e100 does not fit into the 64 characters and gives an
// empty text.
std::string F_fixed(double value, int decimals)
{
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return result.ec == std::errc() ? std::string(text, result.ptr) : std::string();
}

// The histogram's bins as the plot reads them.
class CDistributionPlotSource : public Tools_Plot2D::CPlot2DDataSource
{
  public:
    // The source takes the bins over by value, so it does not depend on the locals of P_compute
    // that built them.
    explicit CDistributionPlotSource(CBaseStatisticsPPDistributionDataSource bins) : m_bins(std::move(bins))
    {
    }
    // The histogram has one value per bin, hence no envelope, and the low and high points below
    // answer false.
    bool F_hasEnvelope() const override { return false; }
    double F_getSpacing() const override { return m_bins.F_getSpacing(); }
    uint32_t F_getCount() const override { return static_cast<uint32_t>(m_bins.F_getCount()); }
    bool F_getPoint(uint32_t index, double& x, double& y) const override
    {
        return m_bins.F_getPoint(index, x, y);
    }
    bool F_getLow(uint32_t, double&, double&) const override { return false; }
    bool F_getHigh(uint32_t, double&, double&) const override { return false; }

  private:
    CBaseStatisticsPPDistributionDataSource m_bins;
};
} // namespace

SStatisticsTexts F_getStatisticsTexts(const Business_Project::CStatistics& statistics,
                                      const Business_Project::CProject* project)
{
    SStatisticsTexts texts;
    const Business_Processing::CQdfDataFile* dataFile = statistics.F_getDataFile();
    if (project != nullptr)
        texts.dataFile = project->F_getDataFileLabel(dataFile);
    // The path stands in both when there is no project and when the project has an empty label for
    // the file. Without a data file the text stays empty.
    if (texts.dataFile.empty() && dataFile != nullptr)
        texts.dataFile = dataFile->F_getPath();
    // The names stored in the statistic come first and stay in place when the model does not know
    // the measure.
    texts.channel = statistics.F_getChannel();
    texts.field = statistics.F_getField();
    const Business_DataModel::CDataModel* model = project != nullptr ? &project->F_getDataModel() : nullptr;
    if (model != nullptr)
    {
        if (const auto* measure =
                model->F_findMeasure(dataFile, statistics.F_getChannel(), statistics.F_getField()))
        {
            // The layer is looked up once the measure is known, so channel and field change to
            // display names together; a measure without a layer keeps the stored channel name.
            if (const auto* layer = model->F_findLayer(dataFile, statistics.F_getChannel()))
                texts.channel = layer->F_getDisplayName();
            texts.field = measure->F_getDisplayLabel();
        }
    }
    // The grouping field is looked up apart from the measured one, so its label is used even when
    // the measure itself is unknown. For example, a field Depth grouped by Beam with the value 3
    // reads "Depth (Beam = 3)".
    if (!statistics.F_getGroupingField().empty())
    {
        std::string grouping = statistics.F_getGroupingField();
        if (model != nullptr)
        {
            if (const auto* measure = model->F_findMeasure(dataFile, statistics.F_getChannel(), grouping))
                grouping = measure->F_getDisplayLabel();
        }
        texts.field += " (" + grouping + " = " + std::to_string(statistics.F_getGroupingValue()) + ")";
    }
    return texts;
}

// The adaptor may decline a value by answering false; the label then falls back to plain fixed
// notation with the same number of decimals.
std::string CBaseStatisticsPPDistributionHorizontalValueFormater::F_format(double value) const
{
    std::string text;
    if (m_adaptor != nullptr && m_adaptor->F_formatWithPrecision(value, text, m_decimals))
        return text;
    return F_fixed(value, m_decimals);
}

CBaseStatisticsPPGeneral::CBaseStatisticsPPGeneral(const Business_Project::CStatistics& statistics,
                                                   CBaseDocument& document, QWidget* parent)
    : QWidget(parent), m_statistics(statistics), m_document(document)
{
    setWindowTitle("General");
    auto* form = new QFormLayout(this);
    // The captions follow the order of E_field, because the loop uses one index for the caption
    // and for m_fields. A new enumerator needs its caption at the same place; with one too few,
    // the last entry would be a null pointer.
    const char* captions[E_fieldCount] = {
        "Label:", "Data file:", "Channel:", "Field:",  "From:", "To:",
        "Count:", "Minimum:",   "Maximum:", "Median:", "Mean:", "Standard deviation:",
        "Count:", "Minimum:",   "Maximum:", "Median:", "Mean:", "Standard deviation:"};
    for (int i = 0; i < E_fieldCount; ++i)
    {
        // The two headings are rows of their own, put in just before the first field of each
        // block, so they take no index in m_fields.
        if (i == E_count)
            form->addRow(new QLabel("Entire data set", this));
        if (i == E_restrictedCount)
            form->addRow(new QLabel("Restricted data set", this));
        m_fields[i] = new QLineEdit(this);
        m_fields[i]->setReadOnly(true);
        form->addRow(captions[i], m_fields[i]);
    }
    // P_load writes into the line edits, so it has to follow the loop that creates them.
    P_load();
}

void CBaseStatisticsPPGeneral::P_load()
{
    // Qt keeps override cursors on a stack: this call needs its restoreOverrideCursor at the end,
    // and a return put in between would leave the wait cursor on.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const SStatisticsTexts texts = F_getStatisticsTexts(m_statistics, m_document.F_getProject());
    m_fields[E_label]->setText(QString::fromStdString(m_statistics.F_getLabel()));
    m_fields[E_dataFile]->setText(QString::fromStdString(texts.dataFile));
    m_fields[E_channel]->setText(QString::fromStdString(texts.channel));
    m_fields[E_fieldName]->setText(QString::fromStdString(texts.field));
    const Business_Project::CAdaptorLibrary& library = F_library();
    Tools_UserInterface::CDataExchange exchange(this, false);
    // The exchange works on local copies of the two times; the statistic is held by const
    // reference and stays as it is.
    Business_Processing::CProcessingTime from = m_statistics.F_getFrom();
    Business_Processing::CProcessingTime to = m_statistics.F_getTo();
    Tools_UserInterface::DDX_ProcessingTime(library.F_getProcessingTimeAdaptor(), from, exchange,
                                            *m_fields[E_from], false, false);
    Tools_UserInterface::DDX_ProcessingTime(library.F_getProcessingTimeAdaptor(), to, exchange,
                                            *m_fields[E_to], false, false);
    // The values not given are left out of every figure; the count says how many there were.
    QString countText = QString::number(m_statistics.F_getCount());
    // With 120 values and 5 not given the field reads "120 (5 not given)"; without missing values
    // it is the bare number.
    if (m_statistics.F_getNotGivenCount() > 0)
        countText += QStringLiteral(" (%1 not given)").arg(m_statistics.F_getNotGivenCount());
    m_fields[E_count]->setText(countText);
    // The count first when the text is wider than its field.
    m_fields[E_count]->setCursorPosition(0);

    // Starts at 1, so the values are shown as stored unless the document puts another multiplier
    // here.
    double multiplier = 1.0;
    const Business_UserInterface_Text::CNumericValueAdaptor* adaptor = m_document.F_getValueAdaptor(
        Storage_Qdf::CQdfFieldDef::F_getNatureName(m_statistics.F_getNature()), multiplier);
    const std::string separator = library.F_getDecimalSeparator();
    // Scales the stored value first and formats it afterwards, so the adaptor sees displayed
    // units. Without an adaptor, or when it declines, the text has six decimals: 1.25 with the
    // multiplier 1 and a comma as separator gives "1,250000". The separator is applied to this
    // fallback text alone, as the adaptor's text is returned before.
    const auto value = [&](double raw)
    {
        std::string text;
        if (adaptor != nullptr && adaptor->F_format(raw * multiplier, text))
            return text;
        text = F_fixed(raw * multiplier, 6);
        // The numbers are written in the "C" form; the user's separator replaces its point.
        if (!separator.empty() && separator != ".")
        {
            // Fixed notation has one point at most and no thousands marks, so replacing the first
            // one found is enough.
            if (const std::size_t point = text.find('.'); point != std::string::npos)
                text.replace(point, 1, separator);
        }
        return text;
    };
    m_fields[E_minimum]->setText(QString::fromStdString(value(m_statistics.F_getMin())));
    m_fields[E_maximum]->setText(QString::fromStdString(value(m_statistics.F_getMax())));
    m_fields[E_median]->setText(QString::fromStdString(value(m_statistics.F_getMedian())));
    m_fields[E_mean]->setText(QString::fromStdString(value(m_statistics.F_getMean())));
    m_fields[E_sd]->setText(QString::fromStdString(value(m_statistics.F_getSd())));

    double lower = 0.0;
    double upper = 0.0;
    double mean = 0.0;
    double sd = 0.0;
    double median = 0.0;
    uint32_t count = 0;
    // The result decides whether the six output variables mean anything. On false the rows below
    // show "NA" instead of the zeros set above.
    const bool restricted =
        m_statistics.F_computeRobustStatistics(c_restrictedFraction, lower, upper, mean, sd, median, count);
    // Pairs each figure with its field by name, so the order of this list need not follow E_field.
    const std::pair<E_field, double> rows[] = {{E_restrictedMinimum, lower},
                                               {E_restrictedMaximum, upper},
                                               {E_restrictedMedian, median},
                                               {E_restrictedMean, mean},
                                               {E_restrictedSd, sd}};
    m_fields[E_restrictedCount]->setText(restricted ? QString::number(count) : QStringLiteral("NA"));
    for (const auto& [field, number] : rows)
        m_fields[field]->setText(restricted ? QString::fromStdString(value(number)) : QStringLiteral("NA"));
    QGuiApplication::restoreOverrideCursor();
}

CBaseStatisticsPPDistribution::CBaseStatisticsPPDistribution(const Business_Project::CStatistics& statistics,
                                                             CBaseDocument& document, QWidget* parent)
    : QWidget(parent), m_statistics(statistics), m_document(document),
      m_noData(new QLabel("No data, please use the 'Refresh' command from the 'Statistics' panel.", this)),
      m_control(new Tools_Controls_Plot2D::CPlot2DControl(this))
{
    setWindowTitle("Distribution");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_noData);
    layout->addWidget(m_control, 1);
    // P_compute runs at the end of this constructor, before a layout has sized the control. It
    // takes at least this minimum size, so the plotting area is no smaller than 200 - 80 = 120 by
    // 150 - 40 = 110 pixels.
    m_control->setMinimumSize(200, 150);
    Tools_Plot2D::CPlot2D& plot = m_control->F_getPlot();
    plot.m_pen = std::make_unique<Tools_Plot2D::CPlot2DPen>(c_lightGrey);
    plot.m_brush = std::make_unique<Tools_Plot2D::CPlot2DSolidBrush>(0xFFFFFFFF);
    plot.F_getPlottingArea().m_pen = std::make_unique<Tools_Plot2D::CPlot2DPen>(c_lightGrey);
    plot.F_getHorizontalAxis().P_setPen(std::make_unique<Tools_Plot2D::CPlot2DPen>(c_lightGrey));
    plot.F_getVerticalAxis().P_setPen(std::make_unique<Tools_Plot2D::CPlot2DPen>(c_lightGrey));
    // The vertical axis shows counts, hence labels without decimals.
    plot.F_getVerticalAxis().P_setFormater(std::make_unique<Tools_Plot2D::CPlot2DSimpleFormater>(0));
    plot.m_legendShown = false;
    P_compute();
}

CBaseStatisticsPPDistribution::~CBaseStatisticsPPDistribution()
{
    // The control is a child widget, and Qt deletes children in the base class destructor, which
    // runs after this body. The plot is therefore still there to give the series back to.
    if (m_histogram != nullptr)
        m_control->F_getPlot().P_removeSerie(m_histogram);
}

bool CBaseStatisticsPPDistribution::F_isNoDataShown() const
{
    // Asks for the explicit hidden state. isVisible would also be false while the page lies behind
    // the other tab or the window is closed, although the text is the one chosen.
    return !m_noData->isHidden();
}

// Can be called any number of times. The former histogram goes first, so each early return below
// leaves a plot without bars rather than with outdated ones.
void CBaseStatisticsPPDistribution::P_compute()
{
    Tools_Plot2D::CPlot2D& plot = m_control->F_getPlot();
    const bool noData = m_statistics.F_getStoredValueCount() == 0;
    // The text and the plot share the layout, and one of them is shown at a time.
    m_noData->setVisible(noData);
    m_control->setVisible(!noData);
    if (m_histogram != nullptr)
    {
        plot.P_removeSerie(m_histogram);
        // Cleared at once, since an early return below would otherwise leave a pointer to a
        // removed series for the next call or the destructor to remove again.
        m_histogram = nullptr;
    }
    // The plotting area: 60 pixels from the left, 20 from the top, 80 narrower and 40 shorter.
    const QSize size = m_control->size().expandedTo(m_control->minimumSize());
    plot.F_getPlottingArea().m_rectangle = QRectF(60, 20, size.width() - 80, size.height() - 40);
    double multiplier = 1.0;
    const Business_UserInterface_Text::CNumericValueAdaptor* adaptor = m_document.F_getValueAdaptor(
        Storage_Qdf::CQdfFieldDef::F_getNatureName(m_statistics.F_getNature()), multiplier);
    S_distributionScales scales;
    // The minimum and maximum go in as stored, together with the multiplier; the scales come back
    // in displayed units. The width is that of the plotting area set above, not of the whole
    // control.
    if (noData || !F_computeDistributionScales(m_statistics.F_getMin(), m_statistics.F_getMax(), multiplier,
                                               size.width() - 80, scales))
    {
        m_control->update();
        return;
    }
    // As many intervals as the labels leave room for; the labels take the step's decimals.
    const QFontMetrics metrics(QApplication::font());
    int decimals = 0;
    // The step is found by measuring label texts in the application's font, so a longer number
    // format or a larger font leads to fewer labels on the same width.
    const double step = F_computeHorizontalStep(
        scales.lo, scales.hi, adaptor, size.width() - 80,
        [&metrics](const std::string& text)
        { return metrics.horizontalAdvance(QString::fromStdString(text)); },
        decimals);
    auto horizontal = std::make_unique<Tools_Plot2D::CPlot2DLinearScale>(scales.horizontalMinimum,
                                                                         scales.horizontalMaximum, step);
    plot.F_getHorizontalAxis().P_setScale(std::move(horizontal));
    // The step sets the decimals of the labels, so neighbouring labels do not round to the same
    // text.
    plot.F_getHorizontalAxis().P_setFormater(
        std::make_unique<CBaseStatisticsPPDistributionHorizontalValueFormater>(adaptor,
                                                                               F_stepDecimals(step)));

    Business_Project::CStatistics::THistogram bins;
    // The bin width is in displayed units while the statistic counts in stored ones, hence the
    // division. With a multiplier of 2, a displayed width of 10 means bins of 5 stored units.
    if (!m_statistics.F_computeHistogram(scales.binWidth / multiplier, bins) || bins.empty())
    {
        m_control->update();
        return;
    }
    // The multiplier given here brings the bins back to displayed units, to match the horizontal
    // scale set above.
    CBaseStatisticsPPDistributionDataSource source(bins, multiplier);
    double countMaximum = 0.0;
    double countStep = 0.0;
    // Reads the bins from the source, so it must come before the source is moved into the plot's
    // data source below.
    P_computeCountScale(source.F_getBins(), countMaximum, countStep);
    // The scale starts at zero, so the height of a bar is in proportion to its count.
    plot.F_getVerticalAxis().P_setScale(
        std::make_unique<Tools_Plot2D::CPlot2DLinearScale>(0.0, countMaximum, countStep));
    m_histogram = plot.F_addHistogram();
    // The bins are moved out of the local source here; it must not be read after this line.
    m_histogram->P_setDataSource(new CDistributionPlotSource(std::move(source)), true);
    // The bars take nine tenths of a bin, which leaves a gap between neighbours: a bin 10 wide
    // gets a bar 9 wide.
    m_histogram->P_setBarWidth(scales.binWidth * 0.9);
    m_histogram->P_setBarBrush(new Tools_Plot2D::CPlot2DLinearGradientBrush(
        0xFF4682B4, 0xFF87CEEB, Tools_Plot2D::CPlot2DLinearGradientBrush::E_vertical));
    m_control->update();
}

// Members are initialised in the order of their declaration. m_pages is declared before the two
// pages because it is their parent, and that order has to stay.
CBaseStatisticsPSheet::CBaseStatisticsPSheet(const Business_Project::CStatistics& statistics,
                                             CBaseDocument& document, QWidget* parent)
    : QDialog(parent), m_statistics(statistics), m_pages(new QTabWidget(this)),
      m_general(new CBaseStatisticsPPGeneral(statistics, document, m_pages)),
      m_distribution(new CBaseStatisticsPPDistribution(statistics, document, m_pages))
{
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    m_pages->addTab(m_general, "General");
    m_pages->addTab(m_distribution, "Distribution");
    setWindowTitle(QString::fromStdString("Statistics - " + m_statistics.F_getLabel()));
}

void CBaseStatisticsPSheet::P_updateTitle()
{
    // The caption contains the statistic's label, so a renamed statistic needs it built again
    // along with the pages.
    setWindowTitle(QString::fromStdString("Statistics - " + m_statistics.F_getLabel()));
    m_general->P_load();
    m_distribution->P_compute();
}

void CBaseStatisticsPSheet::closeEvent(QCloseEvent* event)
{
    // The statistics view keeps the sheet: closing only hides it.
    event->ignore();
    // Qt leaves a window on the screen when its close event is ignored, so it has to be hidden
    // explicitly. The pages keep their contents, and the window can be shown again without being
    // rebuilt.
    hide();
}
} // namespace Application_Base

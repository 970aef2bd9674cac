/*
 * Draws the curves of a measure graphic and manages their vertical range, legend, tooltips and
 * echo marks. The constructor creates one plot series per curve; P_attachDataset later gives the
 * matching series a data source, and the first source with points fits the vertical range unless a
 * range is already set. The series, dataset and echo maps are keyed by curve pointer and the keys
 * are dereferenced, so a curve must go through P_removeCurve before it is destroyed. Zooming,
 * panning and fitting change the range through F_setValueRange, which refuses unusable values and
 * recomputes the axis step.
 */
#include "gui/views/1d_graphic_measure_portlet.h"

#include "business/data_model/data_layer.h"
#include "business/data_model/data_measure_def.h"
#include "business/data_model/data_model.h"
#include "business/project/qdf_data_file.h"
#include "business/views/1d_curve.h"
#include "business/views/1d_graphic_measure.h"
#include "business/views/1d_graphic_sheet.h"
#include "gui/views/1d_graphic_data_source.h"
#include "gui/views/1d_graphic_dataset.h"
#include "gui/views/1d_graphic_vertical_scale.h"
#include "gui/views/tooltip_ctrl.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cfloat>
#include <cmath>
#include <filesystem>

namespace Presentation_Graphics
{

namespace
{
// The red and blue bytes change places, and the top byte of the input is ignored. For example
// 0x000080FF has red FF, green 80 and blue 00, and becomes 0xFFFF8000.
uint32_t F_opaque(uint32_t colorRef)
{
    // 0x00BBGGRR to an opaque ARGB colour.
    const uint32_t red = colorRef & 0xFFu;
    const uint32_t green = (colorRef >> 8) & 0xFFu;
    const uint32_t blue = (colorRef >> 16) & 0xFFu;
    return 0xFF000000u | (red << 16) | (green << 8) | blue;
}

// Unlisted styles become solid lines. Style 0 means no line, but P_applyStyle handles it before
// calling, so it does not reach the default here.
Qt::PenStyle F_penStyle(int32_t lineStyle)
{
    switch (lineStyle)
    {
    case 2:
        return Qt::DashLine;
    case 3:
        return Qt::DotLine;
    case 4:
        return Qt::DashDotLine;
    case 5:
        return Qt::DashDotDotLine;
    default:
        return Qt::SolidLine;
    }
}

// Decides whether a dataset feeds a curve. Files are compared by pointer, so the same path held by
// two file objects does not match.
bool F_matches(const Business_Graphics::C1DCurve& curve, const C1DGraphicDataset& dataset)
{
    if (curve.F_getDataFile() != dataset.F_getDataFile() ||
        curve.F_getChannel() != dataset.F_getChannelName())
        return false;
    // An ungrouped curve draws the whole channel: a dataset of one grouping value is not its data.
    if (curve.F_getGroupingField().empty())
        return dataset.F_getGroupingField().empty();
    // A grouped curve needs both field and value to agree: a curve for value 3 of a field rejects
    // the dataset for value 4 of that same field.
    return dataset.F_getGroupingField() == curve.F_getGroupingField() &&
           dataset.F_getGroupingValue() == curve.F_getGroupingValue();
}
} // namespace

// The graphic must not be null, because the initializer list already asks it for its owner. A null
// adaptor is allowed.
C1DGraphicMeasurePortlet::C1DGraphicMeasurePortlet(
    const Business_Project::CProcessingTimeAdaptor* timeAdaptor, Presentation::IPortletContainer* container,
    Business_Graphics::C1DGraphicMeasure* graphic, const Business_DataModel::CDataModel* dataModel,
    const Business_UserInterface_Text::CNumericValueAdaptor* adaptor, const Presentation::S_rect& rectangle,
    double factor, const Application_Base_View_1D::S_view1DSettings& settings)
    : C1DGraphicPortlet(rectangle, container, graphic->F_getOwner(), timeAdaptor, settings),
      m_graphic(graphic), m_dataModel(dataModel), m_factor(factor)
{
    // The decimals are set before the fallback is chosen, because the formater below reads them
    // from whichever adaptor is in use.
    m_ownAdaptor.P_setDecimals(3);
    // An adaptor passed in is kept as a plain pointer, here and in the formater, so it must
    // outlive the portlet.
    m_adaptor = adaptor ? adaptor : &m_ownAdaptor;
    auto formater = std::make_unique<C1DGraphicNumericAdaptorFormater>(m_adaptor, m_adaptor->F_getDecimals());
    // The scale needs the formater's address, so it is built before the formater is moved to the
    // axis; after the move the local pointer is null. The move leaves the object at the same
    // address.
    auto scale = std::make_unique<C1DGraphicVerticalScale>(0.0, 100.0, 10.0, formater.get());
    m_plot.F_getVerticalAxis().P_setFormater(std::move(formater));
    m_plot.F_getVerticalAxis().P_setScale(std::move(scale));
    // A fixed range that is accepted keeps the first dataset from fitting the axis. If the
    // graphic's limits are refused, such as 5 to 5, the axis stays at 0 to 100 and the first data
    // will fit it.
    if (!graphic->F_isAutomaticScale() &&
        F_setValueRange(graphic->F_getVerticalMinimum(), graphic->F_getVerticalMaximum()))
        m_verticalRangeSet = true;
    for (Business_Graphics::C1DCurve* curve : graphic->F_getCurves())
        P_addCurve(curve);
    // Comes last so that the layout, the steps and the tooltip areas are computed with the axis
    // and every series in place.
    P_setRect(m_rectangle);
}

// The series leave the plot before the datasets are released, since their data sources refer to
// those datasets.
C1DGraphicMeasurePortlet::~C1DGraphicMeasurePortlet()
{
    for (auto& [curve, serie] : m_series)
        m_plot.P_removeSerie(serie);
    m_series.clear();
    // One release per curve entry balances the P_addUser made for each curve, even when several
    // curves share a dataset. Entries may be null after F_releaseDataset.
    for (auto& [curve, dataset] : m_datasets)
        if (dataset)
            dataset->P_releaseUser(this);
    m_datasets.clear();
}

// Null if the axis holds a scale of another type; callers have to check.
C1DGraphicVerticalScale* C1DGraphicMeasurePortlet::F_getVerticalScale() const
{
    return dynamic_cast<C1DGraphicVerticalScale*>(m_plot.F_getVerticalAxis().F_getScale());
}

const Business_Graphics::C1DGraphic* C1DGraphicMeasurePortlet::F_getGraphic() const
{
    return m_graphic;
}

// The base class goes first because the steps and the legend areas depend on the plot's new size.
void C1DGraphicMeasurePortlet::P_setRect(const Presentation::S_rect& rectangle)
{
    C1DGraphicPortlet::P_setRect(rectangle);
    P_updateVerticalStep();
    P_updateTimeStep();
    P_updateTooltipRects();
}

// The highlight is dropped because the moved legend may no longer have that entry under the mouse.
void C1DGraphicMeasurePortlet::P_applyLegendPlacement()
{
    C1DGraphicPortlet::P_applyLegendPlacement();
    m_plot.m_highlighted = nullptr;
    P_updateTooltipRects();
}

// Gives each curve one tooltip tool, identified by its series pointer, and keeps the tool over the
// curve's legend entry. Does nothing without a container or a tooltip control.
void C1DGraphicMeasurePortlet::P_updateTooltipRects()
{
    Presentation::CToolTipCtrl* tip = F_getContainer() ? F_getContainer()->F_getToolTip() : nullptr;
    if (!tip)
        return;
    int32_t scrollX = 0, scrollY = 0;
    F_getContainer()->P_getScrollPosition(scrollX, scrollY);
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    P_getMargins(left, top, right, bottom);
    const QRectF legendArea = m_plot.F_getLegend().m_rectangle;
    for (const auto& [curve, serie] : m_series)
    {
        // Stays empty when the legend is hidden or the entry lies outside its visible area. The
        // tool is then still registered but covers nothing.
        QRect rectangle;
        QRectF entry;
        if (m_plot.m_legendShown && m_plot.F_getLegend().F_getSerieRect(serie, entry))
        {
            // Only the visible part of the entry counts. It is then moved from plot to container
            // coordinates: an entry at x 10 in a portlet at 200 with a left margin of 5 and a
            // scroll of 50 lands at 165.
            const QRectF shown = entry.intersected(legendArea);
            if (!shown.isEmpty())
                rectangle = shown.toAlignedRect().translated(m_rectangle.left + left - scrollX,
                                                             m_rectangle.top + top - scrollY);
        }
        // An existing tool is only moved; its text is refreshed by P_updateCurve.
        if (tip->F_hasTool(serie))
            tip->P_setToolRect(serie, rectangle);
        else
            tip->P_addTool(serie, F_getTooltipText(curve), rectangle);
    }
}

// Replaces the series' pen and marker by the curve's current ones, so it serves new and changed
// curves alike. Pen style 0 passes null, which leaves the curve without a line.
void C1DGraphicMeasurePortlet::P_applyStyle(Business_Graphics::C1DCurve* curve,
                                            Tools_Plot2D::CPlot2DSerieCurve* serie) const
{
    const Business_Graphics::CGraphicPen& pen = curve->F_getPen();
    serie->P_setPen(pen.F_getStyle() != 0
                        ? new Tools_Plot2D::CPlot2DPen(F_opaque(pen.F_getColour()),
                                                       F_penStyle(pen.F_getStyle()), pen.F_getWidth())
                        : nullptr);
    const Business_Graphics::CGraphicMarker& marker = curve->F_getMarker();
    // Marker styles 1 to 5 map to the kinds 0 to 4, so style 3 becomes kind 2. Other values remove
    // the marker, which keeps the cast within that range.
    if (marker.F_getStyle() > 0 && marker.F_getStyle() <= 5)
    {
        auto plotMarker = new Tools_Plot2D::CPlot2DMarker(
            static_cast<Tools_Plot2D::CPlot2DMarker::E_kind>(marker.F_getStyle() - 1), marker.F_getSize());
        plotMarker->P_setPen(std::make_unique<Tools_Plot2D::CPlot2DPen>(F_opaque(marker.F_getLineColour()),
                                                                        Qt::SolidLine, 2.0f));
        plotMarker->P_setBrush(
            std::make_unique<Tools_Plot2D::CPlot2DSolidBrush>(F_opaque(marker.F_getFillColour())));
        serie->P_setMarker(plotMarker);
    }
    else
        serie->P_setMarker(nullptr);
}

// A curve added twice is ignored; otherwise a second series would replace the first in the map and
// leave the first one in the plot. The new series has no data until P_attachDataset finds a
// dataset for it.
void C1DGraphicMeasurePortlet::P_addCurve(Business_Graphics::C1DCurve* curve)
{
    if (!curve || m_series.count(curve))
        return;
    Tools_Plot2D::CPlot2DSerieCurve* serie = m_plot.F_addCurve(F_getLegendName(curve));
    m_series[curve] = serie;
    P_applyStyle(curve, serie);
    P_updateTooltipRects();
}

// Brings the series, its style and its tooltip in line with an edited curve; a curve that was not
// added is ignored. The dataset held is not chosen anew here.
void C1DGraphicMeasurePortlet::P_updateCurve(Business_Graphics::C1DCurve* curve)
{
    const auto found = m_series.find(curve);
    if (found == m_series.end())
        return;
    // The serie's name is fixed at its creation: a renamed curve gets a new serie with its source.
    Tools_Plot2D::CPlot2DSerieCurve* serie = found->second;
    if (serie->F_getName() != F_getLegendName(curve))
    {
        // The source is detached with false so that it survives the removal of the old series, and
        // is then handed to the new one. The curve keeps its data without a new attachment.
        Tools_Plot2D::CPlot2DDataSource* source = serie->F_getDataSource();
        serie->P_setDataSource(nullptr, false);
        // Selection is held as a series pointer, so it is noted before the old series goes and set
        // again on its successor.
        const bool selected = m_plot.m_selected == serie;
        m_plot.P_removeSerie(serie);
        // The tool is identified by the old series pointer and has to go with it.
        // P_updateTooltipRects adds one for the new series.
        if (Presentation::CToolTipCtrl* tip = F_getContainer() ? F_getContainer()->F_getToolTip() : nullptr)
            tip->P_delTool(serie);
        serie = m_plot.F_addCurve(F_getLegendName(curve));
        serie->P_setDataSource(source, true);
        found->second = serie;
        if (selected)
            m_plot.m_selected = serie;
    }
    P_applyStyle(curve, serie);
    if (Presentation::CToolTipCtrl* tip = F_getContainer() ? F_getContainer()->F_getToolTip() : nullptr)
        tip->P_updateTipText(serie, F_getTooltipText(curve));
    P_updateTooltipRects();
}

// Undoes P_addCurve and P_attachDataset for one curve. The echo goes too, because drawing and
// updating echoes dereference the curve.
void C1DGraphicMeasurePortlet::P_removeCurve(Business_Graphics::C1DCurve* curve)
{
    m_echoes.erase(curve);
    const auto found = m_series.find(curve);
    if (found != m_series.end())
    {
        // The source is discarded before the dataset is released further down, as it refers to
        // that dataset.
        found->second->P_setDataSource(nullptr, true);
        if (Presentation::CToolTipCtrl* tip = F_getContainer() ? F_getContainer()->F_getToolTip() : nullptr)
            tip->P_delTool(found->second);
        m_plot.P_removeSerie(found->second);
        m_series.erase(found);
    }
    // Looked up apart from the series, since P_attachDataset can record a dataset for a curve that
    // has no series.
    const auto held = m_datasets.find(curve);
    if (held != m_datasets.end())
    {
        if (held->second)
            held->second->P_releaseUser(this);
        m_datasets.erase(held);
    }
}

// A label "Speed" with a file run1.qdf gives "Speed", a line break and "run1.qdf". Without a file
// the label stands alone. P_updateCurve compares this name with the series' own to detect a
// rename.
std::string C1DGraphicMeasurePortlet::F_getLegendName(const Business_Graphics::C1DCurve* curve)
{
    // The label names the channel and the field; the file, on a line of its own, tells the curves of
    // two files apart.
    const std::string file =
        curve->F_getDataFile()
            ? std::filesystem::path(curve->F_getDataFile()->F_getPath()).filename().string()
            : std::string();
    return file.empty() ? curve->F_getLabel() : curve->F_getLabel() + "\n" + file;
}

// Names from the data model replace the raw ones where a lookup succeeds; otherwise the raw
// channel, field and grouping names are shown.
std::string C1DGraphicMeasurePortlet::F_getTooltipText(const Business_Graphics::C1DCurve* curve) const
{
    const std::string file =
        curve->F_getDataFile()
            ? std::filesystem::path(curve->F_getDataFile()->F_getPath()).filename().string()
            : "";
    std::string channel = curve->F_getChannel();
    std::string field = curve->F_getField();
    std::string grouping = curve->F_getGroupingField();
    if (m_dataModel)
    {
        if (const Business_DataModel::CDataLayer* layer =
                m_dataModel->F_findLayer(curve->F_getDataFile(), channel))
            channel = layer->F_getDisplayName();
        // The lookup takes the curve's own channel name, because the local variable may already
        // hold the display name.
        if (const auto* measure =
                m_dataModel->F_findMeasure(curve->F_getDataFile(), curve->F_getChannel(), field))
            field = measure->F_getDisplayLabel();
        if (!grouping.empty())
            if (const auto* measure =
                    m_dataModel->F_findMeasure(curve->F_getDataFile(), curve->F_getChannel(), grouping))
                grouping = measure->F_getDisplayLabel();
    }
    // The first line is the legend's name whole, however narrow the legend shows it.
    std::string text =
        F_getLegendName(curve) + "\n\nFile: " + file + "\nChannel: " + channel + "\nField: " + field;
    if (!curve->F_getGroupingField().empty())
        text += "\n" + grouping + " = " + std::to_string(curve->F_getGroupingValue());
    return text;
}

// The curve works out its offset with the measure's definition, or with null when there is no data
// model.
Tools_DateTime::CDateTimeSpan
C1DGraphicMeasurePortlet::F_curveOffset(const Business_Graphics::C1DCurve* curve) const
{
    const Business_DataModel::CDataMeasureDef* measure =
        m_dataModel
            ? m_dataModel->F_findMeasure(curve->F_getDataFile(), curve->F_getChannel(), curve->F_getField())
            : nullptr;
    return curve->F_getTimeOffset(measure);
}

// Gives the dataset to every curve it matches and counts this portlet as a user once per curve.
// Without a sheet there is no period to build a source from, so nothing is attached.
void C1DGraphicMeasurePortlet::P_attachDataset(C1DGraphicDataset* dataset)
{
    if (!dataset || !m_sheet)
        return;
    bool fits = false;
    for (Business_Graphics::C1DCurve* curve : m_graphic->F_getCurves())
    {
        if (!F_matches(*curve, *dataset))
            continue;
        // A reference into the map: the first match creates a null entry, and the assignment below
        // stores the dataset in it.
        C1DGraphicDataset*& held = m_datasets[curve];
        // A curve that holds the dataset already keeps it: counting it again would never fall back.
        if (held == dataset)
            continue;
        // The old source is discarded before the old dataset is released, so no series keeps a
        // source on a dataset this curve has given up.
        const auto serieEntry = m_series.find(curve);
        if (serieEntry != m_series.end())
            serieEntry->second->P_setDataSource(nullptr, true);
        if (held)
            held->P_releaseUser(this);
        held = dataset;
        dataset->P_addUser(this);
        // The curve still counts as a user of the dataset, but there is no series to carry a
        // source.
        if (serieEntry == m_series.end())
            continue;
        // The source receives the current time offset and drag shift, so late data lines up with
        // what is already shown. Values are multiplied by both factors: a portlet factor of 10 and
        // a curve factor of 0.5 give 5.
        auto* source = new C1DGraphicDataSource(
            m_sheet->F_getPeriod().F_getStart(), m_sheet->F_getPeriod().F_getEnd(), dataset,
            F_curveOffset(curve), F_getDragShift(dataset->F_getDataFile(), dataset->F_getChannelName()),
            curve->F_getField(), m_factor * curve->F_getScaleFactor());
        serieEntry->second->P_setDataSource(source, true);
        // An empty source does not ask for a fit, which leaves the chance to the next dataset with
        // points.
        fits = fits || (!m_verticalRangeSet && source->F_getCount() > 0);
    }
    // Fitted once every curve of the dataset has its source, so that the range holds them all.
    if (fits)
    {
        // From now on further datasets leave the range alone, so a zoom or pan is not undone when
        // more data arrives.
        m_verticalRangeSet = true;
        P_autoRange();
    }
}

// Returns true if at least one curve held the dataset. All sources on it are removed before the
// first release, because they refer to it.
bool C1DGraphicMeasurePortlet::F_releaseDataset(C1DGraphicDataset* dataset)
{
    bool held = false;
    for (auto& [curve, serie] : m_series)
        if (auto* source = dynamic_cast<C1DGraphicDataSourceBase*>(serie->F_getDataSource()))
            if (source->F_getDataset() == dataset)
                serie->P_setDataSource(nullptr, true);
    // Entries are set to null rather than erased, so the loop's iterator stays valid. The portlet
    // is released once for each curve that held the dataset.
    for (auto& [curve, entry] : m_datasets)
        if (entry == dataset)
        {
            dataset->P_releaseUser(this);
            entry = nullptr;
            held = true;
        }
    return held;
}

// Releases every dataset of the channel, whatever its grouping value.
void C1DGraphicMeasurePortlet::P_releaseChannel(const Business_Processing::CQdfDataFile* dataFile,
                                                const std::string& channel)
{
    // Collected first, so the map is not changed while it is searched. A dataset shared by two
    // curves is listed twice; the second call finds no entry left and only compares pointers.
    std::vector<C1DGraphicDataset*> datasets;
    for (auto& [curve, dataset] : m_datasets)
        if (dataset && dataset->F_getDataFile() == dataFile && dataset->F_getChannelName() == channel)
            datasets.push_back(dataset);
    for (C1DGraphicDataset* dataset : datasets)
        F_releaseDataset(dataset);
}

// The base class updates the shift, then each source reads back the one for its own file and
// channel. Curves of other channels thus keep theirs.
Tools_DateTime::CDateTimeSpan
C1DGraphicMeasurePortlet::F_setDragShift(const Business_Processing::CQdfDataFile* dataFile,
                                         const std::string& channel, int32_t dx)
{
    const Tools_DateTime::CDateTimeSpan shift = C1DGraphicPortlet::F_setDragShift(dataFile, channel, dx);
    for (auto& [curve, serie] : m_series)
        if (auto* source = dynamic_cast<C1DGraphicDataSourceBase*>(serie->F_getDataSource()))
            if (source->F_getDataset())
                source->P_setDragShift(F_getDragShift(source->F_getDataset()->F_getDataFile(),
                                                      source->F_getDataset()->F_getChannelName()));
    return shift;
}

// Only curves of the given file are touched. An invalid offset is skipped, and the source keeps
// the one it had.
void C1DGraphicMeasurePortlet::P_onTimeOffsetChanged(const Business_Processing::CQdfDataFile* dataFile)
{
    for (auto& [curve, serie] : m_series)
        if (auto* source = dynamic_cast<C1DGraphicDataSourceBase*>(serie->F_getDataSource()))
            if (source->F_getDataset() && source->F_getDataset()->F_getDataFile() == dataFile)
            {
                const Tools_DateTime::CDateTimeSpan offset = F_curveOffset(curve);
                if (offset.F_isValid())
                    source->P_setTimeOffset(offset);
            }
}

double C1DGraphicMeasurePortlet::F_getValueMinimum() const
{
    return m_plot.F_getVerticalAxis().F_getScale()->F_getMinimum();
}

double C1DGraphicMeasurePortlet::F_getValueMaximum() const
{
    return m_plot.F_getVerticalAxis().F_getScale()->F_getMaximum();
}

// Returns whether the range was taken. Two finite ends can still be refused: from -1e308 to 1e308
// the difference overflows to infinity.
bool C1DGraphicMeasurePortlet::F_setValueRange(double minimum, double maximum)
{
    // An empty, reversed or infinite range would stall the step search and map every value to one
    // pixel; such a request leaves the range as it was.
    if (!std::isfinite(minimum) || !std::isfinite(maximum) || !(maximum > minimum) ||
        !std::isfinite(maximum - minimum))
        return false;
    m_plot.F_getVerticalAxis().F_getScale()->P_setRange(minimum, maximum);
    P_updateVerticalStep();
    return true;
}

// The step depends on the label height, the plotting height and the range, so it is recomputed
// after a change of rectangle or range.
void C1DGraphicMeasurePortlet::P_updateVerticalStep()
{
    C1DGraphicVerticalScale* scale = F_getVerticalScale();
    if (!scale)
        return;
    const QFontMetricsF metrics(m_plot.F_getVerticalAxis().F_getFont());
    scale->P_computeStep(metrics.height(), m_plot.F_getPlottingArea().m_rectangle.height());
}

// Fits the axis to the finite values of all curves that have a source. With no such value the
// range stays as it was.
void C1DGraphicMeasurePortlet::P_autoRange()
{
    bool found = false;
    double low = 0.0;
    double high = 0.0;
    // The first finite value sets both ends, so the initial zeros never enter the range; data from
    // 40 to 60 gives 40 to 60 and not 0 to 60.
    const auto count = [&](double value)
    {
        // Only finite values count: one infinite sample would make the range unusable.
        if (!std::isfinite(value))
            return;
        if (!found)
        {
            low = high = value;
            found = true;
            return;
        }
        if (value < low)
            low = value;
        if (value > high && value < DBL_MAX)
            high = value;
    };
    for (const auto& [curve, serie] : m_series)
    {
        const auto* source = dynamic_cast<const C1DGraphicDataSource*>(serie->F_getDataSource());
        if (!source)
            continue;
        // Where points carry a minimum and a maximum, these count as well, so that peaks beyond
        // the point's own value stay in view.
        const bool extremes = source->F_hasExtremum();
        for (uint32_t index = 0; index < source->F_getCount(); ++index)
        {
            double x = 0, y = 0;
            if (source->F_getPoint(index, x, y))
                count(y);
            if (extremes)
            {
                if (source->F_getMinimumPoint(index, x, y))
                    count(y);
                if (source->F_getMaximumPoint(index, x, y))
                    count(y);
            }
        }
    }
    if (!found)
        return;
    // Equal ends would be refused by F_setValueRange, so a flat curve is widened by a tenth of its
    // value: 50 gives 45 to 55. Zero has no tenth to use and gives -10 to 10.
    if (low == high)
    {
        const double d = low == 0.0 ? 10.0 : std::fabs(low) / 10.0;
        low -= d;
        high += d;
    }
    F_setValueRange(low, high);
}

// Scales the range about its centre: 0 to 100 with a factor of 0.5 becomes 25 to 75, and a factor
// above 1 zooms out. A factor of zero or less gives an empty or reversed range, which is refused.
void C1DGraphicMeasurePortlet::P_zoomVertical(double factor)
{
    const double minimum = F_getValueMinimum();
    const double maximum = F_getValueMaximum();
    const double centre = (minimum + maximum) / 2.0;
    const double half = (maximum - minimum) * factor / 2.0;
    F_setValueRange(centre - half, centre + half);
}

// The base class pans first, even when the vertical part is skipped for lack of height.
void C1DGraphicMeasurePortlet::P_pan(int32_t dx, int32_t dy)
{
    C1DGraphicPortlet::P_pan(dx, dy);
    const double height = m_plot.F_getPlottingArea().m_rectangle.height();
    if (!(height > 0.0))
        return;
    // Turns pixels into values: with a range of 0 to 100 on 200 pixels, a dy of 20 shifts it by
    // 10, to 10 to 110.
    const double shift = (F_getValueMaximum() - F_getValueMinimum()) * dy / height;
    F_setValueRange(F_getValueMinimum() + shift, F_getValueMaximum() + shift);
}

// Adds the portlet's top, the margin, the plot's offset and the plotting area's bottom, which
// gives the y coordinate that F_valueAt measures from.
double C1DGraphicMeasurePortlet::F_plotBottom() const
{
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    P_getMargins(left, top, right, bottom);
    return m_rectangle.top + top + m_plot.m_rectangle.y() + m_plot.F_getPlottingArea().m_rectangle.bottom();
}

// Pixel rows grow downwards and values upwards, so the scale gets the distance above the bottom:
// with the bottom at 300, a y of 250 is 50 pixels up.
double C1DGraphicMeasurePortlet::F_valueAt(int32_t y) const
{
    const double height = m_plot.F_getPlottingArea().m_rectangle.height();
    return m_plot.F_getVerticalAxis().F_getScale()->F_toValue(F_plotBottom() - y, static_cast<float>(height));
}

// Takes the vertical extent only. Sorting the two values lets the rectangle be drawn in either
// direction; one without height gives equal values and changes nothing.
void C1DGraphicMeasurePortlet::P_zoomToRect(const Presentation::S_rect& rectangle)
{
    const double atBottom = F_valueAt(rectangle.bottom);
    const double atTop = F_valueAt(rectangle.top);
    F_setValueRange(std::min(atBottom, atTop), std::max(atBottom, atTop));
}

// The value under the point keeps its relative place. With 0 to 100, the point at 25 and a factor
// of 0.5, the range becomes 12.5 to 62.5, and 25 is still a quarter of the way up.
void C1DGraphicMeasurePortlet::P_zoomAtPoint(const QPoint& point, double factor)
{
    const double e = F_valueAt(point.y());
    F_setValueRange(e - (e - F_getValueMinimum()) * factor, e + (F_getValueMaximum() - e) * factor);
}

// Returns to the graphic's fixed limits; a graphic with automatic scale keeps its current range.
void C1DGraphicMeasurePortlet::P_restoreVerticalRange()
{
    if (!m_graphic->F_isAutomaticScale())
        F_setValueRange(m_graphic->F_getVerticalMinimum(), m_graphic->F_getVerticalMaximum());
}

// Stores the time and value to mark for one file, channel and field. Both loops stop at the first
// match, so curves that differ only in their grouping value share a single mark.
void C1DGraphicMeasurePortlet::P_setEchoPoint(const std::string& field,
                                              const Business_Processing::CQdfDataFile* dataFile,
                                              const std::string& channel,
                                              const Tools_DateTime::CDateTimeSpan& time, double value)
{
    // A value not given at the cursor has no place on the curve: the mark of the value before goes.
    if (!std::isfinite(value))
    {
        // The predicate is true for the curves whose marks stay, so it negates the match. A
        // repaint is requested only if a mark was dropped.
        if (F_dropEchoPoints(
                [&](const Business_Graphics::C1DCurve* curve)
                {
                    return curve->F_getDataFile() != dataFile || curve->F_getChannel() != channel ||
                           curve->F_getField() != field;
                }))
            P_requestRepaint();
        return;
    }
    for (auto& [curve, echo] : m_echoes)
        if (curve->F_getDataFile() == dataFile && curve->F_getChannel() == channel &&
            curve->F_getField() == field)
        {
            echo = {time, value};
            P_requestRepaint();
            return;
        }
    // Reached when no mark exists yet for this combination: the first matching curve with a series
    // receives it.
    for (auto& [curve, serie] : m_series)
        if (curve->F_getDataFile() == dataFile && curve->F_getChannel() == channel &&
            curve->F_getField() == field)
        {
            m_echoes[curve] = {time, value};
            break;
        }
    P_requestRepaint();
}

// The base class draws first, so that the echo marks lie on top of the curves.
void C1DGraphicMeasurePortlet::P_drawContent(QPainter& painter)
{
    C1DGraphicPortlet::P_drawContent(painter);
    if (!m_cursorVisible || !m_echoVisible || m_echoes.empty() || !m_sheet)
        return;
    const Business_Processing::CProcessingPeriod& period = m_sheet->F_getPeriod();
    const double duration = period.F_getDuration();
    // The duration divides below, so an empty period ends the drawing here.
    if (!(duration > 0.0))
        return;
    // The plotting area is relative to the plot's rectangle and is shifted into the coordinates of
    // the painter. The clip keeps marks near the edge from spilling over the axes.
    const QRectF area = m_plot.F_getPlottingArea().m_rectangle.translated(m_plot.m_rectangle.topLeft());
    painter.save();
    painter.setClipRect(area);
    painter.setPen(m_echoPen);
    painter.setBrush(Qt::NoBrush);
    for (const auto& [curve, echo] : m_echoes)
    {
        // The echo's own time is the fallback, used when the data model has no layer for the
        // channel or the file cannot convert the time.
        Business_Processing::CProcessingTime t(echo.time);
        if (m_dataModel && m_dataModel->F_findLayer(curve->F_getDataFile(), curve->F_getChannel()) &&
            curve->F_getDataFile())
        {
            Business_Processing::CProcessingTime converted;
            if (curve->F_getDataFile()->F_toProcessingTime(t, &curve->F_getChannel(), converted))
                t = converted;
        }
        // The horizontal scale takes a percentage of the period: 50 seconds after the start of a
        // 200 second period gives 25.
        const double p =
            (t.F_getElapsedTime() - period.F_getStart().F_getElapsedTime()).F_getSeconds() * 100.0 / duration;
        const float x =
            m_plot.F_getHorizontalAxis().F_getScale()->F_toPixel(p, static_cast<float>(area.width()));
        if (x < 0.0f || x > area.width())
            continue;
        const float y = m_plot.F_getVerticalAxis().F_getScale()->F_toPixel(m_factor * echo.value,
                                                                           static_cast<float>(area.height()));
        const double radius = m_settings.echoSize;
        // The vertical scale counts pixels upwards from the bottom of the area, hence the
        // subtraction.
        painter.drawEllipse(QPointF(area.x() + x, area.bottom() - y), radius, radius);
    }
    painter.restore();
}

// Within the legend a repaint is requested only when the entry under the mouse changes, so moving
// along one entry does not redraw the plot. Outside the legend the highlight is cleared.
void C1DGraphicMeasurePortlet::P_hoverLegend(const QPointF& point)
{
    if (m_plot.m_legendShown && (m_plot.F_hitTest(point) & Tools_Plot2D::CPlot2D::E_hitLegend))
    {
        Tools_Plot2D::CPlot2DSerie* serie = m_plot.F_getLegend().F_getSerieAt(point);
        if (serie != m_plot.m_highlighted)
        {
            m_plot.m_highlighted = serie;
            P_requestRepaint();
        }
        return;
    }
    m_plot.m_highlighted = nullptr;
    P_requestRepaint();
}

// Without a highlight nothing changes on screen, so no repaint is requested.
void C1DGraphicMeasurePortlet::P_endHover()
{
    if (!m_plot.m_highlighted)
        return;
    m_plot.m_highlighted = nullptr;
    P_requestRepaint();
}

// A point outside the legend or between entries keeps the selection; P_clearLegendSelection is the
// way to remove it.
void C1DGraphicMeasurePortlet::P_selectLegendEntry(const QPointF& point)
{
    if (!m_plot.m_legendShown || !(m_plot.F_hitTest(point) & Tools_Plot2D::CPlot2D::E_hitLegend))
        return;
    Tools_Plot2D::CPlot2DSerie* serie = m_plot.F_getLegend().F_getSerieAt(point);
    if (serie && serie != m_plot.m_selected)
    {
        m_plot.m_selected = serie;
        P_requestRepaint();
    }
}

void C1DGraphicMeasurePortlet::P_clearLegendSelection()
{
    if (!m_plot.m_selected)
        return;
    m_plot.m_selected = nullptr;
    P_requestRepaint();
}

// The plot knows the selected series and not its curve, so the map is searched by value. Null when
// nothing is selected.
Business_Graphics::C1DCurve* C1DGraphicMeasurePortlet::F_getSelectedCurve() const
{
    for (const auto& [curve, serie] : m_series)
        if (serie == m_plot.m_selected)
            return curve;
    return nullptr;
}

} // namespace Presentation_Graphics

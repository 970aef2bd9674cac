#include "gui/views/1d_graphic_enum_portlet.h"

#include "business/data_model/data_enum_def.h"
#include "business/data_model/data_model.h"
#include "business/views/1d_graphic_enum.h"
#include "business/views/1d_graphic_sheet.h"
#include "gui/views/1d_graphic_data_source.h"
#include "gui/views/1d_graphic_dataset.h"

#include <QFontMetricsF>

#include <cmath>

namespace Presentation_Graphics
{

C1DGraphicEnumPortlet::C1DGraphicEnumPortlet(const Business_Project::CProcessingTimeAdaptor* timeAdaptor,
                                             Presentation::IPortletContainer* container,
                                             Business_Graphics::C1DGraphicEnum* graphic,
                                             const Business_DataModel::CDataModel* dataModel,
                                             const Presentation::S_rect& rectangle,
                                             const Application_Base_View_1D::S_view1DSettings& settings)
    : C1DGraphicPortlet(rectangle, container, graphic->F_getOwner(), timeAdaptor, settings),
      m_graphic(graphic), m_dataModel(dataModel)
{
    m_plot.F_getVerticalAxis().P_setScale(std::make_unique<Tools_Plot2D::CPlot2DChronogramScale>(0.0, 100.0));
    P_buildStateLabels();
    const Business_DataModel::CDataEnumDef* definition = F_findDefinition();
    m_serie = m_plot.F_addChronogram(definition ? definition->F_getDisplayLabel() : graphic->F_getField());
    P_applyChronogramStyle(settings);
    P_setRect(m_rectangle);
}

C1DGraphicEnumPortlet::~C1DGraphicEnumPortlet()
{
    if (m_serie)
        m_plot.P_removeSerie(m_serie);
    if (m_dataset)
        m_dataset->P_releaseUser(this);
}

const Business_DataModel::CDataEnumDef* C1DGraphicEnumPortlet::F_findDefinition() const
{
    return m_dataModel ? m_dataModel->F_findEnum(m_graphic->F_getDataFile(), m_graphic->F_getChannel(),
                                                 m_graphic->F_getField(), m_graphic->F_getEnumeration())
                       : nullptr;
}

const Business_Graphics::C1DGraphic* C1DGraphicEnumPortlet::F_getGraphic() const
{
    return m_graphic;
}

void C1DGraphicEnumPortlet::P_applyChronogramStyle(const Application_Base_View_1D::S_view1DSettings& settings)
{
    if (!m_serie)
        return;
    m_serie->P_setPen(
        new Tools_Plot2D::CPlot2DPen(settings.chronogramColor, Qt::SolidLine, settings.chronogramWidth));
    if (m_serie->F_getBandBrush())
        m_serie->F_getBandBrush()->P_setColor(settings.undefinedDataColor);
}

void C1DGraphicEnumPortlet::P_buildStateLabels()
{
    auto formater = std::make_unique<Tools_Plot2D::CPlot2DChronogramFormater>();
    const Business_DataModel::CDataEnumDef* definition = F_findDefinition();
    int literals = 0;
    if (definition)
        for (const auto& literal : definition->F_getLiterals())
            formater->F_getTexts()[literals++] = literal->F_getDisplayLabel();
    m_plot.F_getVerticalAxis().P_setFormater(std::move(formater));
    m_plot.F_getVerticalAxis().F_getScale()->P_setRange(0.0, literals < 2 ? 1.0 : literals - 1.0);
}

void C1DGraphicEnumPortlet::P_setRect(const Presentation::S_rect& rectangle)
{
    C1DGraphicPortlet::P_setRect(rectangle);
    P_updateTimeStep();
}

int32_t C1DGraphicEnumPortlet::F_preferredHeight(double rows, double verticalTextHeight,
                                                 double horizontalTextHeight)
{
    return static_cast<int32_t>(std::lround(rows * 1.2 * verticalTextHeight + 21 + 4 + horizontalTextHeight));
}

int32_t C1DGraphicEnumPortlet::F_getPreferredHeight() const
{
    const Tools_Plot2D::CPlot2DScale* scale = m_plot.F_getVerticalAxis().F_getScale();
    const double rows = scale->F_getMaximum() - scale->F_getMinimum() + 1.0;
    const QFontMetricsF vertical(m_plot.F_getVerticalAxis().F_getFont());
    const QFontMetricsF horizontal(m_plot.F_getHorizontalAxis().F_getFont());
    return F_preferredHeight(rows, vertical.boundingRect(QStringLiteral("Test")).height(),
                             horizontal.boundingRect(QStringLiteral("Test")).height());
}

void C1DGraphicEnumPortlet::P_attachDataset(C1DGraphicDataset* dataset)
{
    if (!dataset || !m_sheet || dataset->F_getDataFile() != m_graphic->F_getDataFile() ||
        dataset->F_getChannelName() != m_graphic->F_getChannel() || !dataset->F_getGroupingField().empty())
        return;
    const bool hadSource = m_serie->F_getDataSource() != nullptr;
    m_serie->P_setDataSource(nullptr, true);
    if (m_dataset != dataset)
    {
        if (m_dataset)
            m_dataset->P_releaseUser(this);
        m_dataset = dataset;
        dataset->P_addUser(this);
    }
    const Business_DataModel::CDataEnumDef* definition = F_findDefinition();
    if (!definition)
        return;
    m_serie->P_setDataSource(
        new C1DGraphicDataSourceEnum(m_sheet->F_getPeriod().F_getEnd(), m_sheet->F_getPeriod().F_getStart(),
                                     dataset, *definition, m_graphic->F_getTimeOffset(definition),
                                     F_getDragShift(dataset->F_getDataFile(), dataset->F_getChannelName())),
        true);
    if (!hadSource)
        P_buildStateLabels();
}

bool C1DGraphicEnumPortlet::F_releaseDataset(C1DGraphicDataset* dataset)
{
    if (!dataset || dataset != m_dataset)
        return false;
    m_serie->P_setDataSource(nullptr, true);
    m_dataset->P_releaseUser(this);
    m_dataset = nullptr;
    return true;
}

void C1DGraphicEnumPortlet::P_releaseChannel(const Business_Processing::CQdfDataFile* dataFile,
                                             const std::string& channel)
{
    if (!m_dataset || m_dataset->F_getDataFile() != dataFile || m_dataset->F_getChannelName() != channel)
        return;
    F_releaseDataset(m_dataset);
    P_buildStateLabels();
}

Tools_DateTime::CDateTimeSpan
C1DGraphicEnumPortlet::F_setDragShift(const Business_Processing::CQdfDataFile* dataFile,
                                      const std::string& channel, int32_t dx)
{
    const Tools_DateTime::CDateTimeSpan shift = C1DGraphicPortlet::F_setDragShift(dataFile, channel, dx);
    if (auto* source = dynamic_cast<C1DGraphicDataSourceBase*>(m_serie->F_getDataSource()))
        source->P_setDragShift(m_dataset
                                   ? F_getDragShift(m_dataset->F_getDataFile(), m_dataset->F_getChannelName())
                                   : Tools_DateTime::CDateTimeSpan());
    return shift;
}

void C1DGraphicEnumPortlet::P_onTimeOffsetChanged(const Business_Processing::CQdfDataFile* dataFile)
{
    if (dataFile != m_graphic->F_getDataFile())
        return;
    const Business_DataModel::CDataEnumDef* definition = F_findDefinition();
    auto* source = dynamic_cast<C1DGraphicDataSourceEnum*>(m_serie->F_getDataSource());
    if (definition && source)
        source->P_setTimeOffset(m_graphic->F_getTimeOffset(definition));
}

} // namespace Presentation_Graphics

/*
 * Declares the portlet that shows an enumerated graphic as a chronogram. Where the measure portlet
 * maps many curves to series and datasets, this one holds a single dataset and a single series, so
 * attaching, releasing and drag shifts concern that one pair. Style, state labels and preferred
 * height have entry points of their own beside the overrides of the base portlet.
 */
#pragma once

#include "gui/views/1d_graphic_portlet.h"

namespace Business_Graphics
{
// Forward declarations are enough here, since the header uses these types only through pointers.
class C1DGraphicEnum;
}
namespace Business_DataModel
{
class CDataModel;
class CDataEnumDef;
} // namespace Business_DataModel
namespace Tools_Plot2D
{
class CPlot2DSerieChronogram;
}

namespace Presentation_Graphics
{

// The portlet of an enumerated graphic: a chronogram with one row per literal.
class C1DGraphicEnumPortlet : public C1DGraphicPortlet
{
  public:
    C1DGraphicEnumPortlet(const Business_Project::CProcessingTimeAdaptor* timeAdaptor,
                          Presentation::IPortletContainer* container,
                          Business_Graphics::C1DGraphicEnum* graphic,
                          const Business_DataModel::CDataModel* dataModel,
                          const Presentation::S_rect& rectangle,
                          const Application_Base_View_1D::S_view1DSettings& settings);
    ~C1DGraphicEnumPortlet() override;

    void P_setRect(const Presentation::S_rect& rectangle) override;
    void P_attachDataset(C1DGraphicDataset* dataset) override;
    bool F_releaseDataset(C1DGraphicDataset* dataset) override;
    void P_releaseChannel(const Business_Processing::CQdfDataFile* dataFile,
                          const std::string& channel) override;
    // Every row visible: rows x 1.2 x the vertical font's height + 25 + the horizontal font's height.
    int32_t F_getPreferredHeight() const override;
    Tools_DateTime::CDateTimeSpan F_setDragShift(const Business_Processing::CQdfDataFile* dataFile,
                                                 const std::string& channel, int32_t dx) override;
    void P_onTimeOffsetChanged(const Business_Processing::CQdfDataFile* dataFile) override;
    const Business_Graphics::C1DGraphic* F_getGraphic() const override;
    bool F_isResizable() const override { return true; }

    void P_applyChronogramStyle(const Application_Base_View_1D::S_view1DSettings& settings);
    void P_buildStateLabels();
    // Static, so a height can be computed without a portlet. By the formula given for
    // F_getPreferredHeight, 5 rows with text heights of 10 and 12 need 5 x 1.2 x 10 + 25 + 12 =
    // 97.
    static int32_t F_preferredHeight(double rows, double verticalTextHeight, double horizontalTextHeight);

    C1DGraphicDataset* F_getDataset() const { return m_dataset; }
    Tools_Plot2D::CPlot2DSerieChronogram* F_getSerie() const { return m_serie; }
    Business_Graphics::C1DGraphicEnum* F_getEnumGraphic() const { return m_graphic; }

  private:
    const Business_DataModel::CDataEnumDef* F_findDefinition() const;

    Business_Graphics::C1DGraphicEnum* m_graphic;
    const Business_DataModel::CDataModel* m_dataModel;
    // Dataset and series both start null, so callers of F_getDataset and F_getSerie must expect
    // null.
    C1DGraphicDataset* m_dataset = nullptr;
    Tools_Plot2D::CPlot2DSerieChronogram* m_serie = nullptr;
};

} // namespace Presentation_Graphics

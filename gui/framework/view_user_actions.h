#pragma once

#include "gui/framework/base_user_actions.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Business_Graphics
{
class C1DCurve;
class C1DCurveGroup;
class C1DGraphic;
class CGraphicMarker;
class CGraphicPen;
} // namespace Business_Graphics
namespace Business_DataModel
{
class CDataEnumDef;
class CDataMeasureDef;
} // namespace Business_DataModel
namespace Business_InstantValues
{
class CIVItem;
}
namespace Business_Plan
{
class CPlanLayerQdfTrack;
}

// The edits made from the views: time plots, plan layers, instant values and statistics. A removal
// tells the views only once the object is known to be removable, so that no view drops an object
// that stays.
namespace Application_Base_UserActions
{
class CRemoveGraphic : public CBaseUserAction
{
  public:
    CRemoveGraphic(Application_Base::CBaseDocument* document, Business_Graphics::C1DGraphic* graphic);
    bool F_do() override;

  private:
    Business_Graphics::C1DGraphic* m_graphic;
};

// The last curve of a graphic takes the graphic with it.
class CRemoveCurve : public CBaseUserAction
{
  public:
    CRemoveCurve(Application_Base::CBaseDocument* document, Business_Graphics::C1DCurve* curve);
    bool F_do() override;

  private:
    Business_Graphics::C1DCurve* m_curve;
};

class CRemoveStatistics : public CBaseUserAction
{
  public:
    CRemoveStatistics(Application_Base::CBaseDocument* document, Business_Project::CStatistics* statistics);
    bool F_do() override;

  private:
    Business_Project::CStatistics* m_statistics;
};

// A height of 0 or less is refused.
class CChangeGraphicHeight : public CBaseUserAction
{
  public:
    CChangeGraphicHeight(Application_Base::CBaseDocument* document, Business_Graphics::C1DGraphic* graphic,
                         int32_t height);
    bool F_do() override;

  private:
    Business_Graphics::C1DGraphic* m_graphic;
    int32_t m_height;
};

// A field dropped on a measure graphic: a curve, or a curve group when its layer has a grouping
// field; a field the graphic draws already is refused without a message.
class CAdd1DCurve : public CBaseUserAction
{
  public:
    CAdd1DCurve(Application_Base::CBaseDocument* document, Business_Graphics::C1DGraphicMeasure* graphic,
                const Business_DataModel::CDataMeasureDef* measure);
    bool F_do() override;

  private:
    Business_Graphics::C1DGraphicMeasure* m_graphic;
    const Business_DataModel::CDataMeasureDef* m_measure;
};

// A measure graphic of a dropped field, inserted before the given graphic (at the end without one).
class CAdd1DGraphicMeasure : public CBaseUserAction
{
  public:
    CAdd1DGraphicMeasure(Application_Base::CBaseDocument* document, Business_Graphics::C1DGraphicSheet* sheet,
                         const Business_DataModel::CDataMeasureDef* measure,
                         const Business_Graphics::C1DGraphic* before);
    bool F_do() override;

  private:
    Business_Graphics::C1DGraphicSheet* m_sheet;
    const Business_DataModel::CDataMeasureDef* m_measure;
    const Business_Graphics::C1DGraphic* m_before;
};

// An enumerated graphic of a dropped field, inserted before the given graphic (at the end without
// one).
class CAdd1DGraphicEnum : public CBaseUserAction
{
  public:
    CAdd1DGraphicEnum(Application_Base::CBaseDocument* document, Business_Graphics::C1DGraphicSheet* sheet,
                      const Business_DataModel::CDataEnumDef* enumeration,
                      const Business_Graphics::C1DGraphic* before);
    bool F_do() override;

  private:
    Business_Graphics::C1DGraphicSheet* m_sheet;
    const Business_DataModel::CDataEnumDef* m_enumeration;
    const Business_Graphics::C1DGraphic* m_before;
};

// A curve's display attributes, all given.
struct S_curveStyle
{
    std::string label;
    uint32_t colour = 0;
    int32_t lineStyle = 1;
    float lineWidth = 1.0f;
    int32_t markerStyle = 0;
    float markerSize = 9.0f;
    uint32_t markerLineColour = 0;
    uint32_t markerFillColour = 0;
};
S_curveStyle F_getCurveStyle(const Business_Graphics::C1DCurve& curve);

// Every look of a curve at once, whichever one the user changed. Refused for a line or a marker
// style outside 0..5, or a line width or a marker size that is not a positive number.
class CChangeCurve : public CBaseUserAction
{
  public:
    CChangeCurve(Application_Base::CBaseDocument* document, Business_Graphics::C1DCurve* curve,
                 const S_curveStyle& style);
    CChangeCurve(Application_Base::CBaseDocument* document, Business_Graphics::C1DCurve* curve,
                 std::string label, uint32_t lineColour, int32_t lineStyle, float lineWidth,
                 int32_t markerStyle, float markerSize, uint32_t markerLineColour, uint32_t markerFillColour);
    bool F_do() override;

  private:
    Business_Graphics::C1DCurve* m_curve;
    S_curveStyle m_style;
};

// A QDF track of a channel's positions, labelled with the channel's and the file's names.
class CAddPlanLayerQdfTrack : public CBaseUserAction
{
  public:
    CAddPlanLayerQdfTrack(Application_Base::CBaseDocument* document, Business_Plan::CPlanSheet* sheet,
                          const Business_Processing::CQdfDataFile* dataFile, std::string layerName,
                          std::string latitudeField, std::string longitudeField);
    bool F_do() override;

  private:
    Business_Plan::CPlanSheet* m_sheet;
    const Business_Processing::CQdfDataFile* m_dataFile;
    std::string m_layerName;
    std::string m_latitudeField;
    std::string m_longitudeField;
};

class CChangePlanLayerQdfTrack : public CBaseUserAction
{
  public:
    CChangePlanLayerQdfTrack(Application_Base::CBaseDocument* document,
                             Business_Plan::CPlanLayerQdfTrack* layer,
                             const Business_Graphics::CGraphicPen& pen,
                             const Business_Graphics::CGraphicMarker& marker);
    ~CChangePlanLayerQdfTrack() override;
    bool F_do() override;

  private:
    Business_Plan::CPlanLayerQdfTrack* m_layer;
    std::unique_ptr<Business_Graphics::CGraphicPen> m_pen;
    std::unique_ptr<Business_Graphics::CGraphicMarker> m_marker;
};

class CRemovePlanLayer : public CBaseUserAction
{
  public:
    CRemovePlanLayer(Application_Base::CBaseDocument* document, Business_Plan::CPlanLayer* layer);
    bool F_do() override;

  private:
    Business_Plan::CPlanLayer* m_layer;
};

class CAddInstantValueMeasure : public CBaseUserAction
{
  public:
    CAddInstantValueMeasure(Application_Base::CBaseDocument* document,
                            const Business_Processing::CQdfDataFile* dataFile, std::string layerName,
                            std::string fieldName, uint8_t nature);
    bool F_do() override;

  private:
    const Business_Processing::CQdfDataFile* m_dataFile;
    std::string m_layerName;
    std::string m_fieldName;
    uint8_t m_nature;
};

class CAddInstantValueEnum : public CBaseUserAction
{
  public:
    CAddInstantValueEnum(Application_Base::CBaseDocument* document,
                         const Business_Processing::CQdfDataFile* dataFile, std::string layerName,
                         std::string enumName, std::string fieldName);
    bool F_do() override;

  private:
    const Business_Processing::CQdfDataFile* m_dataFile;
    std::string m_layerName;
    std::string m_enumName;
    std::string m_fieldName;
};

// The views get the removed item's former address, as a key only.
class CRemoveInstantValue : public CBaseUserAction
{
  public:
    CRemoveInstantValue(Application_Base::CBaseDocument* document, Business_InstantValues::CIVItem* item);
    bool F_do() override;

  private:
    Business_InstantValues::CIVItem* m_item;
};

// Lets new data draw the group's hidden values again. A group that hides nothing is left as it
// is and the document stays unmodified.
class CShowHiddenValues : public CBaseUserAction
{
  public:
    CShowHiddenValues(Application_Base::CBaseDocument* document, Business_Graphics::C1DCurveGroup* group);
    bool F_do() override;
    // Hides again the values the action showed, save those a curve draws by now; then F_redo
    // shows them once more.
    void F_undo();
    void F_redo();

  private:
    Business_Graphics::C1DCurveGroup* m_group;
    std::vector<int32_t> m_shown;
};
} // namespace Application_Base_UserActions

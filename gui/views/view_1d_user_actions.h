#pragma once

#include "foundation/date_time_span.h"
#include "gui/framework/base_user_actions.h"

#include <cstdint>
#include <string>

namespace Business_Graphics
{
class C1DCurve;
class C1DGraphic;
class C1DGraphicMeasure;
class C1DGraphicSheet;
} // namespace Business_Graphics
namespace Business_DataModel
{
class CDataEnumDef;
class CDataMeasureDef;
} // namespace Business_DataModel

// The edits the time-plot view makes to its sheet. Each marks the document modified and sends its
// hint with the changed object on success.
namespace Application_Base_UserActions
{

enum E_view1DHint
{
    E_hintDataFileTimeOffset = 8,
    E_hintChannelTimeOffset = 9,
    E_hintGraphicAdded = 12,
    E_hintCurveAdded = 13,
    E_hintVerticalScale = 17,
    E_hintGraphicHeight = 18,
    E_hintGraphicRemoved = 19,
    E_hintCurveRemoved = 20,
    E_hintCurveChanged = 21,
    E_hintLegendPlacement = 22,
    E_hintTimeCursor = 40,
};

class CChangeGraphicHeight : public CBaseUserAction
{
  public:
    CChangeGraphicHeight(Application_Base::CBaseDocument* document, Business_Graphics::C1DGraphic* graphic,
                         uint32_t height);
    bool F_do() override;

  private:
    Business_Graphics::C1DGraphic* m_graphic;
    uint32_t m_height;
};

// The hint goes out before the graphic is deleted, so that the views drop their frames first.
class CRemoveGraphic : public CBaseUserAction
{
  public:
    CRemoveGraphic(Application_Base::CBaseDocument* document, Business_Graphics::C1DGraphic* graphic);
    bool F_do() override;

  private:
    Business_Graphics::C1DGraphic* m_graphic;
};

class CRemoveCurve : public CBaseUserAction
{
  public:
    CRemoveCurve(Application_Base::CBaseDocument* document, Business_Graphics::C1DCurve* curve);
    bool F_do() override;

  private:
    Business_Graphics::C1DCurve* m_curve;
};

class CAdd1DCurve : public CBaseUserAction
{
  public:
    CAdd1DCurve(Application_Base::CBaseDocument* document, Business_Graphics::C1DGraphicMeasure* graphic,
                const Business_DataModel::CDataMeasureDef* definition);
    bool F_do() override;

  private:
    Business_Graphics::C1DGraphicMeasure* m_graphic;
    const Business_DataModel::CDataMeasureDef* m_definition;
};

class CAdd1DGraphicMeasure : public CBaseUserAction
{
  public:
    CAdd1DGraphicMeasure(Application_Base::CBaseDocument* document, Business_Graphics::C1DGraphicSheet* sheet,
                         const Business_DataModel::CDataMeasureDef* definition,
                         const Business_Graphics::C1DGraphic* before);
    bool F_do() override;

  private:
    Business_Graphics::C1DGraphicSheet* m_sheet;
    const Business_DataModel::CDataMeasureDef* m_definition;
    const Business_Graphics::C1DGraphic* m_before;
};

class CAdd1DGraphicEnum : public CBaseUserAction
{
  public:
    CAdd1DGraphicEnum(Application_Base::CBaseDocument* document, Business_Graphics::C1DGraphicSheet* sheet,
                      const Business_DataModel::CDataEnumDef* definition,
                      const Business_Graphics::C1DGraphic* before);
    bool F_do() override;

  private:
    Business_Graphics::C1DGraphicSheet* m_sheet;
    const Business_DataModel::CDataEnumDef* m_definition;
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

// Refused for a line style outside 0..5, a marker style outside 0..5 or a size or width that is not
// a positive number.
class CChangeCurve : public CBaseUserAction
{
  public:
    CChangeCurve(Application_Base::CBaseDocument* document, Business_Graphics::C1DCurve* curve,
                 const S_curveStyle& style);
    bool F_do() override;

  private:
    Business_Graphics::C1DCurve* m_curve;
    S_curveStyle m_style;
};

} // namespace Application_Base_UserActions

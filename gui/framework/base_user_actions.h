#pragma once

#include "business/time/processing_period.h"
#include "foundation/date_time_span.h"
#include "gui/framework/queries/update_hints.h"
#include "gui/framework/user_action.h"

#include <cstdint>
#include <string>

namespace Business_Processing
{
class CQdfDataFile;
}
namespace Business_Graphics
{
class C1DGraphicSheet;
class C1DGraphicMeasure;
} // namespace Business_Graphics
namespace Business_DataModel
{
class CDataGroup;
}
namespace Business_Plan
{
class CPlanSheet;
class CPlanLayer;
} // namespace Business_Plan
namespace Business_Project
{
class CStatistics;
}
namespace Application_Base
{
class CBaseDocument;
}

// The edits of the common project content. Each action marks the document modified and notifies
// its views with its hint on success; a failed one shows its message and changes nothing.
namespace Application_Base_UserActions
{
class CBaseUserAction : public Tools_Application::CUserAction
{
  public:
    explicit CBaseUserAction(Application_Base::CBaseDocument* document);
    Application_Base::CBaseDocument* F_getBaseDocument() const { return m_baseDocument; }

  protected:
    // Marks the document modified and sends the hint; answers true.
    bool F_done(int hint, const void* object) const;

  private:
    Application_Base::CBaseDocument* m_baseDocument;
};

// Kept by the document after success.
class CAddDataFile : public CBaseUserAction
{
  public:
    CAddDataFile(Application_Base::CBaseDocument* document, std::string path, std::string label);
    bool F_do() override;
    bool F_isKept() const override { return true; }

  private:
    std::string m_path;
    std::string m_label;
};

// Refused when the project keeps the file (an output or a data source of it). The file itself is
// deleted from the disk only when asked and only after the project let it go.
class CRemoveDataFile : public CBaseUserAction
{
  public:
    CRemoveDataFile(Application_Base::CBaseDocument* document, Business_Processing::CQdfDataFile* dataFile,
                    bool deleteFromDisk);
    bool F_do() override;

  private:
    Business_Processing::CQdfDataFile* m_dataFile;
    bool m_deleteFromDisk;
};

// The offset of a channel of the file (a data source), or of the whole file when no channel is
// named; refused where the document says the offset is fixed. A zero channel offset removes the
// channel's entry; an unchanged offset changes nothing.
class CChangeFileTimeSynchro : public CBaseUserAction
{
  public:
    CChangeFileTimeSynchro(Application_Base::CBaseDocument* document,
                           Business_Processing::CQdfDataFile* dataFile, std::string dataSourceName,
                           const Tools_DateTime::CDateTimeSpan& offset);
    bool F_do() override;

  private:
    Business_Processing::CQdfDataFile* m_dataFile;
    std::string m_dataSourceName;
    Tools_DateTime::CDateTimeSpan m_offset;
};

// Refused unless the maximum is above the minimum (equal bounds mean an automatic scale, which
// this edit does not set); non-finite bounds are refused too.
class CChangeVerticalScale : public CBaseUserAction
{
  public:
    CChangeVerticalScale(Application_Base::CBaseDocument* document,
                         Business_Graphics::C1DGraphicMeasure* graphic, double minimum, double maximum);
    bool F_do() override;

  private:
    Business_Graphics::C1DGraphicMeasure* m_graphic;
    double m_minimum;
    double m_maximum;
};

// The legend of a time-plot sheet (the stacked graphics share it): 0 hidden, 1 left, 2 right; any
// other placement is refused.
class CChangeLegendPlacement : public CBaseUserAction
{
  public:
    CChangeLegendPlacement(Application_Base::CBaseDocument* document,
                           Business_Graphics::C1DGraphicSheet* sheet, int32_t placement);
    bool F_do() override;

  private:
    Business_Graphics::C1DGraphicSheet* m_sheet;
    int32_t m_placement;
};

// The group's measures and enumerations join the instant values.
class CAddInstantValueGroup : public CBaseUserAction
{
  public:
    CAddInstantValueGroup(Application_Base::CBaseDocument* document,
                          const Business_DataModel::CDataGroup* group);
    bool F_do() override;

  private:
    const Business_DataModel::CDataGroup* m_group;
};

// Runs the spatial-reference dialog on the project's reference (through the document, which tests
// replace); Cancel fails. Every plan sheet is re-centred on the new reference.
class CChangeSpatialReference : public CBaseUserAction
{
  public:
    explicit CChangeSpatialReference(Application_Base::CBaseDocument* document);
    bool F_do() override;
};

class CRemoveGraphicSheet : public CBaseUserAction
{
  public:
    CRemoveGraphicSheet(Application_Base::CBaseDocument* document, Business_Graphics::C1DGraphicSheet* sheet);
    bool F_do() override;

  private:
    Business_Graphics::C1DGraphicSheet* m_sheet;
};

// Refused for a period shorter than 0.1 s.
class CChangeGraphicSheetTimeScale : public CBaseUserAction
{
  public:
    CChangeGraphicSheetTimeScale(Application_Base::CBaseDocument* document,
                                 Business_Graphics::C1DGraphicSheet* sheet,
                                 const Business_Processing::CProcessingPeriod& period);
    bool F_do() override;

  private:
    Business_Graphics::C1DGraphicSheet* m_sheet;
    Business_Processing::CProcessingPeriod m_period;
};

// The title of a time-plot or a plan sheet.
class CChangeSheet : public CBaseUserAction
{
  public:
    CChangeSheet(Application_Base::CBaseDocument* document, Business_Graphics::C1DGraphicSheet* sheet,
                 std::string title);
    CChangeSheet(Application_Base::CBaseDocument* document, Business_Plan::CPlanSheet* sheet,
                 std::string title);
    bool F_do() override;

  private:
    Business_Graphics::C1DGraphicSheet* m_timeSheet = nullptr;
    Business_Plan::CPlanSheet* m_planSheet = nullptr;
    std::string m_title;
};

class CChangeDataFileLabel : public CBaseUserAction
{
  public:
    CChangeDataFileLabel(Application_Base::CBaseDocument* document,
                         Business_Processing::CQdfDataFile* dataFile, std::string label);
    bool F_do() override;

  private:
    Business_Processing::CQdfDataFile* m_dataFile;
    std::string m_label;
};

class CChangeStatistics : public CBaseUserAction
{
  public:
    CChangeStatistics(Application_Base::CBaseDocument* document, Business_Project::CStatistics* statistics,
                      std::string title);
    bool F_do() override;

  private:
    Business_Project::CStatistics* m_statistics;
    std::string m_title;
};

// kind: 0 one place forward, 1 one place backward, 2 to the front, 3 to the back.
class CChangePlanLayerOrder : public CBaseUserAction
{
  public:
    CChangePlanLayerOrder(Application_Base::CBaseDocument* document, Business_Plan::CPlanLayer* layer,
                          int kind);
    bool F_do() override;

  private:
    Business_Plan::CPlanLayer* m_layer;
    int m_kind;
};

// The name is trimmed of blanks, tabs and line ends; an empty one is refused.
class CChangePlanLayer : public CBaseUserAction
{
  public:
    CChangePlanLayer(Application_Base::CBaseDocument* document, Business_Plan::CPlanLayer* layer,
                     bool visible, std::string name);
    bool F_do() override;

  private:
    Business_Plan::CPlanLayer* m_layer;
    bool m_visible;
    std::string m_name;
};

class CRemovePlanSheet : public CBaseUserAction
{
  public:
    CRemovePlanSheet(Application_Base::CBaseDocument* document, Business_Plan::CPlanSheet* sheet);
    bool F_do() override;

  private:
    Business_Plan::CPlanSheet* m_sheet;
};

class CChangePlanSheetTimeScale : public CBaseUserAction
{
  public:
    CChangePlanSheetTimeScale(Application_Base::CBaseDocument* document, Business_Plan::CPlanSheet* sheet,
                              const Business_Processing::CProcessingPeriod& period);
    bool F_do() override;

  private:
    Business_Plan::CPlanSheet* m_sheet;
    Business_Processing::CProcessingPeriod m_period;
};

// The common form of the three placement edits of a plan sheet.
class CChangePlanSheetCode : public CBaseUserAction
{
  public:
    bool F_do() override;

  protected:
    CChangePlanSheetCode(Application_Base::CBaseDocument* document, Business_Plan::CPlanSheet* sheet,
                         int32_t code, int hint)
        : CBaseUserAction(document), m_sheet(sheet), m_code(code), m_hint(hint)
    {
    }
    virtual void P_apply(Business_Plan::CPlanSheet& sheet, int32_t code) const = 0;

  private:
    Business_Plan::CPlanSheet* m_sheet;
    int32_t m_code;
    int m_hint;
};

// Where the scale bar is drawn.
class CChangePlanSheetScalePlacement : public CChangePlanSheetCode
{
  public:
    CChangePlanSheetScalePlacement(Application_Base::CBaseDocument* document,
                                   Business_Plan::CPlanSheet* sheet, int32_t placement);

  protected:
    void P_apply(Business_Plan::CPlanSheet& sheet, int32_t code) const override;
};

// Where the position read-out is drawn.
class CChangePlanSheetPositionPlacement : public CChangePlanSheetCode
{
  public:
    CChangePlanSheetPositionPlacement(Application_Base::CBaseDocument* document,
                                      Business_Plan::CPlanSheet* sheet, int32_t placement);

  protected:
    void P_apply(Business_Plan::CPlanSheet& sheet, int32_t code) const override;
};

// The plan sheet's position mode.
class CChangePlanSheetPosition : public CChangePlanSheetCode
{
  public:
    CChangePlanSheetPosition(Application_Base::CBaseDocument* document, Business_Plan::CPlanSheet* sheet,
                             int32_t position);

  protected:
    void P_apply(Business_Plan::CPlanSheet& sheet, int32_t code) const override;
};

// The scale is clamped to the plan-view settings' range.
class CChangePlanSheetView : public CBaseUserAction
{
  public:
    CChangePlanSheetView(Application_Base::CBaseDocument* document, Business_Plan::CPlanSheet* sheet,
                         double scale, double easting, double northing);
    bool F_do() override;

  private:
    Business_Plan::CPlanSheet* m_sheet;
    double m_scale;
    double m_easting;
    double m_northing;
};
} // namespace Application_Base_UserActions

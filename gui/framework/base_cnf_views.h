#pragma once

#include "gui/framework/base_cnf_general.h"

#include <cstdint>

namespace Application_Base_Configuration
{
// The cursor of the time plots.
class CBaseCnfCursor : public CXmlConfigSection
{
  public:
    CBaseCnfCursor(CXmlConfigFile& file, CXmlConfigItem* parent);
    CXmlConfigValue* color;
    CXmlConfigValue* width;
};

// The marks a time plot shows for the time selected elsewhere.
class CBaseCnfEcho : public CXmlConfigSection
{
  public:
    CBaseCnfEcho(CXmlConfigFile& file, CXmlConfigItem* parent);
    CXmlConfigValue* visible;
    CXmlConfigValue* color;
    CXmlConfigValue* width;
    CXmlConfigValue* size;
};

// The state-over-time series.
class CBaseCnfChronogram : public CXmlConfigSection
{
  public:
    CBaseCnfChronogram(CXmlConfigFile& file, CXmlConfigItem* parent);
    CXmlConfigValue* color;
    CXmlConfigValue* width;
    CXmlConfigValue* undefinedDataColor;
};

// The time plots.
class CBaseCnfView1D : public CXmlConfigSection
{
  public:
    explicit CBaseCnfView1D(CXmlConfigFile& file, CXmlConfigItem* parent = nullptr);
    CXmlConfigValue* drawCurve;
    CXmlConfigValue* extremumTransparency;
    CXmlConfigValue* collectExtremum;
    CXmlConfigValue* barWidth;
    CXmlConfigValue* autoRefresh;
    CXmlConfigValue* verticalScrollFactor;
    CXmlConfigValue* verticalZoomFactor;
    CXmlConfigValue* verticalUnzoomFactor;
    CXmlConfigValue* horizontalScrollFactor;
    CXmlConfigValue* horizontalZoomFactor;
    CXmlConfigValue* horizontalUnzoomFactor;
    CBaseCnfCursor* cursor;
    CBaseCnfEcho* echo;
    CBaseCnfChronogram* chronogram;
};

// The scale bar of the plan view.
class CBaseCnfMapScale : public CXmlConfigSection
{
  public:
    CBaseCnfMapScale(CXmlConfigFile& file, CXmlConfigItem* parent);
    CXmlConfigValue* whitePadColor;
    CXmlConfigValue* blackPadColor;
    CXmlConfigValue* textColor;
};

// The distance-measuring tool of the plan view.
class CBaseCnfMesure : public CXmlConfigSection
{
  public:
    CBaseCnfMesure(CXmlConfigFile& file, CXmlConfigItem* parent);
    CXmlConfigValue* lineColor;
    CXmlConfigValue* diskColor;
};

class CBaseCnfGraticule : public CXmlConfigSection
{
  public:
    CBaseCnfGraticule(CXmlConfigFile& file, CXmlConfigItem* parent);
    CXmlConfigValue* lineColor;
};

// The mark of the current time on the plan view's tracks.
class CBaseCnfTimeCursor : public CXmlConfigSection
{
  public:
    CBaseCnfTimeCursor(CXmlConfigFile& file, CXmlConfigItem* parent);
    CXmlConfigValue* color;
    CXmlConfigValue* size;
};

// The plan view.
class CBaseCnfViewPlan : public CXmlConfigSection
{
  public:
    explicit CBaseCnfViewPlan(CXmlConfigFile& file, CXmlConfigItem* parent = nullptr);
    CXmlConfigValue* backgroundColor;
    CXmlConfigValue* minScale;
    CXmlConfigValue* maxScale;
    CXmlConfigValue* firstColumnWidth;
    CBaseCnfMapScale* mapScale;
    CBaseCnfMesure* mesure;
    CBaseCnfGraticule* graticule;
    CBaseCnfTimeCursor* timeCursor;
};

// Page margins in centimetres.
class CBaseCnfMargins : public CXmlConfigSection
{
  public:
    CBaseCnfMargins(CXmlConfigFile& file, CXmlConfigItem* parent);
    CXmlConfigValue* left;
    CXmlConfigValue* right;
    CXmlConfigValue* top;
    CXmlConfigValue* bottom;
};

// Printing of a sheet of time plots.
class CBaseCnfPrinting : public CXmlConfigSection
{
  public:
    explicit CBaseCnfPrinting(CXmlConfigFile& file, CXmlConfigItem* parent = nullptr);
    CXmlConfigValue* verticalSpacing;
    CBaseCnfMargins* margins;
};

class CBaseCnfInstantValues : public CXmlConfigSection
{
  public:
    explicit CBaseCnfInstantValues(CXmlConfigFile& file, CXmlConfigItem* parent = nullptr);
    CXmlConfigValue* firstColumnWidth;
};

class CBaseCnfStatistics : public CXmlConfigSection
{
  public:
    explicit CBaseCnfStatistics(CXmlConfigFile& file, CXmlConfigItem* parent = nullptr);
    CXmlConfigValue* firstColumnWidth;
};

class CBaseCnfFileTimeSynchro : public CXmlConfigSection
{
  public:
    explicit CBaseCnfFileTimeSynchro(CXmlConfigFile& file, CXmlConfigItem* parent = nullptr);
    CXmlConfigValue* firstColumnWidth;
    CXmlConfigValue* badParameterColor;
};

// How a time plot of a drawable width divides its visible span into data buckets.
struct STimePlotBuckets
{
    int32_t count = 2;
    // The visible span in seconds covered by one bucket.
    double step = 0.0;
};
// count: width / barWidth to the nearest whole number, a half going down, at least 2; a bar
// width below 1 counts as 1. The buckets cover the whole pixels they fill of the width.
STimePlotBuckets F_getTimePlotBuckets(int32_t width, int32_t barWidth, double span);

// A plan-view scale request brought into the range of the settings.
double F_clampPlanScale(const CBaseCnfViewPlan& viewPlan, double scale);

// Centimetres in printer pixels at that resolution (pixels per inch), toward zero. A product that
// is not a number gives 0; one beyond the pixel range gives the range's end.
int32_t F_centimetresToPixels(double centimetres, double pixelsPerInch);

// Where a sheet of time plots is printed on a page, in printer pixels.
struct SPrintLayout
{
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;
    // Between two consecutive plots.
    int32_t spacing = 0;
    // The page less the margins; 0 when the margins leave nothing.
    int32_t width = 0;
    int32_t height = 0;
};
// Left and right margins at the horizontal resolution, top, bottom and spacing at the vertical one;
// the page's size in pixels.
SPrintLayout F_getPrintLayout(const CBaseCnfPrinting& printing, double dpiX, double dpiY, int32_t pageWidth,
                              int32_t pageHeight);
// The same from margins and spacing in centimetres.
struct SPrintMargins
{
    double left = 0.0;
    double right = 0.0;
    double top = 0.0;
    double bottom = 0.0;
    double spacing = 0.0;
};
SPrintLayout F_getPrintLayout(const SPrintMargins& margins, double dpiX, double dpiY, int32_t pageWidth,
                              int32_t pageHeight);
} // namespace Application_Base_Configuration

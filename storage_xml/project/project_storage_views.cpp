/*
 * Moves the viewing side of a project between memory and XML: time and plan sheets, instant
 * values, statistics and the spatial reference. A loader reads attributes into locals, turns the
 * "dataFile" identifier into a file through the map it is given, and only then asks the project,
 * sheet or graphic to create the object and fills it. A saver does the reverse with the table that
 * gives a file its identifier, so both lookups must be filled before these functions run. False
 * means an item was refused, and what was created or appended before it stays in place. Savers
 * have a second way out: a text the document refuses throws CDomException.
 */
#include "storage_xml/project/project_storage_views.h"

#include "business/data_model/data_measure_def.h"
#include "business/data_model/data_model.h"
#include "business/project/code_keywords.h"
#include "business/project/spatial_reference.h"
#include "business/views/iv_item_enum.h"
#include "business/views/iv_item_measure.h"
#include "business/views/statistics.h"
#include "qdf/qdf_field_def.h"
#include "storage_xml/dom/dom_exception.h"
#include "storage_xml/dom/dom_helpers.h"
#include "storage_xml/dom/element_readers.h"
#include "storage_xml/dom/xml_document_functions.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <map>

namespace Storage_Xml
{

namespace
{

using Business::_S_codeKeyword;
using Business_Graphics::C1DCurve;
using Business_Graphics::C1DCurveGroup;
using Business_Graphics::C1DGraphicEnum;
using Business_Graphics::C1DGraphicMeasure;
using Business_Graphics::C1DGraphicSheet;
using Business_Processing::CProcessingPeriod;
using Business_Processing::CProcessingTime;
using Business_Processing::CQdfDataFile;

// Shared by the legend of time sheets and by the scale and position panel of plan sheets, so the
// enumerations behind the three must keep the same numbers: left is 1 in each.
constexpr std::array<_S_codeKeyword, 3> c_panelPositions = {{
    {0, "none", nullptr},
    {1, "left", nullptr},
    {2, "right", nullptr},
}};
// Used for the pens of plan layers only. Curves convert their "lineStyle" with F_textToPenStyle
// and F_penStyleToText, so a style added here has to be known there too.
constexpr std::array<_S_codeKeyword, 6> c_penStyles = {{
    {0, "none", nullptr},
    {1, "solid", nullptr},
    {2, "dash", nullptr},
    {3, "dot", nullptr},
    {4, "dashDot", nullptr},
    {5, "dashDotDot", nullptr},
}};
// Serves both the "marker" attribute of curves and the "style" of layer markers. The names are the
// file format: renaming one makes existing files unreadable, while adding one at the end leaves
// them valid.
constexpr std::array<_S_codeKeyword, 6> c_markerStyles = {{
    {0, "none", nullptr},
    {1, "diamond", nullptr},
    {2, "circle", nullptr},
    {3, "square", nullptr},
    {4, "x", nullptr},
    {5, "plus", nullptr},
}};
// A plan whose file has no "positionType" is loaded as projected, not as the first entry.
constexpr std::array<_S_codeKeyword, 2> c_positionTypes = {{
    {0, "wgs84", nullptr},
    {1, "projected", nullptr},
}};
// Tells how the text of the "spatialReference" element is to be understood. There is no default:
// the loader refuses a reference without a syntax.
constexpr std::array<_S_codeKeyword, 4> c_spatialReferenceSyntaxes = {{
    {0, "epsg", nullptr},
    {1, "wkt", nullptr},
    {2, "proj4", nullptr},
    {3, "esri", nullptr},
}};

// Fill of a curve's marker when the file gives no "markerFillColor". Layer markers never use it,
// since their fill is required.
constexpr uint32_t c_defaultMarkerFill = Business_Graphics::F_rgb(0xF5, 0xF5, 0xDC);
// Plan resolutions below this are raised to it (0 and negative values are kept).
constexpr double c_smallestResolution = 0.000001;

// Texts that the document refuses (not valid UTF-8) fail the save instead of leaving an
// attribute out, which would make the file unreadable.
bool F_put(const Platform::CXmlElement& element, const std::string& name, const std::string& text)
{
    if (!F_setAttribute(element, name, text))
        throw CDomException(CDomException::s_invalidArgument,
                            "the attribute '" + name + "' cannot hold its text");
    // The only value ever returned is true, as a refusal leaves by the exception. Callers may
    // therefore ignore the result or use it as a link in an && chain.
    return true;
}

// The same rule as F_put for the text inside an element: a refused text throws, and the message
// names the element.
bool F_putText(const Platform::CXmlElement& element, const std::string& text)
{
    if (!F_setNodeText(element, text))
        throw CDomException(CDomException::s_invalidArgument,
                            "the element '" + element.F_getName() + "' cannot hold its text");
    return true;
}

// The shortest "C" text that reads back as the same number.
template <class TNumber> std::string F_numberText(TNumber value)
{
    // Without a format or precision, std::to_chars gives the shortest text that round-trips and
    // ignores the locale, so the separator is a point everywhere. The longest such double takes 24
    // characters, which leaves ample room in 64.
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// For values that must come back bit for bit, such as scale factors and vertical limits. Values
// that may be rounded go through F_formatDouble with a number of decimals instead.
bool F_setNumberAttribute(const Platform::CXmlElement& element, const std::string& name, double value)
{
    return F_put(element, name, F_numberText(value));
}

// Kept apart from the double version because widening first would lengthen the text: 0.1f is
// written "0.1" here, but as a double it would become "0.10000000149011612".
bool F_setFloatAttribute(const Platform::CXmlElement& element, const std::string& name, float value)
{
    return F_put(element, name, F_numberText(value));
}

// "aarrggbb" in the file; alpha is ignored on reading and written ff.
bool F_getColourAttribute(const Platform::CXmlElement& element, const std::string& name, uint32_t& colour)
{
    // The file has red above green above blue, so 0xFF102030 is split into red 0x10, green 0x20
    // and blue 0x30 before F_rgb packs them in memory order. The caller's colour is untouched when
    // the attribute is missing or unreadable.
    uint32_t value = 0;
    if (!F_getHexAttribute(element, name, value))
        return false;
    colour = Business_Graphics::F_rgb((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
    return true;
}

bool F_setColourAttribute(const Platform::CXmlElement& element, const std::string& name, uint32_t colour)
{
    // In memory red is the lowest byte, the opposite of the file. The colour 0x00302010 splits
    // into red 0x10, green 0x20 and blue 0x30 and is written as 0xFF102030; passing it on unsplit
    // would swap red and blue.
    const uint32_t red = colour & 0xFF;
    const uint32_t green = (colour >> 8) & 0xFF;
    const uint32_t blue = (colour >> 16) & 0xFF;
    return F_setHexAttribute(element, name, 0xFF000000u | (red << 16) | (green << 8) | blue);
}

// Null for an identifier the map does not hold. The loaders here treat that as a refusal, so a
// view can never be created without its data file.
const CQdfDataFile* F_findFile(const TDataFileIdentifiers& identifiers, const std::string& identifier)
{
    const auto found = identifiers.find(identifier);
    return found == identifiers.end() ? nullptr : found->second;
}

// The file's identifier as a "dataFile" attribute; false when the file has none.
bool F_setDataFileAttribute(const Platform::CXmlElement& element, const CQdfDataFile* dataFile,
                            const CDataFileTable& identifiers)
{
    // Callers that write other attributes first test the table themselves and may then ignore this
    // result; the others rely on it to stop the save.
    const std::string* identifier = identifiers.F_find(dataFile);
    return identifier != nullptr && F_put(element, "dataFile", *identifier);
}

// A defined, valid time of the seconds; false when they do not fit the ticks.
bool F_readTime(const Platform::CXmlElement& element, const std::string& name, CProcessingTime& time)
{
    // A missing attribute fails just like an unreadable one, so callers for which the time is
    // optional must test for its presence first. The time passed in changes only on success.
    double seconds = 0.0;
    if (!F_getRealAttribute(element, name, seconds))
        return false;
    const Tools_DateTime::CDateTimeSpan span = F_secondsToSpan(seconds);
    if (!span.F_isValid())
        return false;
    time = CProcessingTime(span);
    return true;
}

// Reads several attributes that must all be present. Names and targets are paired by position, so
// both lists need the same length and order. Reading stops at the first missing name with the
// earlier targets already filled, which is why callers pass locals.
bool F_getRequired(const Platform::CXmlElement& element, std::initializer_list<const char*> names,
                   std::initializer_list<std::string*> values)
{
    auto value = values.begin();
    for (const char* name : names)
        if (!F_getAttribute(element, name, **value++))
            return false;
    return true;
}

// Makes the title of a sheet saved without one. Callers pass the number of existing sheets of that
// kind plus one: with two time sheets present, the next is "time view 3".
std::string F_numbered(const char* prefix, std::size_t count)
{
    return prefix + std::to_string(count);
}

// ---- time sheets

// The style attributes of a curve, applied only when every one present reads.
bool F_loadCurveStyle(const Platform::CXmlElement& element, C1DCurve& curve)
{
    // The colour is the one style attribute that must be present. It is read first because it also
    // serves as the default for the marker's outline.
    uint32_t colour = 0;
    if (!F_getColourAttribute(element, "color", colour))
        return false;
    int32_t lineStyle = Business_Graphics::E_penSolid;
    std::string styleText;
    // Absent means solid. The conversion always hands back some style, so unlike the attributes
    // below, an unknown name here cannot refuse the curve.
    if (F_getAttribute(element, "lineStyle", styleText))
        lineStyle = Business_Graphics::F_textToPenStyle(styleText);
    float lineWidth = 1.0f;
    int32_t marker = Business_Graphics::E_markerNone;
    float markerSize = 3.0f;
    // Without a "markerLineColor" the outline follows the curve's own colour.
    uint32_t markerLine = colour;
    uint32_t markerFill = c_defaultMarkerFill;
    // Presence is tested before each read to separate two cases: an absent attribute keeps its
    // default, while one that is present but unreadable refuses the curve.
    if ((F_hasAttribute(element, "lineWidth") && !F_getFloatAttribute(element, "lineWidth", lineWidth)) ||
        (F_hasAttribute(element, "marker") &&
         !F_getEnumAttribute(element, "marker", marker, c_markerStyles, false)) ||
        (F_hasAttribute(element, "markerSize") && !F_getFloatAttribute(element, "markerSize", markerSize)) ||
        (F_hasAttribute(element, "markerLineColor") &&
         !F_getColourAttribute(element, "markerLineColor", markerLine)) ||
        (F_hasAttribute(element, "markerFillColor") &&
         !F_getColourAttribute(element, "markerFillColor", markerFill)))
        return false;
    // Pen and marker are replaced together and only after every read has succeeded, so a refused
    // style leaves the curve with the ones it was created with.
    curve.F_getPen() = Business_Graphics::CGraphicPen(lineStyle, colour, lineWidth);
    curve.F_getMarker() = Business_Graphics::CGraphicMarker(marker, markerLine, markerFill, markerSize);
    return true;
}

bool F_loadTimeSheet(Business_Project::CProject& project, const Platform::CXmlElement& element,
                     const TDataFileIdentifiers& identifiers)
{
    // The title is optional, so the result of the read is not looked at; an empty one is replaced
    // further down.
    std::string title;
    F_getAttribute(element, "title", title);
    CProcessingTime from;
    CProcessingTime to;
    int32_t legend = Business_Graphics::E_legendLeft;
    // Both ends of the period are required here, unlike in a plan sheet, where each may be left
    // open. These checks come before the sheet is created, so a bad header adds nothing to the
    // project.
    if (!F_readTime(element, "from", from) || !F_readTime(element, "to", to) ||
        (F_hasAttribute(element, "legend") &&
         !F_getEnumAttribute(element, "legend", legend, c_panelPositions, false)))
        return false;
    if (title.empty())
        title = F_numbered("time view ", project.F_getGraphicSheets().size() + 1);
    // From here on the sheet belongs to the project. If one of its graphics is refused later, the
    // function returns false with the partly filled sheet still there, so a caller that gets false
    // holds an incomplete project.
    C1DGraphicSheet* sheet = project.F_addGraphicSheet();
    if (sheet == nullptr)
        return false;
    sheet->P_setPeriod(CProcessingPeriod(from, to));
    sheet->P_setLegend(legend);
    sheet->P_setTitle(title);
    for (const Platform::CXmlElement& graphic : element.F_getChildren("graphic"))
    {
        std::string type;
        if (!F_getAttribute(graphic, "type", type))
            return false;
        // Stays false for a type other than "measure" and "enum", so an unknown graphic refuses
        // the sheet instead of being skipped.
        bool read = false;
        if (type == "measure")
            read = F_loadMeasureGraphic(graphic, *sheet, identifiers);
        else if (type == "enum")
            read = F_loadEnumGraphic(graphic, *sheet, identifiers);
        if (!read)
            return false;
    }
    return true;
}

// ---- plan sheets

bool F_loadPlanSheet(Business_Project::CProject& project, const Platform::CXmlElement& element,
                     const TDataFileIdentifiers& identifiers)
{
    // Everything is read into locals first, with the values of an absent attribute set in advance,
    // so that the plan is created only once its own attributes and centre are known to be good.
    // Only "resolution" is required.
    std::string title;
    F_getAttribute(element, "title", title);
    int32_t scale = Business_Plan::E_panelLeft;
    int32_t positionPanel = Business_Plan::E_panelLeft;
    int32_t positionType = Business_Plan::E_positionProjected;
    bool automatic = false;
    // Undefined marks an open end. The saver writes only usable ends, so a period open on one side
    // or both survives a save and a load.
    CProcessingTime from(CProcessingTime::E_undefined);
    CProcessingTime to(CProcessingTime::E_undefined);
    double resolution = 0.0;
    if ((F_hasAttribute(element, "scale") &&
         !F_getEnumAttribute(element, "scale", scale, c_panelPositions, false)) ||
        (F_hasAttribute(element, "positionPanel") &&
         !F_getEnumAttribute(element, "positionPanel", positionPanel, c_panelPositions, false)) ||
        (F_hasAttribute(element, "positionType") &&
         !F_getEnumAttribute(element, "positionType", positionType, c_positionTypes, false)) ||
        (F_hasAttribute(element, "automaticProjection") &&
         !F_getBoolAttribute(element, "automaticProjection", automatic)) ||
        (F_hasAttribute(element, "from") && !F_readTime(element, "from", from)) ||
        (F_hasAttribute(element, "to") && !F_readTime(element, "to", to)) ||
        !F_getRealAttribute(element, "resolution", resolution))
        return false;
    // The saver writes six decimals, so a smaller positive resolution would come back as 0. For
    // instance 0.0000001 becomes 0.000001, while 0 itself passes unchanged.
    if (resolution > 0.0 && resolution < c_smallestResolution)
        resolution = c_smallestResolution;
    double easting = 0.0;
    double northing = 0.0;
    // The centre as a whole may be missing, but a "center" element must carry both coordinates.
    const Platform::CXmlElement centre = element.F_getFirstChild("center");
    if (centre && (!F_getRealAttribute(centre, "easting", easting) ||
                   !F_getRealAttribute(centre, "northing", northing)))
        return false;
    if (title.empty())
        title = F_numbered("plan view ", project.F_getPlanSheets().size() + 1);
    // As with time sheets, the plan is part of the project from this point, even if one of its
    // layers is refused afterwards.
    Business_Plan::CPlanSheet* plan = project.F_addPlanSheet();
    if (plan == nullptr)
        return false;
    plan->P_setTitle(title);
    plan->P_setPeriod(CProcessingPeriod(from, to));
    plan->P_setScalePlacement(scale);
    plan->P_setPositionPanelPlacement(positionPanel);
    plan->P_setPositionType(positionType);
    plan->P_setResolution(resolution);
    plan->P_setAutomaticProjection(automatic);
    // Set only when the file has a centre. Passing the zeros of the locals would turn "no centre"
    // into a centre at the origin, which the next save would then write.
    if (centre)
        plan->P_setCentre(easting, northing);
    for (const Platform::CXmlElement& layer : element.F_getChildren("layer"))
    {
        std::string type;
        // The order of the tests matters: the layer is read only once its type is known to be
        // "qdfTrack". A missing or different type refuses the plan.
        if (!F_getAttribute(layer, "type", type) || type != "qdfTrack" ||
            !F_loadQdfTrackLayer(layer, *plan, identifiers))
            return false;
    }
    return true;
}

// Seconds of a defined end, every tick kept.
bool F_setTimeAttribute(const Platform::CXmlElement& element, const std::string& name,
                        const CProcessingTime& time)
{
    // The time must be defined, as its elapsed time is taken without a test here. Plan sheets
    // check F_isUsable before calling.
    return F_put(element, name, F_formatSpanSeconds(time.F_getElapsedTime()));
}

bool F_savePlanSheet(const Business_Plan::CPlanSheet& plan, const Platform::CXmlElement& root,
                     const CDataFileTable& identifiers)
{
    // Appended to the document before anything is checked, so a false return leaves an incomplete
    // "plan" element behind. An empty title is left out, and the loader then gives the sheet a
    // numbered one.
    const Platform::CXmlElement element = F_appendChildElement(root, "plan");
    if (!plan.F_getTitle().empty())
        F_put(element, "title", plan.F_getTitle());
    const CProcessingPeriod& period = plan.F_getPeriod();
    // An open end has no seconds to write. Leaving the attribute out is how the loader recognises
    // it.
    if (period.F_getStart().F_isUsable())
        F_setTimeAttribute(element, "from", period.F_getStart());
    if (period.F_getEnd().F_isUsable())
        F_setTimeAttribute(element, "to", period.F_getEnd());
    F_setEnumAttribute(element, "scale", plan.F_getScalePlacement(), c_panelPositions);
    F_setEnumAttribute(element, "positionPanel", plan.F_getPositionPanelPlacement(), c_panelPositions);
    F_setEnumAttribute(element, "positionType", plan.F_getPositionType(), c_positionTypes);
    // Six decimals match c_smallestResolution: 0.000001 is the smallest positive value this text
    // can carry.
    F_put(element, "resolution", F_formatDouble(plan.F_getResolution(), 6));
    F_setBoolAttribute(element, "automaticProjection", plan.F_isAutomaticProjection());
    // The element's presence is itself the information that a centre is set, so nothing is written
    // for a plan without one.
    if (plan.F_isCentreSet())
    {
        Platform::CXmlElement centre;
        F_getOrCreateChildElement(element, "center", centre);
        F_put(centre, "easting", F_formatDouble(plan.F_getCentreEasting(), 6));
        F_put(centre, "northing", F_formatDouble(plan.F_getCentreNorthing(), 6));
    }
    // Track layers are the only kind with a form in the file. Another kind is passed over without
    // failing the save, since the loader would refuse a layer type it does not know.
    for (const auto& layer : plan.F_getLayers())
        if (const auto* track = dynamic_cast<const Business_Plan::CPlanLayerQdfTrack*>(layer.get()))
            if (!F_saveQdfTrackLayer(element, *track, identifiers))
                return false;
    return true;
}

bool F_saveTimeSheet(const C1DGraphicSheet& sheet, const Platform::CXmlElement& root,
                     const CDataFileTable& identifiers)
{
    const Platform::CXmlElement element = F_appendChildElement(root, "graphicSheet");
    if (!sheet.F_getTitle().empty())
        F_put(element, "title", sheet.F_getTitle());
    // Both ends are written without condition because F_loadTimeSheet refuses a sheet that lacks
    // either.
    F_setTimeAttribute(element, "from", sheet.F_getPeriod().F_getStart());
    F_setTimeAttribute(element, "to", sheet.F_getPeriod().F_getEnd());
    F_setEnumAttribute(element, "legend", sheet.F_getLegend(), c_panelPositions);
    for (const auto& graphic : sheet.F_getGraphics())
    {
        // The dynamic type of the graphic decides the element's "type". A graphic of neither kind
        // is left out and the save goes on.
        if (const auto* measure = dynamic_cast<const C1DGraphicMeasure*>(graphic.get()))
        {
            if (!F_saveMeasureGraphic(element, *measure, identifiers))
                return false;
        }
        else if (const auto* enumeration = dynamic_cast<const C1DGraphicEnum*>(graphic.get()))
        {
            if (!F_saveEnumGraphic(element, *enumeration, identifiers))
                return false;
        }
    }
    return true;
}

// Decimals of the statistics' results by the field's nature name.
int32_t F_statisticsDecimals(const std::string& nature)
{
    // The names must be spelled exactly as F_getNatureName returns them, as they are compared
    // whole. The count also sets what survives a reload, because the results are read back from
    // these texts and not computed again.
    static const std::pair<const char*, int32_t> decimals[] = {
        {"latitude", 11},
        {"longitude", 11},
        {"positionCv", 6},
        {"linearAcceleration", 6},
        {"linearAccelerationSd", 6},
        {"angularSpeed", 6},
        {"angularSpeedSd", 6},
        {"scaleFactor", 6},
        {"timeDrift", 6},
        {"travelTime", 6},
        {"travelTimeSd", 6},
        {"phase", 6},
        {"fogMeasurement", 6},
        {"accMeasurement", 6},
        {"positionSd", 4},
        {"attitude", 4},
        {"attitudeSd", 4},
        {"timeLength", 4},
        {"temperature", 2},
        {"pressure", 2},
        {"enum", 0},
        {"rawFogMeasurement", 0},
        {"rawAccMeasurement", 0},
    };
    for (const auto& [name, count] : decimals)
        if (nature == name)
            return count;
    // Natures without an entry get three decimals: 1.5 is then written "1.500", while a "latitude"
    // of 1.5 gets eleven.
    return 3;
}

} // namespace

// ---- time sheets

bool F_loadSheets(Business_Project::CProject& project, const Platform::CXmlElement& root,
                  const TDataFileIdentifiers& identifiers)
{
    // Goes through the children in document order instead of one name at a time, so time and plan
    // sheets are created in the sequence in which they were saved. Other elements under the root
    // belong to other readers and are ignored; the first refused sheet ends the loading.
    for (const Platform::CXmlElement& element : root.F_getChildren())
    {
        const std::string name = element.F_getName();
        if (name == "graphicSheet" && !F_loadTimeSheet(project, element, identifiers))
            return false;
        if (name == "plan" && !F_loadPlanSheet(project, element, identifiers))
            return false;
    }
    return true;
}

bool F_loadMeasureGraphic(const Platform::CXmlElement& element, C1DGraphicSheet& sheet,
                          const TDataFileIdentifiers& identifiers)
{
    // The nature is stated once on the graphic and handed to each curve and group created for it.
    // An unknown name refuses the graphic.
    std::string natureName;
    uint8_t nature = 0;
    if (!F_getAttribute(element, "nature", natureName) ||
        !Storage_Qdf::CQdfFieldDef::F_getNatureFromName(natureName, nature))
        return false;
    // Zero stands for "not given", in which case the graphic keeps the height it was created with.
    // The saver leaves a zero height out for the same reason.
    uint32_t height = 0;
    if (F_hasAttribute(element, "height") && !F_getUnsignedAttribute(element, "height", height))
        return false;
    double minimum = 0.0;
    double maximum = 0.0;
    const Platform::CXmlElement scale = element.F_getFirstChild("verticalScale");
    // A scale with only one limit counts as no scale, and both limits then stay 0. Two limits that
    // are present must read and differ: equal ones are how a graphic without a set scale looks in
    // memory, and the saver never writes them.
    if (scale && F_hasAttribute(scale, "min") && F_hasAttribute(scale, "max"))
    {
        if (!F_getRealAttribute(scale, "min", minimum) || !F_getRealAttribute(scale, "max", maximum) ||
            minimum == maximum)
            return false;
        // A reversed scale, as former saves could write it, is taken the right way up.
        if (maximum < minimum)
            std::swap(minimum, maximum);
    }
    // The sheet creates a measure graphic with its first curve or group, so the graphic is made
    // when the first of them is read.
    C1DGraphicMeasure* graphic = nullptr;
    // Height and scale were read before there was a graphic to hold them, so they are applied
    // here, at the moment of creation. Both readers below go through this, whichever of them comes
    // first.
    const auto made = [&](C1DGraphicMeasure* created)
    {
        graphic = created;
        if (height > 0)
            graphic->P_setHeight(height);
        graphic->P_setVerticalScale(minimum, maximum);
    };
    // Keyed by the XML node and not by the wrapper, because the second pass over the groups gets
    // new wrapper objects around the same nodes.
    std::map<_xmlNode*, C1DCurveGroup*> groups;
    // Reads a curve that stands on its own and so names its own file, channel, field and scale
    // factor. Curves inside a group take these from the group and are read in readGroup.
    const auto readFreeCurve = [&](const Platform::CXmlElement& curveElement)
    {
        std::string identifier;
        std::string channel;
        std::string field;
        double factor = 1.0;
        if (!F_getRequired(curveElement, {"dataFile", "channel", "field"}, {&identifier, &channel, &field}) ||
            !F_getRealAttribute(curveElement, "scaleFactor", factor))
            return false;
        const std::string label = curveElement.F_getText();
        const CQdfDataFile* dataFile = F_findFile(identifiers, identifier);
        if (dataFile == nullptr)
            return false;
        C1DCurve* curve = nullptr;
        if (graphic == nullptr)
        {
            // The first curve comes into being together with the graphic, so it is fetched from
            // the graphic's list instead of being added; adding it again would make it appear
            // twice.
            made(sheet.F_addMeasureGraphic(std::string(), dataFile, channel, field, nature, label, nullptr));
            curve = graphic->F_getCurves().empty() ? nullptr : graphic->F_getCurves().front();
        }
        else
            curve = graphic->F_addCurve(dataFile, channel, field, label, nature);
        if (curve == nullptr)
            return false;
        curve->P_setScaleFactor(factor);
        return F_loadCurveStyle(curveElement, *curve);
    };
    // Reads a group's shared description, creates the group, then adds one curve for each "curve"
    // child. The "hide" children are left for the second pass.
    const auto readGroup = [&](const Platform::CXmlElement& groupElement)
    {
        std::string identifier;
        std::string channel;
        std::string field;
        std::string groupingField;
        double factor = 1.0;
        if (!F_getRequired(groupElement, {"dataFile", "channel", "field", "groupingField"},
                           {&identifier, &channel, &field, &groupingField}) ||
            !F_getRealAttribute(groupElement, "scaleFactor", factor))
            return false;
        std::string label;
        // Unlike a curve, a group has its label in a child element. Without that child the label
        // is empty, which is accepted.
        if (const Platform::CXmlElement labelElement = groupElement.F_getFirstChild("label"))
            label = labelElement.F_getText();
        const CQdfDataFile* dataFile = F_findFile(identifiers, identifier);
        if (dataFile == nullptr)
            return false;
        C1DCurveGroup* group = nullptr;
        if (graphic == nullptr)
        {
            // This overload, with the grouping field, makes the graphic start with a group instead
            // of a free curve; the group is then fetched from the graphic's list as its first.
            made(sheet.F_addMeasureGraphic(std::string(), dataFile, channel, field, groupingField, nature,
                                           label, nullptr));
            group = graphic->F_getCurveGroups().empty() ? nullptr : graphic->F_getCurveGroups().front().get();
        }
        else
            group = graphic->F_addCurveGroup(dataFile, channel, field, groupingField, label, nature);
        if (group == nullptr)
            return false;
        group->P_setScaleFactor(factor);
        // Recorded as soon as the group exists, so that the hidden values can be applied to it
        // later.
        groups[groupElement.F_native()] = group;
        // The grouping value is all that tells the curves of a group apart, so it is required.
        // Label and style belong to the curve; file, channel, field and factor come from the
        // group.
        for (const Platform::CXmlElement& curveElement : groupElement.F_getChildren("curve"))
        {
            int32_t value = 0;
            if (!F_getIntAttribute(curveElement, "groupingValue", value))
                return false;
            C1DCurve* curve = group->F_addCurve(value);
            if (curve == nullptr)
                return false;
            curve->P_setLabel(curveElement.F_getText());
            if (!F_loadCurveStyle(curveElement, *curve))
                return false;
        }
        return true;
    };
    // One loop over both kinds keeps the curves in file order, and whichever child comes first
    // creates the graphic. Children with other names, such as "verticalScale", pass through
    // untouched.
    for (const Platform::CXmlElement& child : element.F_getChildren())
    {
        const std::string name = child.F_getName();
        if ((name == "curve" && !readFreeCurve(child)) || (name == "group" && !readGroup(child)))
            return false;
    }
    // Hidden values are applied only after every curve of every group has been added. An
    // unreadable "value" is passed over, so the worst outcome is a curve that shows, not a project
    // that fails to load.
    for (const Platform::CXmlElement& groupElement : element.F_getChildren("group"))
    {
        const auto found = groups.find(groupElement.F_native());
        if (found == groups.end())
            continue;
        for (const Platform::CXmlElement& hide : groupElement.F_getChildren("hide"))
        {
            int32_t value = 0;
            if (F_getIntAttribute(hide, "value", value))
                found->second->P_hideGroupingValue(value);
        }
    }
    // A graphic that ends up without curves is taken off the sheet again, and this still counts as
    // success. If the element had neither curves nor groups, no graphic was ever made and the
    // sheet is unchanged.
    if (graphic != nullptr && graphic->F_getCurves().empty())
        sheet.F_removeGraphic(graphic);
    return true;
}

bool F_loadEnumGraphic(const Platform::CXmlElement& element, C1DGraphicSheet& sheet,
                       const TDataFileIdentifiers& identifiers)
{
    std::string identifier;
    std::string channel;
    std::string field;
    std::string enumeration;
    if (!F_getRequired(element, {"dataFile", "channel", "field", "enum"},
                       {&identifier, &channel, &field, &enumeration}))
        return false;
    // The title may be the element's own text or a "title" child. The child wins when both exist,
    // even if it is empty; it is the form the saver writes.
    std::string title = element.F_getText();
    uint32_t height = 0;
    if (F_hasAttribute(element, "height") && !F_getUnsignedAttribute(element, "height", height))
        return false;
    if (const Platform::CXmlElement titleElement = element.F_getFirstChild("title"))
        title = titleElement.F_getText();
    const CQdfDataFile* dataFile = F_findFile(identifiers, identifier);
    if (dataFile == nullptr)
        return false;
    // The last step that can fail, after the attributes and the file are known to be good, so a
    // refused element adds no graphic to the sheet.
    C1DGraphicEnum* graphic = sheet.F_addEnumGraphic(title, dataFile, channel, field, enumeration, nullptr);
    if (graphic == nullptr)
        return false;
    if (height > 0)
        graphic->P_setHeight(height);
    return true;
}

bool F_saveSheets(const Business_Project::CProject& project, const Platform::CXmlElement& root,
                  const CDataFileTable& identifiers)
{
    // Uses the project's combined list of sheets, which keeps both kinds in their common order;
    // F_loadSheets relies on the order of the elements to rebuild it. A sheet of neither kind is
    // skipped.
    for (const Business_Project::CSheet* sheet : project.F_getSheets())
    {
        if (const auto* time = dynamic_cast<const C1DGraphicSheet*>(sheet))
        {
            if (!F_saveTimeSheet(*time, root, identifiers))
                return false;
        }
        else if (const auto* plan = dynamic_cast<const Business_Plan::CPlanSheet*>(sheet))
        {
            if (!F_savePlanSheet(*plan, root, identifiers))
                return false;
        }
    }
    return true;
}

bool F_saveMeasureGraphic(const Platform::CXmlElement& sheet, const C1DGraphicMeasure& graphic,
                          const CDataFileTable& identifiers)
{
    const Platform::CXmlElement element = F_appendChildElement(sheet, "graphic");
    F_put(element, "type", "measure");
    F_put(element, "nature", Storage_Qdf::CQdfFieldDef::F_getNatureName(graphic.F_getNature()));
    if (graphic.F_getHeight() != 0)
        F_put(element, "height", std::to_string(graphic.F_getHeight()));
    const double minimum = graphic.F_getVerticalMinimum();
    const double maximum = graphic.F_getVerticalMaximum();
    // Equal limits mean that no scale is set. They are left out because the loader would refuse
    // them.
    if (minimum != maximum)
    {
        // Written the right way up, so that the file always reads back.
        Platform::CXmlElement scale;
        F_getOrCreateChildElement(element, "verticalScale", scale);
        F_setNumberAttribute(scale, "min", std::min(minimum, maximum));
        F_setNumberAttribute(scale, "max", std::max(minimum, maximum));
    }
    // Remembers the element made for each group, so that later curves of the same group go into it
    // instead of opening a second one.
    std::map<const C1DCurveGroup*, Platform::CXmlElement> groups;
    // The list holds free and grouped curves together. For a free curve followed by two curves of
    // one group, the result is a "curve" and then a "group" with two "curve" children. A group is
    // written where its first curve stands, and one without curves in this list is not written.
    for (const C1DCurve* curve : graphic.F_getCurves())
    {
        if (curve->F_getGroupingField().empty())
        {
            if (!F_saveCurve(element, *curve, identifiers))
                return false;
            continue;
        }
        // Finds the group that owns the curve. A curve that names a grouping field but has no
        // owner could not be described in the file, so the save fails.
        const C1DCurveGroup* group = graphic.F_findCurve(curve);
        if (group == nullptr)
            return false;
        auto found = groups.find(group);
        if (found == groups.end())
        {
            const Platform::CXmlElement groupElement = F_appendChildElement(element, "group");
            if (!F_setDataFileAttribute(groupElement, group->F_getDataFile(), identifiers))
                return false;
            F_put(groupElement, "channel", group->F_getChannel());
            F_put(groupElement, "field", group->F_getField());
            F_put(groupElement, "groupingField", group->F_getGroupingField());
            F_setNumberAttribute(groupElement, "scaleFactor", group->F_getScaleFactor());
            F_putText(F_appendChildElement(groupElement, "label"), group->F_getLabel());
            // Their place before the curves has no effect on loading, which handles "hide"
            // children in a pass of its own.
            for (const int32_t value : group->F_getHiddenGroupingValues())
                F_put(F_appendChildElement(groupElement, "hide"), "value", std::to_string(value));
            found = groups.emplace(group, groupElement).first;
        }
        if (!F_saveCurve(found->second, *curve, identifiers))
            return false;
    }
    return true;
}

bool F_saveCurve(const Platform::CXmlElement& parent, const C1DCurve& curve,
                 const CDataFileTable& identifiers)
{
    const Platform::CXmlElement element = F_appendChildElement(parent, "curve");
    // Tested for grouped curves too, although only free ones write the identifier. It also lets
    // the "dataFile" write below go without a check of its result.
    if (identifiers.F_find(curve.F_getDataFile()) == nullptr)
        return false;
    // A grouped curve stores just its value, as the rest is on the enclosing "group" element. A
    // free curve must carry all four attributes, or readFreeCurve refuses it.
    if (!curve.F_getGroupingField().empty())
        F_put(element, "groupingValue", std::to_string(curve.F_getGroupingValue()));
    else
    {
        F_setDataFileAttribute(element, curve.F_getDataFile(), identifiers);
        F_put(element, "channel", curve.F_getChannel());
        F_put(element, "field", curve.F_getField());
        F_setNumberAttribute(element, "scaleFactor", curve.F_getScaleFactor());
    }
    const Business_Graphics::CGraphicPen& pen = curve.F_getPen();
    const Business_Graphics::CGraphicMarker& marker = curve.F_getMarker();
    // The full style is written even where it equals the loader's defaults, so a change of those
    // defaults does not alter saved curves.
    F_setColourAttribute(element, "color", pen.F_getColour());
    F_put(element, "lineStyle", Business_Graphics::F_penStyleToText(pen.F_getStyle()));
    F_setFloatAttribute(element, "lineWidth", pen.F_getWidth());
    F_setEnumAttribute(element, "marker", marker.F_getStyle(), c_markerStyles);
    F_setFloatAttribute(element, "markerSize", marker.F_getSize());
    F_setColourAttribute(element, "markerLineColor", marker.F_getLineColour());
    F_setColourAttribute(element, "markerFillColor", marker.F_getFillColour());
    return F_putText(element, curve.F_getLabel());
}

bool F_saveEnumGraphic(const Platform::CXmlElement& sheet, const C1DGraphicEnum& graphic,
                       const CDataFileTable& identifiers)
{
    const Platform::CXmlElement element = F_appendChildElement(sheet, "graphic");
    // Checked before any attribute is written, so that F_setDataFileAttribute below cannot fail
    // and its result needs no test.
    if (identifiers.F_find(graphic.F_getDataFile()) == nullptr)
        return false;
    F_put(element, "type", "enum");
    F_setDataFileAttribute(element, graphic.F_getDataFile(), identifiers);
    F_put(element, "channel", graphic.F_getChannel());
    F_put(element, "field", graphic.F_getField());
    F_put(element, "enum", graphic.F_getEnumeration());
    if (graphic.F_getHeight() != 0)
        F_put(element, "height", std::to_string(graphic.F_getHeight()));
    return F_putText(F_appendChildElement(element, "title"), graphic.F_getTitle());
}

// ---- plan layers

bool F_loadQdfTrackLayer(const Platform::CXmlElement& element, Business_Plan::CPlanSheet& plan,
                         const TDataFileIdentifiers& identifiers)
{
    // The starting value never takes effect: "visible" is required, and a layer without it is
    // refused.
    bool visible = true;
    std::string label;
    std::string identifier;
    std::string channel;
    std::string latitude;
    std::string longitude;
    if (!F_getBoolAttribute(element, "visible", visible) ||
        !F_getRequired(element, {"label", "dataFile", "channel", "latitude", "longitude"},
                       {&label, &identifier, &channel, &latitude, &longitude}))
        return false;
    const CQdfDataFile* dataFile = F_findFile(identifiers, identifier);
    if (dataFile == nullptr)
        return false;
    Business_Plan::CPlanLayerQdfTrack* layer =
        plan.F_addQdfTrackLayer(dataFile, channel, latitude, longitude);
    if (layer == nullptr)
        return false;
    layer->P_setLabel(label);
    layer->P_setVisible(visible);
    // Without a "pen" or "marker" child the layer keeps the one it was created with. A child that
    // is present has to be complete. The layer is already in the plan here, so a refusal leaves it
    // there.
    if (const Platform::CXmlElement pen = element.F_getFirstChild("pen"))
        if (!F_loadPen(pen, layer->F_getPen()))
            return false;
    if (const Platform::CXmlElement marker = element.F_getFirstChild("marker"))
        if (!F_loadMarker(marker, layer->F_getMarker()))
            return false;
    return true;
}

bool F_loadPen(const Platform::CXmlElement& element, Business_Graphics::CGraphicPen& pen)
{
    // All three attributes are required, whereas a curve's style has defaults for all but the
    // colour. The pen is assigned last and as a whole, so a refusal does not change it.
    int32_t style = 0;
    uint32_t colour = 0;
    float width = 0.0f;
    if (!F_getEnumAttribute(element, "style", style, c_penStyles, false) ||
        !F_getColourAttribute(element, "color", colour) || !F_getFloatAttribute(element, "width", width))
        return false;
    pen = Business_Graphics::CGraphicPen(style, colour, width);
    return true;
}

bool F_loadMarker(const Platform::CXmlElement& element, Business_Graphics::CGraphicMarker& marker)
{
    // Follows the same rule as F_loadPen: four required attributes, and the marker is replaced
    // only when all of them read.
    int32_t style = 0;
    uint32_t line = 0;
    uint32_t fill = 0;
    float size = 0.0f;
    if (!F_getEnumAttribute(element, "style", style, c_markerStyles, false) ||
        !F_getColourAttribute(element, "lineColor", line) ||
        !F_getColourAttribute(element, "fillColor", fill) || !F_getFloatAttribute(element, "size", size))
        return false;
    marker = Business_Graphics::CGraphicMarker(style, line, fill, size);
    return true;
}

bool F_saveQdfTrackLayer(const Platform::CXmlElement& plan, const Business_Plan::CPlanLayerQdfTrack& layer,
                         const CDataFileTable& identifiers)
{
    const Platform::CXmlElement element = F_appendChildElement(plan, "layer");
    F_put(element, "type", "qdfTrack");
    if (identifiers.F_find(layer.F_getDataFile()) == nullptr)
        return false;
    F_setBoolAttribute(element, "visible", layer.F_isVisible());
    F_put(element, "label", layer.F_getLabel());
    F_setDataFileAttribute(element, layer.F_getDataFile(), identifiers);
    F_put(element, "channel", layer.F_getChannel());
    F_put(element, "latitude", layer.F_getLatitudeField());
    F_put(element, "longitude", layer.F_getLongitudeField());
    // Both children are created before either is filled, so the layer has its "pen" and "marker"
    // in this order. The marker is written only if the pen was.
    Platform::CXmlElement pen;
    F_getOrCreateChildElement(element, "pen", pen);
    Platform::CXmlElement marker;
    F_getOrCreateChildElement(element, "marker", marker);
    return F_savePen(pen, layer.F_getPen()) && F_saveMarker(marker, layer.F_getMarker());
}

bool F_savePen(const Platform::CXmlElement& element, const Business_Graphics::CGraphicPen& pen)
{
    // Width is rounded to six decimals here, while a curve's "lineWidth" keeps its exact float.
    // The chain stops at the first attribute that cannot be written.
    return F_setEnumAttribute(element, "style", pen.F_getStyle(), c_penStyles) &&
           F_setColourAttribute(element, "color", pen.F_getColour()) &&
           F_put(element, "width", F_formatDouble(pen.F_getWidth(), 6));
}

bool F_saveMarker(const Platform::CXmlElement& element, const Business_Graphics::CGraphicMarker& marker)
{
    // Writes the four attributes that F_loadMarker requires; leaving one out would make the layer
    // unreadable.
    return F_setEnumAttribute(element, "style", marker.F_getStyle(), c_markerStyles) &&
           F_setColourAttribute(element, "lineColor", marker.F_getLineColour()) &&
           F_setColourAttribute(element, "fillColor", marker.F_getFillColour()) &&
           F_put(element, "size", F_formatDouble(marker.F_getSize(), 6));
}

// ---- instant values, statistics, spatial reference

bool F_loadInstantValues(Business_Project::CProject& project, const Platform::CXmlElement& root,
                         const TDataFileIdentifiers& identifiers)
{
    // Accepts several "instantValues" elements and adds their items in file order, although the
    // saver gathers them all in one.
    for (const Platform::CXmlElement& values : root.F_getChildren("instantValues"))
        for (const Platform::CXmlElement& item : values.F_getChildren())
        {
            const std::string name = item.F_getName();
            if (name != "measure" && name != "enum")
                continue;
            std::string identifier;
            std::string channel;
            std::string field;
            std::string kind;
            // The fourth attribute depends on the item: a measure has a "nature", an enum item the
            // name of its enumeration. Both land in the same string, which only a measure then
            // converts to a nature code.
            if (!F_getRequired(item, {"dataFile", "channel", "field", name == "measure" ? "nature" : "enum"},
                               {&identifier, &channel, &field, &kind}))
                return false;
            uint8_t nature = 0;
            if (name == "measure" && !Storage_Qdf::CQdfFieldDef::F_getNatureFromName(kind, nature))
                return false;
            const CQdfDataFile* dataFile = F_findFile(identifiers, identifier);
            if (dataFile == nullptr)
                return false;
            if (name == "measure")
                project.F_getInstantValues().F_addMeasureItem(dataFile, channel, field, nature);
            else
                project.F_getInstantValues().F_addEnumItem(dataFile, channel, field, kind);
        }
    return true;
}

bool F_saveInstantValues(const Platform::CXmlElement& root, const Business_Project::CProject& project,
                         const CDataFileTable& identifiers)
{
    // Stays empty until the first item that can be written turns up, so a project without such
    // items gets no "instantValues" element at all.
    Platform::CXmlElement values;
    for (const auto& item : project.F_getInstantValues().F_getItems())
    {
        const auto* measure = dynamic_cast<const Business_InstantValues::CIVItemMeasure*>(item.get());
        const auto* enumeration = dynamic_cast<const Business_InstantValues::CIVItemEnum*>(item.get());
        // An item of another kind is skipped before the parent is created. Past this test exactly
        // one of the two pointers decides the element's name and its last attribute.
        if (measure == nullptr && enumeration == nullptr)
            continue;
        if (!values)
            values = F_appendChildElement(root, "instantValues");
        const Platform::CXmlElement element =
            F_appendChildElement(values, measure != nullptr ? "measure" : "enum");
        if (!F_setDataFileAttribute(element, item->F_getDataFile(), identifiers))
            return false;
        F_put(element, "channel", item->F_getChannel());
        F_put(element, "field", item->F_getField());
        if (measure != nullptr)
            F_put(element, "nature", Storage_Qdf::CQdfFieldDef::F_getNatureName(measure->F_getNature()));
        else
            F_put(element, "enum", enumeration->F_getEnumeration());
    }
    return true;
}

bool F_loadStatistics(Business_Project::CProject& project, const Platform::CXmlElement& root,
                      const TDataFileIdentifiers& identifiers)
{
    for (const Platform::CXmlElement& element : root.F_getChildren("statistics"))
    {
        std::string label;
        std::string identifier;
        std::string channel;
        std::string field;
        std::string natureName;
        if (!F_getRequired(element, {"label", "dataFile", "channel", "field", "nature"},
                           {&label, &identifier, &channel, &field, &natureName}))
            return false;
        std::string groupingField;
        int32_t groupingValue = 0;
        // The value is looked for only when there is a grouping field, and is then required.
        // Without the field the statistic is ungrouped and the value stays 0.
        if (F_getAttribute(element, "groupingField", groupingField) &&
            !F_getIntAttribute(element, "groupingValue", groupingValue))
            return false;
        CProcessingTime from;
        CProcessingTime to;
        uint8_t nature = 0;
        if (!F_readTime(element, "from", from) || !F_readTime(element, "to", to) ||
            !Storage_Qdf::CQdfFieldDef::F_getNatureFromName(natureName, nature))
            return false;
        uint32_t count = 0;
        // Results are optional and remain 0 when their child is missing. The order of the names
        // fixes the index of each result, and the setters at the end depend on it: index 3, for
        // instance, is the median.
        std::array<double, 5> results{};
        const char* const names[] = {"min", "max", "mean", "median", "sd"};
        if (const Platform::CXmlElement countElement = element.F_getFirstChild("count"))
            if (!F_getUnsignedNodeValue(countElement, count))
                return false;
        for (std::size_t index = 0; index < results.size(); ++index)
            if (const Platform::CXmlElement child = element.F_getFirstChild(names[index]))
                if (!F_getRealNodeValue(child, results[index]))
                    return false;
        const CQdfDataFile* dataFile = F_findFile(identifiers, identifier);
        if (dataFile == nullptr)
            return false;
        // The project creates the statistic from its definition alone; nature, count and results
        // are then set from the file, so loading needs no pass over the data.
        Business_Project::CStatistics* statistics =
            project.F_addStatistics(from, to, label, dataFile, channel, field, groupingField, groupingValue);
        if (statistics == nullptr)
            return false;
        statistics->P_setNature(nature);
        statistics->P_setCount(count);
        statistics->P_setMin(results[0]);
        statistics->P_setMax(results[1]);
        statistics->P_setMean(results[2]);
        statistics->P_setMedian(results[3]);
        statistics->P_setSd(results[4]);
    }
    return true;
}

bool F_saveStatistics(const Business_Project::CProject& project, const Platform::CXmlElement& root,
                      const CDataFileTable& identifiers)
{
    for (const auto& statistics : project.F_getStatistics())
    {
        const Platform::CXmlElement element = F_appendChildElement(root, "statistics");
        F_put(element, "label", statistics->F_getLabel());
        if (!F_setDataFileAttribute(element, statistics->F_getDataFile(), identifiers))
            return false;
        F_put(element, "channel", statistics->F_getChannel());
        F_put(element, "field", statistics->F_getField());
        // A statistic made without its nature takes the field's from the data model, if it has it.
        uint8_t natureCode = statistics->F_getNature();
        if (natureCode == 0)
            if (const Business_DataModel::CDataMeasureDef* measure = project.F_getDataModel().F_findMeasure(
                    statistics->F_getDataFile(), statistics->F_getChannel(), statistics->F_getField()))
                natureCode = measure->F_getNature();
        // Used twice: as the attribute, and further down to choose the decimals of the results.
        const std::string nature = Storage_Qdf::CQdfFieldDef::F_getNatureName(natureCode);
        F_put(element, "nature", nature);
        if (!statistics->F_getGroupingField().empty())
        {
            F_put(element, "groupingField", statistics->F_getGroupingField());
            F_put(element, "groupingValue", std::to_string(statistics->F_getGroupingValue()));
        }
        // The pairs tie each attribute name to its time. The loader requires both, so an unusable
        // end fails the save instead of being left out as in a plan.
        for (const auto& [name, time] :
             {std::pair<const char*, const CProcessingTime*>{"from", &statistics->F_getFrom()},
              std::pair<const char*, const CProcessingTime*>{"to", &statistics->F_getTo()}})
        {
            if (!time->F_isUsable())
                return false;
            // Ticks are turned into seconds with four decimals, so 12.34564 s is written "12.3456"
            // and the finer ticks are lost on reload. Sheets use F_formatSpanSeconds, which keeps
            // them.
            F_put(element, name,
                  F_formatDouble(static_cast<double>(time->F_getElapsedTime().F_getTicks()) /
                                     static_cast<double>(Tools_DateTime::c_ticksPerSecond),
                                 4));
        }
        Platform::CXmlElement child;
        F_getOrCreateChildElement(element, "count", child);
        F_setUnsignedNodeValue(child, statistics->F_getCount());
        const int32_t decimals = F_statisticsDecimals(nature);
        // The names must match those F_loadStatistics looks for. Their order in the file is free,
        // because the loader finds each child by name.
        const std::pair<const char*, double> results[] = {
            {"min", statistics->F_getMin()},   {"max", statistics->F_getMax()},
            {"mean", statistics->F_getMean()}, {"median", statistics->F_getMedian()},
            {"sd", statistics->F_getSd()},
        };
        for (const auto& [name, value] : results)
        {
            // The same wrapper is pointed at each new child in turn; the elements themselves stay
            // in the document.
            F_getOrCreateChildElement(element, name, child);
            F_putText(child, F_formatDouble(value, decimals));
        }
    }
    return true;
}

bool F_loadSpatialReference(Business_Project::CProject& project, const Platform::CXmlElement& root)
{
    const Platform::CXmlElement element = root.F_getFirstChild("spatialReference");
    // A project without a spatial reference is valid, so this succeeds and leaves the project's
    // own setting as it was.
    if (!element)
        return true;
    std::string name;
    int32_t syntax = 0;
    if (!F_getAttribute(element, "name", name) ||
        !F_getEnumAttribute(element, "syntax", syntax, c_spatialReferenceSyntaxes, false))
        return false;
    // The definition is the element's text, taken as it stands. Whether it suits the stated syntax
    // is not checked here.
    project.P_setSpatialReference(name, syntax, element.F_getText());
    return true;
}

bool F_saveSpatialReference(const Business_Project::CProject& project, const Platform::CXmlElement& root)
{
    const Business_Positioning::CSpatialReference* reference = project.F_getSpatialReference();
    if (reference == nullptr)
        return true;
    Platform::CXmlElement element;
    // Asks for an existing element before creating one, since the loader reads only the first
    // "spatialReference" under the root.
    F_getOrCreateChildElement(root, "spatialReference", element);
    F_put(element, "name", reference->F_getName());
    F_setEnumAttribute(element, "syntax", reference->F_getSyntax(), c_spatialReferenceSyntaxes);
    return F_putText(element, reference->F_getDefinition());
}

} // namespace Storage_Xml

#pragma once

#include "business/project/project.h"
#include "business/views/1d_curve.h"
#include "business/views/1d_graphic_enum.h"
#include "business/views/1d_graphic_measure.h"
#include "business/views/1d_graphic_sheet.h"
#include "business/views/graphic_marker.h"
#include "business/views/graphic_pen.h"
#include "business/views/plan_layer_qdf_track.h"
#include "business/views/plan_sheet.h"
#include "platform/xml_element.h"
#include "storage_xml/job/data_file_table.h"
#include "storage_xml/project/project_storage_codecs.h"

// The view sections of the GUI project file: time sheets ("graphicSheet") and plan sheets ("plan")
// in the project's sheet order, the instant values, the statistics and the spatial reference.
// Each answers a success flag; a failed DOM operation raises CDomException, which the entry points
// turn into the storage's error object.
namespace Storage_Xml
{

// Every "graphicSheet" and "plan" of the root, in document order.
bool F_loadSheets(Business_Project::CProject& project, const Platform::CXmlElement& root,
                  const TDataFileIdentifiers& identifiers);
// A graphic that ends without any curve is left out of the sheet; that is no failure.
bool F_loadMeasureGraphic(const Platform::CXmlElement& element, Business_Graphics::C1DGraphicSheet& sheet,
                          const TDataFileIdentifiers& identifiers);
bool F_loadEnumGraphic(const Platform::CXmlElement& element, Business_Graphics::C1DGraphicSheet& sheet,
                       const TDataFileIdentifiers& identifiers);
bool F_loadQdfTrackLayer(const Platform::CXmlElement& element, Business_Plan::CPlanSheet& plan,
                         const TDataFileIdentifiers& identifiers);
// All attributes or nothing: the pen or marker changes only when every one reads.
bool F_loadPen(const Platform::CXmlElement& element, Business_Graphics::CGraphicPen& pen);
bool F_loadMarker(const Platform::CXmlElement& element, Business_Graphics::CGraphicMarker& marker);

// Every sheet of the project in order; a data file without identifier fails.
bool F_saveSheets(const Business_Project::CProject& project, const Platform::CXmlElement& root,
                  const CDataFileTable& identifiers);
bool F_saveMeasureGraphic(const Platform::CXmlElement& sheet,
                          const Business_Graphics::C1DGraphicMeasure& graphic,
                          const CDataFileTable& identifiers);
bool F_saveCurve(const Platform::CXmlElement& parent, const Business_Graphics::C1DCurve& curve,
                 const CDataFileTable& identifiers);
bool F_saveEnumGraphic(const Platform::CXmlElement& sheet, const Business_Graphics::C1DGraphicEnum& graphic,
                       const CDataFileTable& identifiers);
bool F_saveQdfTrackLayer(const Platform::CXmlElement& plan, const Business_Plan::CPlanLayerQdfTrack& layer,
                         const CDataFileTable& identifiers);
bool F_savePen(const Platform::CXmlElement& element, const Business_Graphics::CGraphicPen& pen);
bool F_saveMarker(const Platform::CXmlElement& element, const Business_Graphics::CGraphicMarker& marker);

bool F_loadInstantValues(Business_Project::CProject& project, const Platform::CXmlElement& root,
                         const TDataFileIdentifiers& identifiers);
bool F_saveInstantValues(const Platform::CXmlElement& root, const Business_Project::CProject& project,
                         const CDataFileTable& identifiers);
bool F_loadStatistics(Business_Project::CProject& project, const Platform::CXmlElement& root,
                      const TDataFileIdentifiers& identifiers);
bool F_saveStatistics(const Business_Project::CProject& project, const Platform::CXmlElement& root,
                      const CDataFileTable& identifiers);
// A root without "spatialReference" leaves the project without one.
bool F_loadSpatialReference(Business_Project::CProject& project, const Platform::CXmlElement& root);
bool F_saveSpatialReference(const Business_Project::CProject& project, const Platform::CXmlElement& root);

} // namespace Storage_Xml

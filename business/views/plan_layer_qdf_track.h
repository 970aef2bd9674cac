/*
 * Describes one plan track by its data file, the names of the channel and of its two position
 * fields, and the pen and marker for drawing it. The names are copied in and have no setters,
 * while the pen and marker can be edited in place.
 */
#pragma once

#include "business/views/graphic_marker.h"
#include "business/views/graphic_pen.h"
#include "business/views/plan_layer.h"

#include <string>

namespace Business_Processing
{
class CQdfDataFile;
}

namespace Business_Plan
{

// The horizontal track of one channel of one data file: its positions drawn with a pen and a
// marker.
class CPlanLayerQdfTrack : public CPlanLayer
{
  public:
    CPlanLayerQdfTrack(CPlanSheet* owner, const Business_Processing::CQdfDataFile* dataFile,
                       const std::string& channel, const std::string& latitudeField,
                       const std::string& longitudeField, const Business_Graphics::CGraphicPen& pen,
                       const Business_Graphics::CGraphicMarker& marker)
        : CPlanLayer(owner), m_dataFile(dataFile), m_channel(channel), m_latitudeField(latitudeField),
          m_longitudeField(longitudeField), m_pen(pen), m_marker(marker)
    {
    }

    const Business_Processing::CQdfDataFile* F_getDataFile() const { return m_dataFile; }
    const std::string& F_getChannel() const { return m_channel; }
    const std::string& F_getLatitudeField() const { return m_latitudeField; }
    const std::string& F_getLongitudeField() const { return m_longitudeField; }
    // The non-const overload lets a caller restyle the track through the reference; a const track
    // gives read access.
    Business_Graphics::CGraphicPen& F_getPen() { return m_pen; }
    const Business_Graphics::CGraphicPen& F_getPen() const { return m_pen; }
    Business_Graphics::CGraphicMarker& F_getMarker() { return m_marker; }
    const Business_Graphics::CGraphicMarker& F_getMarker() const { return m_marker; }

  private:
    // Not owned. The sheet compares this address to find the tracks to delete when a data file is
    // removed.
    const Business_Processing::CQdfDataFile* m_dataFile;
    std::string m_channel;
    std::string m_latitudeField;
    std::string m_longitudeField;
    Business_Graphics::CGraphicPen m_pen;
    Business_Graphics::CGraphicMarker m_marker;
};

} // namespace Business_Plan

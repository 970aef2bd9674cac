#pragma once

#include "business/project/owned_list.h"
#include "business/time/processing_period.h"
#include "business/views/plan_layer.h"
#include "business/views/sheet.h"

#include <cstdint>
#include <string>

namespace Business_Processing
{
class CQdfDataFile;
}

namespace Business_Plan
{

class CPlanLayerQdfTrack;

enum E_panelPosition : int32_t
{
    E_panelNone = 0,
    E_panelLeft = 1,
    E_panelRight = 2,
};

enum E_positionType : int32_t
{
    E_positionWgs84 = 0,
    E_positionProjected = 1,
};

// One plan view: a map-like sheet of ordered layers with its display settings.
class CPlanSheet : public Business_Project::CSheet
{
  public:
    // Title "plan view", open period, panels on the left, projected positions, no layer.
    CPlanSheet();
    CPlanSheet(const CPlanSheet&) = delete;
    CPlanSheet& operator=(const CPlanSheet&) = delete;

    const std::string& F_getTitle() const { return m_title; }
    void P_setTitle(const std::string& title) { m_title = title; }
    const Business_Processing::CProcessingPeriod& F_getPeriod() const { return m_period; }
    void P_setPeriod(const Business_Processing::CProcessingPeriod& period) { m_period = period; }
    int32_t F_getScalePlacement() const { return m_scalePlacement; }
    void P_setScalePlacement(int32_t placement) { m_scalePlacement = placement; }
    int32_t F_getPositionPanelPlacement() const { return m_positionPanelPlacement; }
    void P_setPositionPanelPlacement(int32_t placement) { m_positionPanelPlacement = placement; }
    int32_t F_getPositionType() const { return m_positionType; }
    void P_setPositionType(int32_t type) { m_positionType = type; }
    double F_getCentreEasting() const { return m_centreEasting; }
    double F_getCentreNorthing() const { return m_centreNorthing; }
    bool F_isCentreSet() const { return m_centreSet; }
    void P_setCentre(double easting, double northing)
    {
        m_centreEasting = easting;
        m_centreNorthing = northing;
        m_centreSet = true;
    }
    // The view centres the sheet anew the next time it draws it.
    void P_clearCentre() { m_centreSet = false; }
    double F_getResolution() const { return m_resolution; }
    void P_setResolution(double resolution) { m_resolution = resolution; }
    bool F_isAutomaticProjection() const { return m_automaticProjection; }
    void P_setAutomaticProjection(bool automatic) { m_automaticProjection = automatic; }

    const Business::TOwnedList<CPlanLayer>& F_getLayers() const { return m_layers; }
    // Appends a track with the next pen colour and the next marker colour of the palette.
    CPlanLayerQdfTrack* F_addQdfTrackLayer(const Business_Processing::CQdfDataFile* dataFile,
                                           const std::string& channel, const std::string& latitudeField,
                                           const std::string& longitudeField);
    bool F_removeLayer(const CPlanLayer* layer);
    // Deletes the tracks of that data file; the other layers keep their order.
    void P_removeDataFile(const Business_Processing::CQdfDataFile* dataFile);
    // Each answers false, changing nothing, when the layer is not in the sheet or already where
    // the move would put it.
    bool F_moveLayerUp(const CPlanLayer* layer);
    bool F_moveLayerToEnd(const CPlanLayer* layer);
    bool F_moveLayerToFront(const CPlanLayer* layer);
    bool F_moveLayerDown(const CPlanLayer* layer);
    CPlanLayer* F_getLayerAfter(const CPlanLayer* layer) const;

  private:
    // The index of the layer; -1 when the sheet does not hold it.
    int F_indexOf(const CPlanLayer* layer) const;

    std::string m_title;
    Business_Processing::CProcessingPeriod m_period;
    int32_t m_scalePlacement = E_panelLeft;
    int32_t m_positionPanelPlacement = E_panelLeft;
    int32_t m_positionType = E_positionProjected;
    Business::TOwnedList<CPlanLayer> m_layers;
    uint16_t m_penPaletteIndex = 0;
    uint16_t m_markerPaletteIndex = 2;
    double m_centreEasting = 0.0;
    double m_centreNorthing = 0.0;
    bool m_centreSet = false;
    double m_resolution = 100.0;
    bool m_automaticProjection = false;
};

} // namespace Business_Plan

/*
 * Keeps the layers of a plan view in a list whose order is the layer order, and adds, removes and
 * reorders them. The sheet owns the layers; callers hold plain pointers and name a layer by its
 * address. The moves and the neighbour lookup first turn that address into an index and give up
 * when there is none. Layers call back into the sheet for their own move down and next layer.
 */
#include "business/views/plan_sheet.h"

#include "business/views/graphic_styles.h"
#include "business/views/plan_layer_qdf_track.h"

#include <memory>
#include <utility>

namespace Business_Plan
{

using Business_Processing::CProcessingPeriod;
using Business_Processing::CProcessingTime;

CPlanSheet::CPlanSheet()
    : m_title("plan view"),
      m_period(CProcessingTime(CProcessingTime::E_undefined), CProcessingTime(CProcessingTime::E_undefined))
{
}

int CPlanSheet::F_indexOf(const CPlanLayer* layer) const
{
    for (std::size_t i = 0; i < m_layers.size(); ++i)
    {
        // Compared by address, so a null or foreign layer runs through to -1.
        if (m_layers[i].get() == layer)
            return static_cast<int>(i);
    }
    return -1;
}

CPlanLayerQdfTrack* CPlanSheet::F_addQdfTrackLayer(const Business_Processing::CQdfDataFile* dataFile,
                                                   const std::string& channel,
                                                   const std::string& latitudeField,
                                                   const std::string& longitudeField)
{
    // Pen and marker keep separate palette positions, starting at 0 and 2, so the two colours of a
    // track are drawn independently.
    const uint32_t penColour = Business_Graphics::F_takePaletteColour(m_penPaletteIndex);
    const uint32_t markerColour = Business_Graphics::F_takePaletteColour(m_markerPaletteIndex);
    auto layer = std::make_unique<CPlanLayerQdfTrack>(
        this, dataFile, channel, latitudeField, longitudeField,
        Business_Graphics::CGraphicPen(Business_Graphics::E_penSolid, penColour, 1.0f),
        Business_Graphics::CGraphicMarker(Business_Graphics::E_markerNone, markerColour, markerColour, 9.0f));
    CPlanLayerQdfTrack* added = layer.get();
    m_layers.push_back(std::move(layer));
    return added;
}

bool CPlanSheet::F_removeLayer(const CPlanLayer* layer)
{
    return Business::F_removeOwned(m_layers, layer);
}

void CPlanSheet::P_removeDataFile(const Business_Processing::CQdfDataFile* dataFile)
{
    std::erase_if(m_layers,
                  [dataFile](const std::unique_ptr<CPlanLayer>& layer)
                  {
                      // A layer of another class casts to null and is kept.
                      const auto* track = dynamic_cast<const CPlanLayerQdfTrack*>(layer.get());
                      return track != nullptr && track->F_getDataFile() == dataFile;
                  });
}

bool CPlanSheet::F_moveLayerUp(const CPlanLayer* layer)
{
    const int index = F_indexOf(layer);
    // One test covers both refusals: -1 for a layer not held, 0 for the first one.
    if (index <= 0)
        return false;
    // Swaps the owning pointers, not the layers, so pointers held by callers stay good.
    std::swap(m_layers[index], m_layers[index - 1]);
    return true;
}

bool CPlanSheet::F_moveLayerDown(const CPlanLayer* layer)
{
    const int index = F_indexOf(layer);
    if (index < 0 || index + 1 >= static_cast<int>(m_layers.size()))
        return false;
    std::swap(m_layers[index], m_layers[index + 1]);
    return true;
}

bool CPlanSheet::F_moveLayerToEnd(const CPlanLayer* layer)
{
    const int index = F_indexOf(layer);
    if (index < 0 || index + 1 == static_cast<int>(m_layers.size()))
        return false;
    // Ownership is taken out first, because erasing the slot while it still held the layer would
    // delete it. With A B C D and index 1, the erase leaves A C D and the append gives A C D B.
    std::unique_ptr<CPlanLayer> moved = std::move(m_layers[index]);
    m_layers.erase(m_layers.begin() + index);
    m_layers.push_back(std::move(moved));
    return true;
}

bool CPlanSheet::F_moveLayerToFront(const CPlanLayer* layer)
{
    const int index = F_indexOf(layer);
    if (index <= 0)
        return false;
    // The same steps towards the front: A B C D with index 2 becomes C A B D.
    std::unique_ptr<CPlanLayer> moved = std::move(m_layers[index]);
    m_layers.erase(m_layers.begin() + index);
    m_layers.insert(m_layers.begin(), std::move(moved));
    return true;
}

CPlanLayer* CPlanSheet::F_getLayerAfter(const CPlanLayer* layer) const
{
    const int index = F_indexOf(layer);
    // The lower bound matters: without it, -1 would make index + 1 equal 0 and return the first
    // layer for a stranger.
    if (index < 0 || index + 1 >= static_cast<int>(m_layers.size()))
        return nullptr;
    return m_layers[index + 1].get();
}

} // namespace Business_Plan

/*
 * Checks a plan sheet's defaults, the colours it gives to new track layers, and the order of its
 * layers under moves and removals. A fixture supplies a fresh sheet and two data files per test;
 * the order tests compare the sheet's layer list, as plain pointers, with the pointers returned
 * when the layers were added.
 */
#include "business/project/qdf_data_file.h"
#include "business/time/processing_time_reference.h"
#include "business/views/plan_layer_qdf_track.h"
#include "business/views/plan_sheet.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using namespace Business_Plan;
using Business_Processing::CQdfDataFile;
using Tools_DateTime::CDateTimeSpan;

class PlanView : public ::testing::Test
{
  protected:
    std::vector<const CPlanLayer*> F_order() const
    {
        std::vector<const CPlanLayer*> order;
        for (const auto& layer : m_sheet.F_getLayers())
            order.push_back(layer.get());
        return order;
    }

    // Declared before the files, which take it in their initialisers. Members are destroyed in
    // reverse order, so the sheet goes before the files its layers were given.
    Business_Processing::CProcessingTimeReference m_reference;
    CQdfDataFile m_file{"/data/a.qdf", CDateTimeSpan(), m_reference};
    CQdfDataFile m_other{"/data/b.qdf", CDateTimeSpan(), m_reference};
    CPlanSheet m_sheet;
};

TEST_F(PlanView, NewSheetDefaultsAndLayerColours)
{
    EXPECT_EQ(m_sheet.F_getTitle(), "plan view");
    EXPECT_TRUE(m_sheet.F_getPeriod().F_getStart().F_isUndefined());
    EXPECT_TRUE(m_sheet.F_getPeriod().F_getEnd().F_isUndefined());
    EXPECT_EQ(m_sheet.F_getScalePlacement(), E_panelLeft);
    EXPECT_EQ(m_sheet.F_getPositionPanelPlacement(), E_panelLeft);
    EXPECT_EQ(m_sheet.F_getPositionType(), E_positionProjected);
    EXPECT_DOUBLE_EQ(m_sheet.F_getResolution(), 100.0);
    EXPECT_FALSE(m_sheet.F_isCentreSet());
    EXPECT_FALSE(m_sheet.F_isAutomaticProjection());

    std::vector<CPlanLayerQdfTrack*> tracks;
    // Seven layers are needed to see the pen colours come round: the seventh has the first one's.
    for (int i = 0; i < 7; ++i)
        tracks.push_back(m_sheet.F_addQdfTrackLayer(&m_file, "NAV", "latitude", "longitude"));
    // Colours hold red in the lowest byte: 0x00BD814F is red 0x4F, green 0x81 and blue 0xBD.
    EXPECT_EQ(tracks[0]->F_getPen().F_getColour(), 0x00BD814Fu);        // blue
    EXPECT_EQ(tracks[0]->F_getMarker().F_getLineColour(), 0x0059BB9Bu); // green
    EXPECT_EQ(tracks[0]->F_getMarker().F_getFillColour(), 0x0059BB9Bu);
    EXPECT_EQ(tracks[1]->F_getPen().F_getColour(), 0x004D50C0u);        // red
    EXPECT_EQ(tracks[1]->F_getMarker().F_getLineColour(), 0x00A26480u); // purple
    EXPECT_EQ(tracks[6]->F_getPen().F_getColour(), tracks[0]->F_getPen().F_getColour());
    EXPECT_EQ(tracks[0]->F_getMarker().F_getStyle(), Business_Graphics::E_markerNone);
    EXPECT_FLOAT_EQ(tracks[0]->F_getMarker().F_getSize(), 9.0f);
    EXPECT_FLOAT_EQ(tracks[0]->F_getPen().F_getWidth(), 1.0f);
    EXPECT_TRUE(tracks[0]->F_isVisible());
    EXPECT_EQ(tracks[0]->F_getOwner(), &m_sheet);
}

TEST_F(PlanView, MovesAtTheEndsChangeNothing)
{
    CPlanLayer* a = m_sheet.F_addQdfTrackLayer(&m_file, "A", "lat", "lon");
    EXPECT_EQ(a->F_getNext(), nullptr);
    CPlanLayer* b = m_sheet.F_addQdfTrackLayer(&m_file, "B", "lat", "lon");
    CPlanLayer* c = m_sheet.F_addQdfTrackLayer(&m_other, "C", "lat", "lon");
    const std::vector<const CPlanLayer*> start{a, b, c};

    // A move that has nowhere to go answers false, whether asked of the sheet or of the layer
    // itself.
    EXPECT_FALSE(m_sheet.F_moveLayerUp(a));
    EXPECT_FALSE(c->F_moveDown());
    EXPECT_FALSE(m_sheet.F_moveLayerToEnd(c));
    EXPECT_FALSE(m_sheet.F_moveLayerToFront(a));
    EXPECT_EQ(F_order(), start);

    EXPECT_EQ(a->F_getNext(), b);
    EXPECT_TRUE(m_sheet.F_moveLayerUp(b));
    EXPECT_EQ(F_order(), (std::vector<const CPlanLayer*>{b, a, c}));
    EXPECT_TRUE(b->F_moveDown());
    EXPECT_EQ(F_order(), start);
    // The others close up behind the moved layer: a, b, c becomes b, c, a, not c, b, a as a swap
    // of the ends would give.
    EXPECT_TRUE(m_sheet.F_moveLayerToEnd(a));
    EXPECT_EQ(F_order(), (std::vector<const CPlanLayer*>{b, c, a}));
    EXPECT_TRUE(m_sheet.F_moveLayerToFront(a));
    EXPECT_EQ(F_order(), start);

    // Takes out a and b, both added for this file, so neither pointer is used afterwards.
    m_sheet.P_removeDataFile(&m_file);
    EXPECT_EQ(F_order(), (std::vector<const CPlanLayer*>{c}));
    EXPECT_TRUE(m_sheet.F_removeLayer(c));
    EXPECT_FALSE(m_sheet.F_removeLayer(c));
}

TEST_F(PlanView, RemovingADataFileKeepsTheOrderOfTheOthers)
{
    // The two files alternate, so the layers to remove are not neighbours and A, B, C, D must
    // close up to A, C.
    CPlanLayer* a = m_sheet.F_addQdfTrackLayer(&m_other, "A", "lat", "lon");
    m_sheet.F_addQdfTrackLayer(&m_file, "B", "lat", "lon");
    CPlanLayer* c = m_sheet.F_addQdfTrackLayer(&m_other, "C", "lat", "lon");
    m_sheet.F_addQdfTrackLayer(&m_file, "D", "lat", "lon");
    m_sheet.P_removeDataFile(&m_file);
    EXPECT_EQ(F_order(), (std::vector<const CPlanLayer*>{a, c}));
}

} // namespace

/*
 * Tests the document base class through a small subclass that supplies a project, an adaptor
 * library and a raw measurement scale, and records the update hints sent to views. The tests cover
 * how views are given sheets, how the name of a quantity leads to an adaptor and a multiplier, and
 * how findings about data files change the project. Two of them also drop the project, because the
 * document must still answer without one.
 */
#include "business/data_model/adaptor_library.h"
#include "business/project/cormal_ins_project.h"
#include "business/project/qdf_data_file.h"
#include "business/time/processing_period.h"
#include "business/views/1d_graphic_sheet.h"
#include "business/views/plan_sheet.h"
#include "gui/framework/base_document.h"

#include <QObject>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Application_Base::CBaseDocument;
using Business_Project::CAdaptorLibrary;

class CTestDocument : public CBaseDocument
{
  public:
    CTestDocument()
    {
        // Sender and receiver are the same object in one thread, so the slot runs at once and the
        // hints can be checked without an event loop.
        connect(this, &CBaseDocument::viewsUpdateRequested, this,
                [this](int hint, const void* object) { m_hints.emplace_back(hint, object); });
    }
    // Returns null once a test has reset m_project, which is how the case without a project is
    // made.
    Business_Project::CProject* F_getProject() const override { return m_project.get(); }
    uint32_t F_getRawMeasurementScale() const override { return m_scale; }

    std::unique_ptr<Business_Project::CCormalInsProject> m_project =
        std::make_unique<Business_Project::CCormalInsProject>();
    uint32_t m_scale = 0;
    // The object is kept as a bare address, used only to compare identity.
    std::vector<std::pair<int, const void*>> m_hints;
    // Mutable because the const accessor below hands out a pointer through which the library can
    // be changed.
    mutable CAdaptorLibrary m_library;

  protected:
    CAdaptorLibrary* F_getAdaptorLibrary() const override { return &m_library; }
};

TEST(BaseDocument, ViewsFindTheFirstFreeSheetOrANewOne)
{
    CTestDocument document;
    auto& project = *document.m_project;
    Business_Graphics::C1DGraphicSheet* first = project.F_addGraphicSheet();
    QObject view1, view2, view3;
    // The sheet already in the project has no view yet, so it is used before a new one is made.
    EXPECT_EQ(document.F_addTimeViewSheet(&view1), first);
    // A view that already has a time sheet gets null instead of a second one.
    EXPECT_EQ(document.F_addTimeViewSheet(&view1), nullptr);
    // No sheet is free now, so the project gets a new one, titled with the number 2.
    Business_Graphics::C1DGraphicSheet* second = document.F_addTimeViewSheet(&view2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->F_getTitle(), "time view 2");
    EXPECT_EQ(project.F_getGraphicSheets().size(), 2u);
    EXPECT_EQ(document.F_getSheetView(second), &view2);

    // A view that leaves frees its sheet for the next one.
    document.P_removeView(&view1);
    // Of the two sheets only the first is free; the second still belongs to view2.
    EXPECT_EQ(document.F_addTimeViewSheet(&view3), first);

    Business_Plan::CPlanSheet* plan = document.F_addPlanViewSheet(&view1);
    ASSERT_NE(plan, nullptr);
    // Plan sheets are numbered on their own: this is number 1 although two time sheets exist.
    EXPECT_EQ(plan->F_getTitle(), "plan view 1");

    // The project owns the sheets, so the sheet pointers obtained above must not be used after
    // this.
    document.m_project.reset();
    EXPECT_EQ(document.F_addTimeViewSheet(&view1), nullptr);
}

TEST(BaseDocument, ValueAdaptorOfAQdfNature)
{
    CTestDocument document;
    CAdaptorLibrary& library = document.m_library;
    struct SCase
    {
        const char* nature;
        uint32_t scale;
        // Adaptors of different types are compared by address alone; null means that the quantity
        // has no adaptor.
        const void* adaptor;
        double multiplier;
    };
    // For the raw quantities scale 0 keeps the raw adaptor and a multiplier of 1, while another
    // scale switches to the physical adaptor. With scale 5, rawFogMeasurement gets 5 times pi/180
    // divided by 3600000, about 2.42e-8, and rawAccMeasurement gets 5 / 10000000, or 5e-7. At
    // scale 0 the fogMeasurement and accMeasurement cases go the other way, with the inverse
    // factors 206264806.247 and 10000000.
    const std::vector<SCase> cases = {
        {"temperature", 0, nullptr, 1.0},
        {"unknown", 0, nullptr, 1.0},
        {"latitude", 0, &library.F_getGeographicPositionAdaptor().F_getLatitudeAdaptor(), 1.0},
        {"longitude", 0, &library.F_getGeographicPositionAdaptor().F_getLongitudeAdaptor(), 1.0},
        {"rangeSd", 0, library.F_getAdaptor(CAdaptorLibrary::E_range), 1.0},
        {"immersion", 0, library.F_getAdaptor(CAdaptorLibrary::E_altitude), 1.0},
        {"positionCv", 0, library.F_getAdaptor(CAdaptorLibrary::E_crossVariance), 1.0},
        {"rawFogMeasurement", 0, library.F_getAdaptor(CAdaptorLibrary::E_rawFogMeasurement), 1.0},
        {"rawFogMeasurement", 5, library.F_getAdaptor(CAdaptorLibrary::E_angularSpeed),
         5 * 0.017453292519943295 / 3600000},
        {"rawAccMeasurement", 5, library.F_getAdaptor(CAdaptorLibrary::E_linearAcceleration), 5 / 10000000.0},
        {"fogMeasurement", 0, library.F_getAdaptor(CAdaptorLibrary::E_rawFogMeasurement), 206264806.24709636},
        {"fogMeasurement", 5, library.F_getAdaptor(CAdaptorLibrary::E_angularSpeed), 5.0},
        {"accMeasurement", 0, library.F_getAdaptor(CAdaptorLibrary::E_rawAccMeasurement), 10000000.0},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(std::string(test.nature) + " " + std::to_string(test.scale));
        document.m_scale = test.scale;
        // Starts at a value that no case expects, so a call that left the multiplier unset would
        // be noticed.
        double multiplier = 0.0;
        EXPECT_EQ(static_cast<const void*>(document.F_getValueAdaptor(test.nature, multiplier)),
                  test.adaptor);
        EXPECT_DOUBLE_EQ(multiplier, test.multiplier);
    }
    document.m_project.reset();
    double multiplier = 0.0;
    EXPECT_EQ(document.F_getValueAdaptor("distance", multiplier), nullptr);
    // The multiplier is set to 1 even when no adaptor is found, so a caller can apply it without a
    // check.
    EXPECT_EQ(multiplier, 1.0);
}

TEST(BaseDocument, BackgroundFindingsAboutTheProjectsFiles)
{
    CTestDocument document;
    Business_Processing::CQdfDataFile* dataFile = document.m_project->F_addDataFile("/nowhere/track.qdf");
    ASSERT_NE(dataFile, nullptr);
    // Findings are matched to a file by path, so the test uses the path as the project stored it.
    const std::string path = dataFile->F_getPath();

    // Findings about files the project does not hold change nothing.
    document.P_onDataFileChanged("/nowhere/other.qdf", 2);
    document.P_onChannelWithData("/nowhere/other.qdf", "GPS");
    EXPECT_TRUE(document.m_hints.empty());

    document.P_onChannelWithData(path, "GPS");
    // Kind 9 only announces that the refresh has ended, unlike kind 2 further down, which also
    // clears the channel periods.
    document.P_onDataFileChanged(path, 9);
    EXPECT_EQ(document.m_hints, (std::vector<std::pair<int, const void*>>{
                                    {Application_Base::E_hintChannelHoldsData, dataFile},
                                    {Application_Base::E_hintDataFileRefreshEnded, dataFile}}));

    Tools_DateTime::CDateTimeSpan first;
    Tools_DateTime::CDateTimeSpan last;
    first.P_setSeconds(10.0);
    last.P_setSeconds(20.0);
    // The bounds are swapped, from 20 back to 10 seconds, so the range is dropped.
    document.P_setChannelTimeRange(path, "GPS", last, first);
    EXPECT_TRUE(dataFile->F_getChannelPeriods().empty());
    // One invalid bound is enough to drop the range, even though the other is good.
    document.P_setChannelTimeRange(
        path, "GPS", first, Tools_DateTime::CDateTimeSpan(0, Tools_DateTime::CDateTimeSpan::E_invalid));
    EXPECT_TRUE(dataFile->F_getChannelPeriods().empty());
    document.P_setChannelTimeRange(path, "GPS", first, last);
    ASSERT_EQ(dataFile->F_getChannelPeriods().size(), 1u);
    EXPECT_DOUBLE_EQ(dataFile->F_getChannelPeriod("GPS").F_getEnd().F_getElapsedTime().F_getSeconds(), 20.0);

    // A shrunk file forgets what was learnt of its channels.
    document.m_hints.clear();
    document.P_onDataFileChanged(path, 2);
    EXPECT_TRUE(dataFile->F_getChannelPeriods().empty());
    ASSERT_FALSE(document.m_hints.empty());
    // Only the last hint is fixed: others may come before it, but the end of the refresh closes
    // the sequence.
    EXPECT_EQ(document.m_hints.back().first, Application_Base::E_hintDataFileRefreshEnded);
}
} // namespace

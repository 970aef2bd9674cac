#pragma once

// The views of the program all read these; they live with the queries view, the lowest of them.
namespace Application_Base
{
// The second argument of every view's update: what changed, with the object each one names after
// the name. The processing project's own edits go on from E_hintFirstProcessing, past these.
enum E_updateHint
{
    E_hintRebuild = 0,       // nothing: every view rebuilds from the project
    E_hintDataFileAdded = 1, // the data file, for the two
    E_hintDataFileAboutToBeRemoved = 2,
    E_hintDataFileRemoved = 3,      // nothing
    E_hintChannelHoldsData = 4,     // the data file
    E_hintDataFileReloaded = 5,     // the data file
    E_hintDataFileRefreshEnded = 6, // the data file
    E_hintDataFilePath = 7,         // the data file
    E_hintDataFileTimeOffset = 8,   // the data file
    E_hintChannelTimeOffset = 9,    // the data file whose channel changed
    E_hintDataFileLabel = 10,
    E_hintSheetTitle = 11,
    E_hintGraphicAdded = 12,
    E_hintCurveAdded = 13,
    E_hintCurveGroupAdded = 14,
    E_hintTimePlotSheetAboutToBeRemoved = 15,
    E_hintSheetTimeScale = 16,
    E_hintVerticalScale = 17,
    E_hintGraphicHeight = 18,
    E_hintGraphicAboutToBeRemoved = 19,
    E_hintCurveAboutToBeRemoved = 20,
    E_hintCurveChanged = 21,
    E_hintLegendPlacement = 22,
    E_hintHiddenValuesShown = 23, // the curve group
    E_hintPlanSheetAboutToBeRemoved = 24,
    E_hintPlanLayerOrder = 25,
    E_hintPlanLayerAdded = 26,
    E_hintPlanLayer = 27,
    E_hintPlanLayerAboutToBeRemoved = 28,
    E_hintPlanSheetTimeScale = 29,
    E_hintPlanSheetPlacement = 30,
    E_hintPlanSheetPosition = 31,
    E_hintPlanSheetView = 32,
    E_hintInstantValueAdded = 33,
    E_hintInstantValueRemoved = 34,
    E_hintInstantValueGroupAdded = 35,
    E_hintStatisticsAdded = 36,
    E_hintStatisticsChanged = 37, // its title or its figures
    E_hintStatisticsAboutToBeRemoved = 38,
    E_hintQueryManager = 39,
    E_hintTimeCursor = 40,
    E_hintUtcOriginFound = 41, // the data file
    E_hintTimeReference = 42,  // nothing: the project's time reference changed
    E_hintSpatialReference = 43,
    E_hintDistanceOrigin = 44,    // the processing time the distances start from
    E_hintRebuildProcessing = 45, // nothing: the processing pane rebuilds
    E_hintDataFileAnalysed = 46,  // the data file: its channels' periods are known
    // One past the framework's last hint, whatever it is: the first of the processing project's.
    E_hintFirstProcessing
};
} // namespace Application_Base

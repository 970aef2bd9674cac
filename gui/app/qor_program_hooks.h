#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QPagedPaintDevice;
class QWidget;

namespace Business_Processing
{
class CPelkorDecodeLog;
}

namespace Application_CormalIns
{
class CQorDocument;
class CQorProjectMainFrame;

// The main window's panes whose views come from the program.
enum class E_paneView
{
    variables,
    instantValues,
    statistics,
    planManager,
    fileTimeSync
};

// What the program puts into the application from the folders beside it (the views and the
// dialogs): the application reaches them only through these, set once at start-up. Any hook left
// empty makes its feature absent (no view, no conversion), never a failure.
struct SQorProgramHooks
{
    // A time-plot view of the document for a sheet frame of the main window; none when it cannot be
    // made. The view binds the first sheet that no view shows yet.
    std::function<QWidget*(CQorDocument& document)> timePlotView;
    // The view of the main window's "Processing" pane; none leaves the pane empty.
    std::function<QWidget*(CQorDocument& document)> processingView;
    // The view of one of the other panes; none leaves that pane empty.
    std::function<QWidget*(CQorDocument& document, E_paneView pane)> paneView;
    // A plan view of the document for a plan-sheet frame; none when it cannot be made. The view binds
    // the first plan sheet that no view shows yet.
    std::function<QWidget*(CQorDocument& document)> planView;
    // Ties the views of the main window to each other (drop targets, echoes, the layer panel); run
    // each time views came or went.
    std::function<void(CQorProjectMainFrame& frame)> connectViews;
    // A frame's view became active or lost the activation.
    std::function<void(QWidget* view, bool active)> viewActivated;
    // The user closed the time-synchronisation pane: a time-plot view of its document that is in
    // the time-synchronisation tool goes back to its default tool.
    std::function<void(QWidget* view)> timeSynchroPaneClosed;
    // A command for the view of a frame or pane: false when it does not handle it; with a state
    // request, the enabled and checked states are set and nothing runs.
    std::function<bool(QWidget* view, int command, bool* enabled, bool* checked)> viewCommand;
    // Prints a view of a sheet frame on the device; false when it is not a view it prints.
    std::function<bool(QWidget* view, QPagedPaintDevice& device)> printView;
    // Decodes raw INS logs into QDF files: the decoder's report after a clean run, none when the
    // user cancelled or the run failed (the dialog has told why).
    std::function<std::unique_ptr<Business_Processing::CPelkorDecodeLog>(
        const std::vector<std::string>& rawLogs, QWidget* parent)>
        decodeRawLogs;
    // Converts a decoded INS text file: the file it produced, empty when nothing was converted.
    std::function<std::string(const std::string& input, QWidget* parent)> importDecodedText;
    // Converts a data file of a kind the import dialogs know (the data-file kinds of the file-type
    // detector) into a QDF file: the file it produced, empty when nothing was converted.
    std::function<std::string(int kind, const std::string& input, QWidget* parent)> convertDataFile;
    // Imports a generic-text file with the definition that fits it: the file produced, or empty.
    std::function<std::string(const std::string& definition, const std::string& input, QWidget* parent)>
        importGenericText;
};

// The program's one set of hooks.
SQorProgramHooks& F_getProgramHooks();
} // namespace Application_CormalIns

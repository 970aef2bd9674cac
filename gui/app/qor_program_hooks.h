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

#pragma once

// How the program opens the import, export and tool dialogs: one function per family, each taking
// what the dialogs need from the program (settings, units, the tool programs' folder) in one record.

#include "gui/dialogs/export_dlg.h"
#include "gui/dialogs/import_dlg.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace Application_Base
{
class CBaseDocument;
}
namespace Application_Base_Configuration
{
class CBaseConfigFile;
}
namespace Business_Project
{
class CAdaptorLibrary;
class CProject;
} // namespace Business_Project

namespace Application_Base_Dialogs
{

// What the dialogs take from the program.
struct S_dialogEnvironment
{
    // The GUI settings: the dialogs' choices, sizes and the tool programs' names. Required.
    Application_Base_Configuration::CBaseConfigFile* settings = nullptr;
    // The units values are shown and typed in; none shows them in their stored units.
    const Business_Project::CAdaptorLibrary* adaptors = nullptr;
    // The folder of the tool programs (the GUI's own).
    std::string programFolder;
};

// The running application's settings, adaptor library and program folder; the settings are none
// without an application.
S_dialogEnvironment F_applicationEnvironment();

// The project's data files with their channels (data-model layers) and fields, in project order; a
// file without channels is left out. Of a file whose channels with data are known, only those.
std::vector<Application_Base_Export::S_exportDataFile>
F_exportDataFiles(const Business_Project::CProject& project);

enum class E_exportDialog
{
    gis,          // Mapwright
    kml,          // Earthpin
    sbet,         // Trajex
    text,         // Scribant
    userTemplate, // Templex
    report        // Trackscan's QA/QC report
};

// The key of the process settings that names the program of each export and tool dialog.
Application_Base_Export::T_programKey F_programKey(E_exportDialog kind);
// Why a dialog's program cannot run: it is not installed, the text naming it and where it was
// looked for; empty when it is there (or without settings, which no dialog runs without).
std::string F_unavailableText(const S_dialogEnvironment& environment,
                              Application_Base_Export::T_programKey key);

// Builds an export dialog on a data file of the project (its path as the project holds it), with
// the channel and the latitude field under the cursor preselected (empty for none), ready to be
// run modally. None when the project does not hold the data file or the environment has no settings.
std::unique_ptr<Application_Base_Export::CExportDlg>
F_createExportDialog(const S_dialogEnvironment& environment, const Business_Project::CProject& project,
                     E_exportDialog kind, const std::string& dataFilePath, const std::string& channel,
                     const std::string& latitudeField, QWidget* parent);

// Builds and runs it; false when it could not be built, or, after a message naming it, when its
// program is not installed. The dialog returns nothing to its creator.
bool F_runExportDialog(const S_dialogEnvironment& environment, const Business_Project::CProject& project,
                       E_exportDialog kind, const std::string& dataFilePath, const std::string& channel,
                       const std::string& latitudeField, QWidget* parent);

enum class E_toolDialog
{
    difference,          // Twinmark, two channels compared field by field
    trajectorySeparation // Twintrack, two navigation channels; its result joins the project
};

Application_Base_Export::T_programKey F_programKey(E_toolDialog kind);

// What a comparison tool opens with; an empty path or channel preselects nothing on that side.
struct S_toolSides
{
    std::string leftDataFile;
    std::string leftChannel;
    // A channel dropped on another: the target channel.
    std::string rightDataFile;
    std::string rightChannel;
    // The project file's path, from which the separation's target is proposed; empty proposes none.
    std::string projectFilePath;
};

// Runs a comparison tool. The separation's result file joins the document's project with the label
// the user gave (a file the project already holds takes the label). False when the document has no
// project or the environment no settings, and, after a message naming it, when the tool's program is
// not installed.
bool F_runToolDialog(const S_dialogEnvironment& environment, Application_Base::CBaseDocument& document,
                     E_toolDialog kind, const S_toolSides& sides, QWidget* parent);
// The same with the left side only and no proposed target.
bool F_runToolDialog(const S_dialogEnvironment& environment, Application_Base::CBaseDocument& document,
                     E_toolDialog kind, const std::string& dataFilePath, const std::string& channel,
                     QWidget* parent);

// A separation's result file after a run that made it: added to the project with the label, or, when
// the project holds it already, reloaded (the run rewrote it) and relabelled.
void P_takeSeparationResult(Application_Base::CBaseDocument& document, const std::string& path,
                            const std::string& label);

// The separation's proposed target: the project file's folder and name without its extension, then
// "-diff-NN.qdf" with the first number from 01 that names no data file of the project; empty
// without a project file path.
std::string F_proposeSeparationTarget(const Business_Project::CProject& project,
                                      const std::string& projectFilePath);

enum class E_importDialog
{
    rawLog,      // PelkorDecode on one or more raw logs
    gpsNmea,     // Sentrel, GPS sentences
    usblPtsag,   // Sentrel, $PTSAG sentences
    genericText, // Tabulon with a definition file
    pd6Rdi,      // Dopplin
    grafnav,     // trailfeed (outside converter)
    insDecoded,  // decapor (outside converter)
    waterProfile // salinor (outside converter) with a definition file
};

// Builds an import dialog on its inputs, ready to be run modally (for a caller that reads more of it
// afterwards, such as the decoder's report); none without settings or inputs.
std::unique_ptr<Application_Base_Import::CImportDlg>
F_createImportDialog(const S_dialogEnvironment& environment, E_importDialog kind,
                     const std::vector<std::string>& inputs, QWidget* parent,
                     const std::string& definitionPath = {});

// Runs an import dialog on its inputs; the converted file's path after a run that made it, none
// when the user closed the dialog without one. definitionPath preselects the definition of the
// generic-text and water-profile imports (empty for the settings' last one).
std::optional<std::string> F_runImportDialog(const S_dialogEnvironment& environment, E_importDialog kind,
                                             const std::vector<std::string>& inputs, QWidget* parent,
                                             const std::string& definitionPath = {});

// The import dialog of a data-file type detected by the document (the values of
// Storage::E_dataFileType: GPS NMEA, USBL NMEA, processed GNSS, RDI PD6); none for a type without one.
std::optional<E_importDialog> F_importDialogOfFileType(int fileType);

// Runs the water-profile definition editor.
void P_runWaterProfileEditor(const S_dialogEnvironment& environment, QWidget* parent);

} // namespace Application_Base_Dialogs

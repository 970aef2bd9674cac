/*
 * Exports the positions of one channel of a QDF file as points of a GDAL vector data set. F_export
 * runs F_exportFiles and tells the user how it ended; there the settings are loaded, the input and
 * its fields chosen, the output reserved, and the data set written in a temporary folder, read
 * back and moved into place. F_visitPoints is the one loop over the packets, shared by the passes
 * that find the bounds, write and check, so that they meet the same points in the same order.
 * Members such as m_fields, m_utcOrigin, m_longitudesFromZero, m_canCreateFields and m_pointCount
 * are set by one step and read by later ones, which fixes the order of the steps.
 */
#include "exporters/mapwright/mapwright_worker_thread.h"

#include "business/project/spatial_reference.h"
#include "exporters/common/exporter_options.h"
#include "exporters/common/output_lock.h"
#include "exporters/common/packet_selection.h"
#include "exporters/common/utc_origin_search.h"
#include "exporters/mapwright/checked_gdal_files.h"
#include "exporters/mapwright/gis_read_back.h"
#include "exporters/mapwright/mapwright_messages.h"
#include "platform/output_paths.h"
#include "platform/temporary_file.h"
#include "qdf/qdf_channel.h"
#include "qdf/qdf_field_def.h"
#include "qdf/qdf_layout_packet.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <gdal_priv.h>
#include <ogr_feature.h>
#include <ogr_geometry.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace Application_Mapwright
{

using Application_Exporters::CExporterChannelReader;
using Application_Exporters::E_exportResult;
using Application_Exporters::F_isDateField;
using Application_Exporters::F_natureOf;
using Application_Exporters::F_qualifies;
using Application_Exporters::F_secondsText;
namespace Nature = Storage_Qdf;
namespace fs = std::filesystem;

namespace
{

// The level classes a message for the user and does not decide the run's result: F_commitOutput
// sends an error for an earlier file that it cannot remove, yet still returns true.
constexpr int c_info = 0;
constexpr int c_warning = 1;
constexpr int c_error = 2;

// Linux keeps /proc/self/exe as a link to the running program, so the path depends neither on the
// current folder nor on how the program was called. Empty when the link cannot be read.
std::string F_programPath()
{
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.string();
}

bool F_endsWithNoCase(const std::string& text, const std::string& end)
{
    // The lengths are compared first because the subtraction is unsigned: for a text shorter than
    // the end it would wrap round and substr would throw.
    return text.size() >= end.size() &&
           Application_Exporters::F_equalsNoCase(text.substr(text.size() - end.size()), end);
}

// GDAL's form of a list of options: the texts' addresses, then a null; valid while options live.
std::vector<char*> F_optionList(const std::vector<std::string>& options)
{
    // The list holds addresses only. A caller may pass F_optionList(options).data() straight to
    // GDAL, since the temporary list lives until that call returns, but options itself must be a
    // named variable.
    std::vector<char*> list;
    for (const std::string& option : options)
        list.push_back(const_cast<char*>(option.c_str()));
    // GDAL finds the end of the list by this null, so no options at all still give a list of one
    // element.
    list.push_back(nullptr);
    return list;
}

} // namespace

// Keeps GDAL's reports of this thread off the console and remembers the first failure, so that
// an export that GDAL could not write is reported as failed.
class CGdalErrors
{
  public:
    // GDAL keeps a stack of error handlers for each thread, so the object must be created and
    // destroyed on the thread that makes the GDAL calls, and nested ones must end in reverse
    // order.
    CGdalErrors() { CPLPushErrorHandlerEx(&CGdalErrors::P_handle, this); }
    ~CGdalErrors() { CPLPopErrorHandler(); }
    // GDAL holds this object's address and the destructor pops one handler: a copy would pop a
    // handler that it had not pushed.
    CGdalErrors(const CGdalErrors&) = delete;
    CGdalErrors& operator=(const CGdalErrors&) = delete;

    bool F_hasFailed() const { return m_failed; }
    // The first failure's text; empty when none.
    const std::string& F_getText() const { return m_text; }
    // Why GDAL refused what it was asked: the first failure's text, else the first warning's (a driver
    // that refuses may only warn), on one line without its final full stop; empty when GDAL said nothing.
    std::string F_getReason() const
    {
        // Callers put the reason in the middle of a sentence or add their own full stop, hence the
        // trimming: "cannot open.\n" becomes "cannot open". The cast to unsigned keeps the bytes
        // of UTF-8 letters, which may be negative as char, from being taken for control
        // characters.
        std::string reason = m_failed ? m_text : m_warning;
        for (char& c : reason)
            if (static_cast<unsigned char>(c) < 0x20)
                c = ' ';
        while (!reason.empty() && (reason.back() == ' ' || reason.back() == '.'))
            reason.pop_back();
        return reason;
    }
    // Called before a step that is to be judged on its own, such as creating the layer or closing
    // the data set; otherwise an earlier report would be taken for that step's.
    void P_clear()
    {
        m_failed = false;
        m_text.clear();
        m_warning.clear();
    }

  private:
    static void CPL_STDCALL P_handle(CPLErr level, CPLErrorNum, const char* text)
    {
        // GDAL calls back a plain function, so the object comes from the user data given when the
        // handler was pushed.
        auto* self = static_cast<CGdalErrors*>(CPLGetErrorHandlerUserData());
        if (!self)
            return;
        // The first failure is kept and later ones are dropped, so the text tells where the
        // trouble began. Warnings are kept apart and do not make F_hasFailed true.
        if ((level == CE_Failure || level == CE_Fatal) && !self->m_failed)
        {
            self->m_failed = true;
            self->m_text = text ? text : "";
        }
        else if (level == CE_Warning && self->m_warning.empty())
            self->m_warning = text ? text : "";
    }

    bool m_failed = false;
    std::string m_text;
    std::string m_warning;
};

// Only the path of the settings is fixed here; the file is loaded at the start of each export, so
// a change to it counts from the next run.
CMapwrightWorkerThread::CMapwrightWorkerThread(Communication_Interface::IExporterNotification& notifier)
    : CExporterWorkerThread(notifier),
      m_settingsPath(
          Application_Mapwright_Configuration::CMapwrightConfigFile::F_pathForProgram(F_programPath()))
{
}

CMapwrightWorkerThread::~CMapwrightWorkerThread()
{
    // The thread works with this class's members, which are gone by the time the base class's
    // destructor runs, so it has to be ended here.
    P_stopAndJoin();
}

void CMapwrightWorkerThread::P_send(int level, std::uint32_t id,
                                    const std::vector<Platform::CMessageArg>& inserts)
{
    P_sendMessage(level, F_formatMessage(id, inserts));
}

// With the default "GDAL data" and a program /opt/mw/mapwright, the folder tried is /opt/mw/GDAL
// data; an absolute path in the settings is taken as it stands. The option holds for the whole
// process, not just for this thread.
void CMapwrightWorkerThread::P_setGdalData()
{
    fs::path folder = m_settings->m_general.m_gdalData.F_getText();
    if (folder.is_relative())
        folder = fs::path(F_programPath()).parent_path() / folder;
    std::error_code error;
    // Resolves links and dots, and fails for a path that does not exist; GDAL_DATA is then left
    // alone.
    const fs::path canonical = fs::canonical(folder, error);
    // A system's GDAL finds its own data files; a folder that does not exist must not hide them.
    if (!error && fs::is_directory(canonical, error))
        CPLSetConfigOption("GDAL_DATA", canonical.string().c_str());
}

// Fields are found by their place relative to the latitude, not by name: longitude next, then
// height, an optional second height, three standard deviations and the covariance. Each must also
// have the nature expected at its place. Missing date, latitude or longitude ends the export with
// an error; the rest only gives warnings.
bool CMapwrightWorkerThread::F_selectChannel(Storage_Qdf::CQdfFile& file)
{
    // Starts from empty slots, so that no field of a channel chosen earlier stays set.
    m_fields = _S_mapwrightFields();
    m_channel = file.F_getChannelByName(m_parameters.channel);
    if (!m_channel)
    {
        P_send(c_error, MessageId::channelMissing, {m_parameters.channel});
        return false;
    }
    // Asked of the file first, because the channel hands its definition out as a reference, which
    // cannot express that there is none.
    if (!file.F_getPacketDef(m_channel->F_getPacketDefId()))
    {
        P_send(c_error, MessageId::packetDefinitionMissing);
        return false;
    }
    const Storage_Qdf::CQdfPacketDef& def = m_channel->F_getPacketDef();
    // Each value is later read at one offset that holds for all packets, which needs a layout that
    // does not vary.
    if (!def.F_isFixedSize())
    {
        P_send(c_error, MessageId::variableSizeChannel);
        return false;
    }
    if (!F_isDateField(def, 0))
    {
        P_send(c_error, MessageId::dateFieldMissing);
        return false;
    }
    m_fields.date.F_take(def, 0);
    // Tests the nature on the 32-bit index before the cast to 16 bits, and fills the slot only if
    // the test passes. The calls below rely on F_qualifies to refuse an index past the last field,
    // since they do not check it themselves.
    const auto take = [&def](_S_mapwrightFields::TField& slot, std::uint32_t index, std::uint8_t nature)
    { return F_qualifies(def, index, nature) && slot.F_take(def, static_cast<std::uint16_t>(index)); };

    std::uint32_t latitude = 0;
    if (!m_parameters.latitudeField.empty())
    {
        std::uint16_t index = 0;
        if (!def.F_getFieldIndex(m_parameters.latitudeField, index))
        {
            P_send(c_error, MessageId::namedFieldMissing, {m_parameters.latitudeField});
            return false;
        }
        // A latitude named by the user picks one of several positions in a packet; longitude and
        // the other fields then follow from its index.
        latitude = index;
        if (!take(m_fields.latitude, latitude, Nature::natureLatitude))
        {
            P_send(c_error, MessageId::fieldUnusable, {m_parameters.latitudeField});
            return false;
        }
    }
    else
    {
        // Without a latitude the loop ends at the field count, an index that take refuses, and the
        // channel is reported as having none.
        while (latitude < def.F_getFieldCount() && !F_qualifies(def, latitude, Nature::natureLatitude))
            ++latitude;
        if (!take(m_fields.latitude, latitude, Nature::natureLatitude))
        {
            P_send(c_error, MessageId::latitudeMissing, {m_parameters.channel});
            return false;
        }
    }
    const std::uint32_t longitude = latitude + 1;
    // Tells a packet that ends after the latitude from one whose next field is something else, and
    // keeps the index valid for F_getFieldDef below.
    if (longitude >= def.F_getFieldCount())
    {
        P_send(c_error, MessageId::longitudeMissing);
        return false;
    }
    if (!take(m_fields.longitude, longitude, Nature::natureLongitude))
    {
        P_send(c_error, MessageId::fieldUnusable,
               {def.F_getFieldDef(static_cast<std::uint16_t>(longitude))->F_getName()});
        return false;
    }
    // The export goes on without them: warnings.
    if (!take(m_fields.altitude, latitude + 2, Nature::natureAltitude) &&
        !take(m_fields.altitude, latitude + 2, Nature::natureImmersion))
        P_send(c_warning, MessageId::altitudeMissing);

    // The engine's navigation holds a second height (orthometric) before the accuracy fields.
    std::uint32_t sd = latitude + 3;
    // With the latitude at index 1, the deviations are expected at 4, 5 and 6 and the covariance
    // at 7; if index 4 holds a second height, they move to 5, 6, 7 and 8.
    const std::uint8_t next = F_natureOf(def, sd);
    if (next == Nature::natureAltitude || next == Nature::natureImmersion)
        ++sd;
    // The three deviations count only together, and && stops at the first that does not fit.
    m_fields.hasStandardDeviations = take(m_fields.sdX, sd, Nature::naturePositionSd) &&
                                     take(m_fields.sdY, sd + 1, Nature::naturePositionSd) &&
                                     take(m_fields.sdZ, sd + 2, Nature::natureAltitudeSd);
    if (!m_fields.hasStandardDeviations)
    {
        // A partial match may have filled sdX or sdY. Left set, they would still be tested by
        // F_areAttributesSound, and points would be skipped for values that are not exported.
        m_fields.sdX = m_fields.sdY = m_fields.sdZ = _S_mapwrightFields::TField();
        P_send(c_warning, MessageId::positionSdMissing);
    }
    // Looked for at its place even when the deviations were refused, so a data set can have CovXY
    // without the StdDev fields.
    m_fields.hasCovariance = take(m_fields.covariance, sd + 3, Nature::naturePositionCv);
    if (!m_fields.hasCovariance)
        P_send(c_warning, MessageId::positionCvMissing);
    return true;
}

// Fills m_utcOrigin from the parameters or from the file's UTC packets, of which at most the
// configured number is examined. It may succeed with the origin still invalid, in which case
// F_attributesOf leaves the date text empty. The result can come back as incomplete, which
// F_exportFiles remembers for the end of the run.
bool CMapwrightWorkerThread::F_findUtcOrigin(Storage_Qdf::CQdfFile& file, E_exportResult& result)
{
    const Application_Exporters::_S_utcOriginReport report{
        MessageId::utcVersionUnsupported, MessageId::packetCheckFailed, MessageId::utcNotFound,
        MessageId::utcLosses,
        [this](int level, std::uint32_t id, const std::vector<Platform::CMessageArg>& inserts)
        { P_send(level, id, inserts); }};
    return Application_Exporters::F_findUtcOrigin(
        file, m_parameters.utcOrigin, m_settings->m_general.m_utcSearch.m_maxPacketCount,
        [this] { return F_isStopSignalled(); }, report, m_utcOrigin, result);
}

// Names the files that an earlier export to this output may have left: F_prepareOutput counts them
// among the files to be replaced, and F_commitOutput removes those the new data set lacks. For a
// shapefile out/track.shp these are track.shp, track.shx, track.dbf and track.prj in out; formats
// not listed here give an empty list.
std::vector<std::string> CMapwrightWorkerThread::F_earlierOutputs() const
{
    const std::string& output = m_parameters.outputPath;
    const std::string& format = m_parameters.format;
    std::vector<std::string> paths;
    if (Application_Exporters::F_equalsNoCase(format, "ESRI Shapefile") && F_endsWithNoCase(output, "shp"))
    {
        fs::path stem(output);
        stem.replace_extension();
        for (const char* extension : {".shp", ".shx", ".dbf", ".prj"})
            paths.push_back(stem.string() + extension);
    }
    else if (Application_Exporters::F_equalsNoCase(format, "GeoJSON") ||
             Application_Exporters::F_equalsNoCase(format, "Geoconcept"))
        paths.push_back(output);
    return paths;
}

// Creates the layer and its fields, in an order that F_writeFeatures depends on because it sets
// them by index. Null means that the error has already been sent. The layer belongs to the data
// set and must not be used after GDALClose.
OGRLayer* CMapwrightWorkerThread::F_createLayer(GDALDataset& dataSource, const CGisFormat& format,
                                                const _S_gisBounds& bounds, CGdalErrors& gdalErrors)
{
    // Drops what creating the data set may have reported, so that the reason given below is about
    // the layer.
    gdalErrors.P_clear();
    Business_Positioning::CSpatialReference wgs84("WGS 84", Business_Positioning::E_epsg, "4326");
    OGRSpatialReference reference;
    const bool hasReference = wgs84.F_exportToOgr(reference);
    // Points are given as longitude, latitude, whatever axis order EPSG declares.
    if (hasReference)
        reference.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    const std::vector<std::string> options = format.F_getLayerOptions(bounds);
    // Where the format keeps the height in an attribute field, the geometry is declared flat, and
    // F_writeFeatures flattens its points to match; otherwise the point carries the height as its
    // third coordinate. If the reference could not be exported, the layer is made without one.
    OGRLayer* layer = dataSource.CreateLayer("Points", hasReference ? &reference : nullptr,
                                             format.F_hasHeightField() ? wkbPoint : wkbPoint25D,
                                             F_optionList(options).data());
    if (!layer)
    {
        // GDAL's reason first, as the system's reason of a failure comes before its message.
        std::string reason = gdalErrors.F_getReason();
        // A driver may refuse without a word; its capability then supplies a reason to show.
        if (reason.empty() && !dataSource.TestCapability(ODsCCreateLayer))
            reason = "the driver " + format.F_getName() + " creates no layer of a name of its user's";
        if (!reason.empty())
            P_sendMessage(c_error, reason + ".");
        P_send(c_error, MessageId::layerCreateFailed);
        return nullptr;
    }
    // Some drivers have a fixed set of fields. The points are then exported without attributes,
    // and F_attributesOf returns none, so the read-back expects none either.
    m_canCreateFields = layer->TestCapability(OLCCreateField) != 0;
    if (!m_canCreateFields)
        return layer;
    // Id is field 0 and DateTime field 1; the deviations, if present, take 2 to 4, and the
    // covariance comes after them. A field added or moved here needs the same change in
    // F_writeFeatures.
    std::vector<std::pair<const char*, OGRFieldType>> fields = {{"Id", OFTInteger}, {"DateTime", OFTString}};
    if (m_fields.hasStandardDeviations)
        fields.insert(fields.end(), {{"StdDevX", OFTReal}, {"StdDevY", OFTReal}, {"StdDevZ", OFTReal}});
    if (m_fields.hasCovariance)
        fields.emplace_back("CovXY", OFTReal);
    // Taken before the coordinate fields are added, so it is the index of the first of them: 2
    // with neither deviations nor covariance, 3 with the covariance alone, 5 with the deviations
    // alone, 6 with both.
    m_coordinateFieldIndex = static_cast<int>(fields.size());
    for (const char* name : format.F_getCoordinateFields())
        fields.emplace_back(name, OFTReal);
    for (const auto& [name, type] : fields)
    {
        OGRFieldDefn field(name, type);
        // TRUE lets the driver adapt the field to its limits, such as the width of a number or the
        // length of a name, instead of refusing it.
        if (layer->CreateField(&field, TRUE) != OGRERR_NONE)
        {
            P_send(c_error, MessageId::fieldCreateFailed, {name, CPLGetLastErrorMsg()});
            return nullptr;
        }
    }
    return layer;
}

// Adds the closing message about the output to those already sent on the cause. Results that do
// leave an output, complete or not, need none here.
E_exportResult CMapwrightWorkerThread::F_export()
{
    const E_exportResult result = F_exportFiles();
    if (result == E_exportResult::failed)
        P_send(c_info, MessageId::outputNotWritten, {m_parameters.outputPath});
    else if (result == E_exportResult::stopped)
        P_send(c_warning, MessageId::exportStopped, {m_parameters.outputPath});
    else if (result == E_exportResult::emptyWindow)
        P_send(c_warning, MessageId::windowEmpty, {m_parameters.outputPath});
    else if (result == E_exportResult::noRecord)
        P_send(c_warning, MessageId::noRecord, {m_parameters.channel, m_parameters.outputPath});
    return result;
}

E_exportResult CMapwrightWorkerThread::F_exportFiles()
{
    m_settings = std::make_unique<Application_Mapwright_Configuration::CMapwrightConfigFile>();
    m_settings->F_load(m_settingsPath);
    GDALAllRegister();
    P_setGdalData();
    // Lives until the function returns, so that GDAL's reports on creating, writing, closing and
    // reading back all reach it.
    CGdalErrors gdalErrors;

    const std::string& input = m_parameters.inputPath;
    const std::string& output = m_parameters.outputPath;
    Storage_Qdf::CQdfFile file;
    E_exportResult result = E_exportResult::failed;
    if (!F_openInput(file, result))
        return result;
    // Dates taken from what is left of the UTC packets, or from none of them.
    const bool utcLost = result == E_exportResult::incomplete;
    // A shapefile's parts are one set: another run on the same output meanwhile is refused.
    Platform::CFileLock lock;
    // The lock is a local of this function and so is held until the new files have been moved into
    // place.
    if (!F_prepareOutput(lock))
        return E_exportResult::failed;

    GDALDriver* driver = CGisFormat::F_findDriver(m_parameters.format);
    if (!driver)
    {
        P_send(c_error, MessageId::driverMissing, {m_parameters.format});
        return E_exportResult::failed;
    }
    const CGisFormat format(*driver);
    if (!format.F_getRefusal().empty())
    {
        P_send(c_error, MessageId::formatRefused, {m_parameters.format, format.F_getRefusal()});
        return E_exportResult::failed;
    }
    m_driverNumbersFeatures = format.F_numbersFeatures();
    // Only F_findBounds sets this, and just for formats that need bounds; without the reset, a
    // value from an earlier run would shift this run's longitudes.
    m_longitudesFromZero = false;
    _S_gisBounds bounds;
    // Such a format wants its extent when the data set and layer are created, before any point is
    // written, which costs one more pass over the channel.
    if (format.F_needsBounds() && !F_findBounds(file, bounds, result))
        return result;
    // The data set is written in a folder of its own beside the output and moved into place whole.
    Platform::CTemporaryFile folder;
    std::string error;
    // Until F_commitOutput the data set exists only in this folder, so an export that fails or is
    // stopped does not spoil an earlier output.
    if (!folder.F_createFor(output, error, Platform::CTemporaryFile::E_kind::folder))
    {
        P_send(c_error, MessageId::outputCreateFailed, {output, error});
        return E_exportResult::failed;
    }
    // Has to outlive the data set: the path may be an alias that it gives out, which
    // F_checkReadBack opens again after closing, and it is asked for write failures after
    // GDALClose.
    const CCheckedGdalFiles checkedFiles(fs::absolute(folder.F_getPath()).lexically_normal().string());
    // An archive is written under names of no archive's parsing (an alias of the folder, a name of its
    // own), and takes the output's name after.
    const std::string finalName = fs::path(folder.F_getTemporaryPath()).filename().string();
    // For a final name track.kmz, an archive is written as data.kmz, keeping the extension;
    // F_commitOutput renames it before the move.
    const std::string writtenName =
        format.F_isArchive() ? "data" + fs::path(finalName).extension().string() : finalName;
    // Messages should name the file the user asked for, not the one in the temporary folder; an
    // archive's working name stands for the output itself.
    const auto finalPathOf = [&](const std::string& path) {
        return fs::path(path).filename() == writtenName ? output
                                                        : Platform::CTemporaryFile::F_finalPathOf(path);
    };
    const std::string plainPath = fs::absolute(folder.F_getTemporaryPath()).lexically_normal().string();
    const std::string dataSetPath = format.F_isArchive() ? checkedFiles.F_aliasPath(writtenName)
                                    : format.F_writesPlainPath()
                                        ? plainPath
                                        : CCheckedGdalFiles::F_checkedPath(plainPath);
    const std::vector<std::string> options = format.F_getDataSetOptions();
    // Zero width, height and bands with an unknown data type is how GDAL is asked for a purely
    // vector data set.
    GDALDataset* dataSource =
        driver->Create(dataSetPath.c_str(), 0, 0, 0, GDT_Unknown, F_optionList(options).data());
    if (!dataSource)
    {
        const std::string reason = gdalErrors.F_getReason();
        P_send(c_error, MessageId::outputCreateFailed,
               {output, reason.empty() ? std::string("unknown error") : reason});
        return E_exportResult::failed;
    }
    if (OGRLayer* layer = F_createLayer(*dataSource, format, bounds, gdalErrors))
    {
        result = F_writeFeatures(file, *layer, format);
        // Reads the losses from m_reader as the writing pass left it, so it must come before
        // F_checkReadBack, whose own pass replaces that reader.
        result = Application_Exporters::F_reportExportLosses(
            result, *m_reader, input, m_parameters.selection.timeOffset, MessageId::inputLosses,
            [this](int level, std::uint32_t id, const std::vector<Platform::CMessageArg>& inserts)
            { P_send(level, id, inserts); });
        // Only a full success is lowered, so that a failed or stopped run keeps its own result.
        if (utcLost && result == E_exportResult::succeeded)
            result = E_exportResult::incomplete;
    }
    // Closing completes the files; what GDAL could not write then is a failure too.
    gdalErrors.P_clear();
    // Drivers may hold back data until this call, so the files are complete only afterwards; hence
    // the checks of failures and the read-back follow it. It also frees the data set and its
    // layer.
    GDALClose(dataSource);
    if (Application_Exporters::F_hasOutput(result) && gdalErrors.F_hasFailed())
    {
        P_send(c_error, MessageId::outputCloseFailed, {gdalErrors.F_getText()});
        result = E_exportResult::failed;
    }
    // A write that did not reach the file, which the format's writer may not have noticed.
    std::string failedPath;
    std::string failure;
    if (Application_Exporters::F_hasOutput(result) && checkedFiles.F_getFailure(failedPath, failure))
    {
        P_send(c_error, MessageId::outputCommitFailed, {finalPathOf(failedPath), failure});
        result = E_exportResult::failed;
    }

    // What the format kept of the trajectory, as GDAL reads it.
    if (Application_Exporters::F_hasOutput(result))
    {
        // The hook, if set, runs between closing and reading back, so any change it makes to the
        // files is what the check then reads.
        if (m_writtenHook)
            m_writtenHook(folder.F_getPath());
        // A passed check leaves the result alone: an export that was incomplete because of lost
        // input stays incomplete.
        const E_exportResult checked = F_checkReadBack(file, format, dataSetPath);
        if (checked != E_exportResult::succeeded)
            result = checked;
    }
    if (Application_Exporters::F_hasOutput(result) && !F_commitOutput(folder, writtenName))
        return E_exportResult::failed;
    return result;
}

bool CMapwrightWorkerThread::F_openInput(Storage_Qdf::CQdfFile& file, E_exportResult& result)
{
    const std::string& input = m_parameters.inputPath;
    result = E_exportResult::failed;
    // A failed open that sets no errno would otherwise be reported with the reason of some earlier
    // call.
    errno = 0;
    if (!file.F_open(input, 0))
    {
        P_send(c_error, MessageId::inputOpenFailed, {input, Platform::F_systemErrorText(errno)});
        return false;
    }
    if (!file.F_readHeader())
    {
        P_send(c_error, MessageId::inputHeaderFailed, {input});
        return false;
    }
    // The order matters because result stays failed if the channel is refused; only the UTC search
    // may change it.
    return F_selectChannel(file) && F_findUtcOrigin(file, result);
}

bool CMapwrightWorkerThread::F_prepareOutput(Platform::CFileLock& lock)
{
    const std::string& output = m_parameters.outputPath;
    std::vector<std::string> replaced = F_earlierOutputs();
    // The output is added when the list lacks it, as for a format without known parts or an
    // extension in capitals: track.SHP lists the lower-case track.shp, not itself.
    if (std::find(replaced.begin(), replaced.end(), output) == replaced.end())
        replaced.push_back(output);
    // A data set for a device or a FIFO is written in the temporary folder: a killed run's is left there.
    std::error_code typeError;
    // Follows links and, given an error code, does not throw. An output that does not exist yet is
    // no error: exists is false for it, and no further folder is searched.
    const fs::file_status status = fs::status(output, typeError);
    std::vector<std::string> temporaryFolders;
    if (fs::exists(status) && !fs::is_regular_file(status) && !fs::is_directory(status))
        temporaryFolders.push_back(Platform::F_getTemporaryFolder());
    const auto send = [this](int level, std::uint32_t id, const std::vector<Platform::CMessageArg>& inserts)
    { P_send(level, id, inserts); };
    // The input and the settings file are passed along so that neither is replaced by an output.
    // The lock is tried last, only once these checks have passed.
    return Platform::F_prepareOutputs(
               replaced, {m_parameters.inputPath, m_settingsPath}, temporaryFolders,
               {MessageId::outputIsInput, MessageId::outputIsFolder, MessageId::staleTemporariesRemoved},
               send) &&
           Application_Exporters::F_reserveOutput(lock, output, MessageId::outputBusy,
                                                  MessageId::outputNotReserved, send);
}

// Moves the finished data set to the output in four steps: give an archive its final name, note
// the names written, commit the folder, then remove earlier parts that were not replaced. False
// means the new files were not put in place.
bool CMapwrightWorkerThread::F_commitOutput(Platform::CTemporaryFile& folder, const std::string& writtenName)
{
    const std::string& output = m_parameters.outputPath;
    // The new files replace the earlier ones of their names; an earlier file that the new data set does
    // not have goes once the new ones are in place.
    std::error_code renaming;
    // Just for an archive, whose working name differs; in other cases the error code stays clear
    // and the test below passes.
    if (writtenName != fs::path(folder.F_getTemporaryPath()).filename().string())
        fs::rename(fs::path(folder.F_getPath()) / writtenName, folder.F_getTemporaryPath(), renaming);
    if (renaming)
    {
        P_send(c_error, MessageId::outputCommitFailed, {output, renaming.message()});
        return false;
    }
    std::vector<std::string> written;
    std::error_code listing;
    // The names have to be gathered before the commit, which takes the files out of this folder.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.F_getPath(), listing))
        written.push_back(entry.path().filename().string());
    std::string error;
    if (!folder.F_commit(error))
    {
        P_send(c_error, MessageId::outputCommitFailed, {output, error});
        return false;
    }
    // A new shapefile without a reference may have no .prj, for instance; the one from an earlier
    // run would then describe points it does not belong to. The type is tested without following
    // links, so a symbolic link of that name is left in place too.
    for (const std::string& path : F_earlierOutputs())
    {
        std::error_code removal;
        // A device or a pipe of an earlier output's name is no file of this program's.
        if (std::find(written.begin(), written.end(), fs::path(path).filename().string()) != written.end() ||
            !fs::is_regular_file(fs::symlink_status(path, removal)))
            continue;
        // False without an error means the file was not there, which is no trouble. A real failure
        // is reported, but the new files are already in place and the commit still counts as done.
        if (!fs::remove(path, removal) && removal)
        {
            P_sendMessage(c_error, path + ": " + removal.message());
            P_send(c_error, MessageId::outputLocked);
        }
    }
    return true;
}

// Reads the channel from its first packet and hands visit each sound point of the window, with the
// shifted date and the coordinates as longitude, latitude, height. A visitor that returns false
// ends the pass as failed and must have sent its own message. With report false the warnings are
// withheld, so that repeated passes do not repeat them.
E_exportResult CMapwrightWorkerThread::F_visitPoints(Storage_Qdf::CQdfFile& file, bool report,
                                                     const TPointVisitor& visit)
{
    // Every pass needs a reader of its own to start again at the beginning; the member keeps the
    // last one for the loss report.
    m_reader = std::make_unique<CExporterChannelReader>(*m_channel);
    switch (m_reader->F_seekFirstPacket([this] { return F_isStopSignalled(); }))
    {
    case CExporterChannelReader::E_seekResult::found:
        break;
    case CExporterChannelReader::E_seekResult::none:
    case CExporterChannelReader::E_seekResult::cutShort:
        // No packet was found at all, so the wording depends on the user: with /from or /to given
        // the window is called empty, otherwise the channel.
        return Application_Exporters::F_hasWindow(m_parameters.selection) ? E_exportResult::emptyWindow
                                                                          : E_exportResult::noRecord;
    case CExporterChannelReader::E_seekResult::stopped:
        return E_exportResult::stopped;
    }
    // Gathers how the packets lie relative to the window, which the tests after the loop ask for;
    // it therefore starts afresh in each pass.
    Application_Exporters::CPacketSelection selection(m_parameters.selection);
    const std::uint64_t end = file.F_getEndPosition();
    std::uint64_t skipped = 0;
    std::uint64_t visited = 0;
    Tools_DateTime::CDateTimeSpan firstSkipped;
    for (;;)
    {
        // Asked before every packet, so that a long pass can be stopped soon.
        if (F_isStopSignalled())
            return E_exportResult::stopped;
        // The end of the channel, or of a file cut short (said with the losses after the export).
        if (m_reader->F_readNextPacket() != CExporterChannelReader::E_readResult::packet)
            break;
        const std::vector<std::uint8_t>& payload = m_reader->F_getPayload();
        Tools_DateTime::CDateTimeSpan packetDate(
            static_cast<std::int64_t>(Storage_Qdf::F_getLe64(payload.data() + m_fields.date.offset)));
        // The window is tested on the shifted date, the same one that the visitor gets and that
        // goes into DateTime.
        const Tools_DateTime::CDateTimeSpan date = selection.F_shift(packetDate);
        if (selection.F_select(date))
        {
            const double latitude = m_fields.latitude.F_read(payload);
            const double longitude =
                Application_Exporters::F_normalizeLongitude(m_fields.longitude.F_read(payload));
            double altitude = m_fields.altitude.F_read(payload);
            // Immersion counts downwards and the exported height upwards: a depth of 12.5 m
            // becomes -12.5.
            if (m_fields.altitude.nature == Nature::natureImmersion)
                altitude = -altitude;
            // Folding such a latitude would make a real but wrong place of it; a value that is not a
            // number has no place in any format.
            if (!Application_Exporters::F_isSoundPosition(latitude, longitude, altitude) ||
                !F_areAttributesSound(payload))
            {
                // The old value of the counter is compared, so only the first skipped point leaves
                // its time for the warning.
                if (skipped++ == 0)
                    firstSkipped = date;
            }
            else if (!visit(payload, date, {longitude, latitude, altitude}))
                return E_exportResult::failed;
            else
                ++visited;
        }
        P_reportProgress(m_reader->F_getPacketPosition(), end);
    }
    // A data set of no point would replace the earlier output.
    E_exportResult result = skipped > 0 ? E_exportResult::incomplete : E_exportResult::succeeded;
    // An empty window outranks a lack of points, and both outrank incomplete: if the window holds
    // ten packets and all ten are skipped, the result is noRecord and not incomplete.
    if (selection.F_isWindowEmpty())
        result = E_exportResult::emptyWindow;
    else if (visited == 0)
        result = E_exportResult::noRecord;
    if (!report)
        return result;
    if (selection.F_isFromBeforeFirst())
        P_send(c_warning, MessageId::fromBeforeFirst);
    if (selection.F_isFromAfterLast())
        P_send(c_warning, MessageId::fromAfterLast);
    if (selection.F_isToBeforeFirst())
        P_send(c_warning, MessageId::toBeforeFirst);
    if (selection.F_isToAfterLast())
        P_send(c_warning, MessageId::toAfterLast);
    if (skipped > 0)
        P_send(c_warning, MessageId::pointsSkipped,
               {static_cast<unsigned long long>(skipped), F_secondsText(firstSkipped)});
    return result;
}

// A deviation or covariance that is infinite or not a number makes F_visitPoints skip the whole
// point, as an unsound position does. Fields that the channel lacks are not read.
bool CMapwrightWorkerThread::F_areAttributesSound(const std::vector<std::uint8_t>& payload) const
{
    for (const _S_mapwrightFields::TField* field :
         {&m_fields.sdX, &m_fields.sdY, &m_fields.sdZ, &m_fields.covariance})
        if (field->F_isSet() && !std::isfinite(field->F_read(payload)))
            return false;
    return true;
}

// Finds the extent of the points to be written and decides whether longitudes count from -180 or
// from 0. False tells the caller to stop with result, because the pass gave nothing to write.
bool CMapwrightWorkerThread::F_findBounds(Storage_Qdf::CQdfFile& file, _S_gisBounds& bounds,
                                          E_exportResult& result)
{
    bool first = true;
    // The extent in longitudes from 0 to 360 too: a trajectory across 180 degrees spans the globe
    // from -180 but only its own width from 0.
    double eastOfZeroWest = 0.0;
    double eastOfZeroEast = 0.0;
    result = F_visitPoints(
        file, false,
        [&](const std::vector<std::uint8_t>&, const Tools_DateTime::CDateTimeSpan&, const TGisPoint& point)
        {
            // A track from 179.5 to -179.5 spans 359 degrees in plain longitudes; with 360 added
            // to the negative ones it runs from 179.5 to 180.5, one degree.
            const double eastOfZero = point[0] < 0.0 ? point[0] + 360.0 : point[0];
            if (first)
            {
                // The first point sets all sides; starting from zeros would pull the place at 0, 0
                // into every extent.
                bounds = {point[0], point[1], point[0], point[1]};
                eastOfZeroWest = eastOfZeroEast = eastOfZero;
            }
            first = false;
            bounds.west = std::min(bounds.west, point[0]);
            bounds.east = std::max(bounds.east, point[0]);
            bounds.south = std::min(bounds.south, point[1]);
            bounds.north = std::max(bounds.north, point[1]);
            eastOfZeroWest = std::min(eastOfZeroWest, eastOfZero);
            eastOfZeroEast = std::max(eastOfZeroEast, eastOfZero);
            return true;
        });
    // The strict comparison keeps plain longitudes on a tie: from 2 to 5 degrees both widths are
    // 3. F_writeFeatures shifts the geometry by the same flag, so points and bounds agree.
    m_longitudesFromZero = eastOfZeroEast - eastOfZeroWest < bounds.east - bounds.west;
    if (m_longitudesFromZero)
    {
        bounds.west = eastOfZeroWest;
        bounds.east = eastOfZeroEast;
    }
    // The warnings on the window and the points left out are said once, by the pass that writes;
    // none will here.
    if (result == E_exportResult::emptyWindow || result == E_exportResult::noRecord)
        result = F_visitPoints(file, true, [](const auto&, const auto&, const auto&) { return true; });
    return Application_Exporters::F_hasOutput(result);
}

// Both the writing pass and the read-back take their values from here, so the check compares what
// was read with exactly what was meant to be written.
_S_gisAttributes CMapwrightWorkerThread::F_attributesOf(const std::vector<std::uint8_t>& payload,
                                                        const Tools_DateTime::CDateTimeSpan& date,
                                                        std::uint64_t featureNumber) const
{
    _S_gisAttributes attributes;
    if (!m_canCreateFields)
        return attributes;
    attributes.id = static_cast<std::int64_t>(featureNumber);
    // The text exists from here on, though empty, because F_writeFeatures dereferences it even
    // when no date can be given.
    attributes.dateTime.emplace();
    if (m_utcOrigin.F_isValid() && date.F_isValid())
    {
        const Tools_DateTime::CDateTime utcDate = m_utcOrigin + date;
        if (utcDate.F_isValid())
            attributes.dateTime = Application_Exporters::F_formatIsoDate(utcDate);
    }
    if (m_fields.hasStandardDeviations)
    {
        // The places in reals are fixed whatever the field indices in the layer: 0 to 2 for the
        // deviations, 3 for the covariance.
        attributes.reals[0] = m_fields.sdX.F_read(payload);
        attributes.reals[1] = m_fields.sdY.F_read(payload);
        attributes.reals[2] = m_fields.sdZ.F_read(payload);
    }
    if (m_fields.hasCovariance)
        attributes.reals[3] = m_fields.covariance.F_read(payload);
    return attributes;
}

E_exportResult CMapwrightWorkerThread::F_writeFeatures(Storage_Qdf::CQdfFile& file, OGRLayer& layer,
                                                       const CGisFormat& format)
{
    // One feature is reused for all points, so each value must be set anew for each of them. GDAL
    // made it, and GDAL's own function must free it.
    std::unique_ptr<OGRFeature, void (*)(OGRFeature*)> feature(
        OGRFeature::CreateFeature(layer.GetLayerDefn()), &OGRFeature::DestroyFeature);
    // Mirrors the order in F_createLayer: after Id and DateTime come either the three deviations
    // at 2 to 4 or the covariance directly.
    const int covarianceIndex = m_fields.hasStandardDeviations ? 5 : 2;
    // With three coordinate fields the loop below copies point[0] to point[2], with one it copies
    // point[2], the height: 3 - 1 + 0 = 2.
    const std::size_t coordinateFields = format.F_getCoordinateFields().size();
    m_pointCount = 0;
    return F_visitPoints(
        file, true,
        [&](const std::vector<std::uint8_t>& payload, const Tools_DateTime::CDateTimeSpan& date,
            const TGisPoint& point)
        {
            const std::uint64_t featureNumber = m_pointCount;
            const _S_gisAttributes attributes = F_attributesOf(payload, date, featureNumber);
            // A driver that numbers features itself gets no number. Set for every point, since
            // CreateFeature may leave the number it gave in the reused feature.
            feature->SetFID(m_driverNumbersFeatures ? OGRNullFID : static_cast<GIntBig>(featureNumber));
            if (m_canCreateFields)
            {
                feature->SetField(0, static_cast<int>(*attributes.id));
                feature->SetField(1, attributes.dateTime->c_str());
                if (m_fields.hasStandardDeviations)
                    for (int n = 0; n < 3; ++n)
                        feature->SetField(2 + n, *attributes.reals[static_cast<std::size_t>(n)]);
                if (m_fields.hasCovariance)
                    feature->SetField(covarianceIndex, *attributes.reals[3]);
                // The coordinates the format's geometry does not keep: the three, or the height.
                for (std::size_t i = 0; i < coordinateFields; ++i)
                    feature->SetField(m_coordinateFieldIndex + static_cast<int>(i),
                                      point[3 - coordinateFields + i]);
            }
            // Where the bounds count from 0, a longitude of -179.5 is written as 180.5. The
            // coordinate fields set above keep the unshifted value.
            OGRPoint geometry(m_longitudesFromZero && point[0] < 0.0 ? point[0] + 360.0 : point[0], point[1],
                              point[2]);
            if (format.F_hasHeightField())
                geometry.flattenTo2D();
            // SetGeometry copies the point, so the local one may go out of scope.
            feature->SetGeometry(&geometry);
            // The first refused point ends the pass: returning false makes F_visitPoints give
            // failed, and the output is not replaced.
            if (layer.CreateFeature(feature.get()) != OGRERR_NONE)
            {
                P_send(c_error, MessageId::pointWriteFailed,
                       {static_cast<unsigned long long>(featureNumber), CPLGetLastErrorMsg()});
                return false;
            }
            // Counted only after the write succeeded. The count is both the next point's number
            // and the total that F_checkReadBack expects.
            ++m_pointCount;
            return true;
        });
}

// Compares the closed data set with a fresh pass over the channel, point by point, and fails if
// the number, a position or an attribute differs. It needs m_pointCount and the flags just as the
// writing pass left them.
E_exportResult CMapwrightWorkerThread::F_checkReadBack(Storage_Qdf::CQdfFile& file, const CGisFormat& format,
                                                       const std::string& path)
{
    CGisReadBack reader;
    std::string error;
    if (!reader.F_open(format, path, error))
    {
        P_send(c_error, MessageId::readBackFailed, {m_parameters.format, error});
        return E_exportResult::failed;
    }
    // The channel is read again beside the data set: the same points in the same order, with the same
    // attributes.
    _S_gisDifference largest;
    std::uint64_t read = 0;
    std::uint64_t otherAttributes = 0;
    std::string firstOther;
    TGisPoint point{};
    _S_gisAttributes attributes;
    const E_exportResult result = F_visitPoints(
        file, false,
        [&](const std::vector<std::uint8_t>& payload, const Tools_DateTime::CDateTimeSpan& date,
            const TGisPoint& written)
        {
            // When the data set runs out early the pass goes on without comparing; the shortfall
            // shows in the count afterwards.
            if (!reader.F_next(point, attributes))
                return true;
            const _S_gisDifference difference = F_differenceOf(written, point);
            // Plan and height are tracked apart, so the two figures in the message may come from
            // different points.
            largest = {std::max(largest.plan, difference.plan), std::max(largest.height, difference.height)};
            // The number of points read so far equals the number the writing pass gave this point,
            // so the expected Id matches.
            _S_gisAttributes expected = F_attributesOf(payload, date, read);
            reader.P_forgetUnread(expected);
            const std::string other = F_attributeDifference(expected, attributes);
            if (!other.empty() && otherAttributes++ == 0)
                firstOther = "point " + std::to_string(read) + ": " + other;
            ++read;
            return true;
        });
    // Other results are not passed on: skipped points make this pass incomplete too, but the
    // writing pass has already said so and F_exportFiles keeps its result.
    if (result == E_exportResult::stopped)
        return result;
    // Points beyond those of the channel are counted as well, so a format that doubles points
    // fails like one that loses them: 100 written and 98 or 102 read both end here.
    while (reader.F_next(point, attributes))
        ++read;
    if (read != m_pointCount)
    {
        P_send(c_error, MessageId::readBackShort,
               {m_parameters.format, static_cast<unsigned long long>(read),
                static_cast<unsigned long long>(m_pointCount)});
        return E_exportResult::failed;
    }
    // A millimetre in plan and in height.
    constexpr double c_allowed = 1e-3;
    // Positions are judged before attributes: the message on attributes is sent only when both
    // distances are within the limit.
    if (largest.plan <= c_allowed && largest.height <= c_allowed && otherAttributes == 0)
        return E_exportResult::succeeded;
    if (largest.plan <= c_allowed && largest.height <= c_allowed)
    {
        P_send(c_error, MessageId::readBackOtherAttributes,
               {m_parameters.format, static_cast<unsigned long long>(m_pointCount),
                static_cast<unsigned long long>(otherAttributes), firstOther});
        return E_exportResult::failed;
    }
    // Four decimals show an excess just over the limit, as in 0.0012. A distance that is not
    // finite has no useful figure, so words take its place.
    const auto metres = [](double value)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.4f", value);
        return std::isfinite(value) ? std::string(text) : std::string("(none kept)");
    };
    P_send(c_error, MessageId::readBackDiffers,
           {m_parameters.format, static_cast<unsigned long long>(m_pointCount),
            static_cast<unsigned long long>(read), metres(largest.plan), metres(largest.height)});
    return E_exportResult::failed;
}

} // namespace Application_Mapwright

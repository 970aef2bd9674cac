/*
 * Carries out one template-driven text export on a worker thread. Run builds an _S_export holding
 * the state of a single run, F_runSteps fills it step by step, and F_writeOutput then writes the
 * header, the text of each accepted record and the footer. The steps depend on their order: the
 * template and the list of input files must exist before the engine is bound, and bindings,
 * parameters and coordinate systems are settled before the header is written. A step that returns
 * false ends the run; m_stopped, m_windowEmpty, m_failed and m_incomplete tell how it ended, and
 * they outlive the _S_export.
 */
#include "exporters/templex/templex_worker_thread.h"

#include "business/templates/udt_field_data_source.h"
#include "business/templates/udt_field_variable.h"
#include "console/console_app.h"
#include "exporters/common/navigation_field.h"
#include "exporters/common/packet_selection.h"
#include "foundation/text_conversion.h"
#include "platform/output_paths.h"
#include "platform/temporary_file.h"
#include "platform/text_output_file.h"
#include "qdf/qdf_field_def.h"
#include "qdf/qdf_layout_packet.h"
#include "qdf/qdf_packet_def.h"
#include "storage_xml/dom/validated_xml_document.h"
#include "storage_xml/files/export_template_file.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace Application_Templex
{

using namespace Business_DataIO;
using Application_Exporters::F_secondsText;
using TFinding = CUdtInputFiles::E_finding;

namespace
{

// QDF field type codes, compared with F_getType() of a field definition.
constexpr uint8_t c_typeChar = 3;
constexpr uint8_t c_typeFloat = 6;
constexpr uint8_t c_typeDouble = 7;
// F_writeOutput reports progress only when more than this time has passed since the last report,
// so that a fast export does not flood the notifier.
constexpr auto c_progressPeriod = std::chrono::milliseconds(500);

// Each line end ("\r\n", "\n" or "\r") becomes one blank.
std::string F_oneLine(const std::string& text)
{
    std::string line;
    line.reserve(text.size());
    for (std::size_t n = 0; n < text.size(); ++n)
    {
        // Steps over the "\r" of a pair so that "a\r\nb" gives "a b"; without it the pair would
        // give two blanks.
        if (text[n] == '\r' && n + 1 < text.size() && text[n + 1] == '\n')
            ++n;
        line += text[n] == '\r' || text[n] == '\n' ? ' ' : text[n];
    }
    return line;
}

// A parser's text as the insert of a message that ends it: without its own final stop.
std::string F_withoutFinalStop(std::string text)
{
    // Blanks go as well as stops, because F_oneLine turns a closing line break into a blank: "Bad
    // value.\n" arrives here as "Bad value. " and leaves as "Bad value".
    while (!text.empty() && (text.back() == '.' || text.back() == ' '))
        text.pop_back();
    return text;
}

// Written, a value that is not a number would be a "nan", and a latitude beyond 90 degrees (1e300)
// hundreds of digits of no place.
bool F_isSoundValue(double value, uint8_t nature)
{
    return nature == Storage_Qdf::natureLatitude ? Application_Exporters::F_isLatitudeInRange(value)
                                                 : std::isfinite(value);
}

// Same type and same value; two empty values are equal.
bool F_sameValue(const CValue& a, const CValue& b)
{
    // No conversion between types takes place: a word 5 and a dword 5 differ. F_checkFilterField
    // therefore insists on equal types before a filter is accepted.
    if (a.F_getType() != b.F_getType())
        return false;
    switch (a.F_getType())
    {
    case CValue::E_byte:
        return a.F_getByte() == b.F_getByte();
    case CValue::E_word:
        return a.F_getWord() == b.F_getWord();
    case CValue::E_dword:
        return a.F_getDword() == b.F_getDword();
    case CValue::E_uint64:
        return a.F_getUInt64() == b.F_getUInt64();
    case CValue::E_char:
        return a.F_getChar() == b.F_getChar();
    case CValue::E_short:
        return a.F_getShort() == b.F_getShort();
    case CValue::E_int:
        return a.F_getInt() == b.F_getInt();
    case CValue::E_date:
        return a.F_getDate() == b.F_getDate();
    case CValue::E_float:
        return a.F_getFloat() == b.F_getFloat();
    case CValue::E_double:
        return a.F_getDouble() == b.F_getDouble();
    case CValue::E_string:
        return a.F_getString() == b.F_getString();
    default:
        return true;
    }
}

// A float or double value as a double; false for any other kind.
bool F_toReal(const CValue& value, double& real)
{
    // When the result is false, real keeps the value the caller gave it.
    if (value.F_getType() == CValue::E_float)
        real = value.F_getFloat();
    else if (value.F_getType() == CValue::E_double)
        real = value.F_getDouble();
    else
        return false;
    return true;
}

} // namespace

// Lives on the stack of Run for one export, so nothing of an earlier run carries over. Members are
// destroyed in reverse order of declaration, and that order is part of the design: moving a member
// can leave another one pointing at something already gone.
struct CTemplexWorkerThread::_S_export
{
    // Gives the input files two callbacks: one turns their findings into messages of this
    // catalogue, the other lets them ask whether a stop was requested. Both hold a reference to
    // the worker, which must outlive this object.
    explicit _S_export(CTemplexWorkerThread& worker)
        : m_inputs(
              [&worker](TFinding finding, const std::vector<std::string>& inserts)
              {
                  // Indexed by the numeric value of the finding, so the entries must stay in the
                  // order of E_finding. A finding with the value 5, for instance, is sent as
                  // utcOriginDiffers at information level.
                  static const std::pair<int, uint32_t> c_messages[] = {
                      {E_warning, MessageId::unknownOffsetFile}, {E_warning, MessageId::unknownOriginFile},
                      {E_error, MessageId::openFailed},          {E_error, MessageId::headerFailed},
                      {E_error, MessageId::utcSearchFailed},     {E_info, MessageId::utcOriginDiffers},
                      {E_warning, MessageId::utcOriginMissing},  {E_error, MessageId::channelMissing},
                      {E_error, MessageId::channelNotFixed},     {E_error, MessageId::firstFieldNotDate},
                      {E_warning, MessageId::utcLosses},         {E_warning, MessageId::utcLosses + 1},
                      {E_warning, MessageId::utcLosses + 2}};
                  const auto& [level, id] = c_messages[static_cast<int>(finding)];
                  worker.P_send(level, id, TMessageInserts(inserts.begin(), inserts.end()));
                  // Goes by enumerator order: utcPacketsDamaged and the findings after it mean
                  // that input was passed over, so the export counts as incomplete even if it
                  // succeeds.
                  if (finding >= TFinding::utcPacketsDamaged)
                      worker.m_incomplete = true;
              },
              [&worker] { return worker.F_isStopRequested(); })
    {
    }

    // m_lineFields and m_sourceNatures keep plain pointers to objects owned by this template, so
    // it must not be replaced once the record is bound.
    std::unique_ptr<CUdtUserDefinedTemplate> m_template;
    CUdtInputFiles m_inputs;
    // Declared after the input files: it reads their channels and goes first.
    CUdtDataEngine m_engine;
    // Holds the references and transformations prepared by F_createCoordinateTransformations,
    // which F_applyCoordinateTransformations then uses for each record.
    CTemplexCoordinateSystems m_coordinateSystems;
    // The record's fields with the nature of their channel field (0 for a variable): the values a
    // line is made of, checked before it is written.
    std::vector<std::pair<const CUdtField*, uint8_t>> m_lineFields;
    // The natures of each transformation's source fields X and Y.
    std::map<const CUdtCoordinateTransformation*, std::pair<uint8_t, uint8_t>> m_sourceNatures;
};

CTemplexWorkerThread::CTemplexWorkerThread(Communication_Interface::IExporterNotification& notifier)
    : m_notifier(notifier)
{
}

CTemplexWorkerThread::~CTemplexWorkerThread()
{
    // The thread works with this object's members, so it has to be finished before they are
    // destroyed.
    P_stopAndJoin();
}

std::string CTemplexWorkerThread::F_getProgramPath()
{
    // The link names the running executable whatever the current folder or the way the program was
    // called. If it cannot be read the result is empty, and F_getProgramFolder is then empty too.
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

std::string CTemplexWorkerThread::F_getProgramFolder()
{
    return std::filesystem::path(F_getProgramPath()).parent_path().string();
}

// Inserts a "\r" before a "\n" that follows another character than "\r". Pairs already present are
// kept as they are: "a\nb\r\n" becomes "a\r\nb\r\n", not "a\r\nb\r\r\n".
std::string CTemplexWorkerThread::F_toCrLfText(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t n = 0; n < text.size(); ++n)
    {
        if (text[n] == '\n' && n > 0 && text[n - 1] != '\r')
            result += '\r';
        result += text[n];
    }
    return result;
}

void CTemplexWorkerThread::P_send(int level, uint32_t id, const TMessageInserts& inserts)
{
    m_notifier.P_onMessage(level, F_formatMessage(id, inserts));
}

// Loads the settings that F_runSteps and F_getSchemaPath read. Run and P_onException release them
// at the end, and both readers have a default for the case that there are none.
bool CTemplexWorkerThread::InitInstance()
{
    m_settings = std::make_unique<Application_Templex_Configuration::CTemplexConfigFile>();
    m_settings->F_load(
        Application_Templex_Configuration::CTemplexConfigFile::F_pathForProgram(F_getProgramPath()));
    return true;
}

// The return value is 0 however the export ends; the outcome is in the member flags. They are
// reset here because the worker object can hold those of an earlier run.
int CTemplexWorkerThread::Run()
{
    m_failed = false;
    m_incomplete = false;
    {
        _S_export run(*this);
        m_stopped = false;
        m_windowEmpty = false;
        const bool succeeded = F_runSteps(run);
        // F_runSteps also returns false for a stop and for an export without records. Neither is a
        // failure, so m_failed is set only when no other flag explains the false.
        m_failed = !succeeded && !m_stopped && !m_windowEmpty;
        // After a stop the losses are not described, since the output was not written to its end
        // anyway.
        if (m_stopped)
            P_send(E_warning, MessageId::exportStopped, {m_run.m_outputPath});
        else
            P_reportInputLosses(run);
    }
    // The block above has ended, so the input files and the engine are gone before P_finish ends
    // the command loop. The flags are also settled by then, for whoever reads them once the loop
    // has ended.
    m_settings.reset();
    P_finish();
    return 0;
}

void CTemplexWorkerThread::P_reportInputLosses(_S_export& run)
{
    // An export that ends where its input file was cut, or passed damaged bytes, would look complete.
    for (const Storage_Qdf::_S_qdfLossWarning& warning : run.m_inputs.F_describeLosses(run.m_engine))
    {
        // The kind is added to the first id of the block: kind 0 gives message 60, kind 2 gives
        // message 62. A new kind needs a text at the matching place.
        P_send(E_warning, MessageId::inputLosses + static_cast<uint32_t>(warning.kind),
               TMessageInserts(warning.inserts.begin(), warning.inserts.end()));
        m_incomplete = true;
    }
}

// Closes the run the way Run does when an exception cuts it short. Without the P_finish here the
// console's command loop would not be told to end.
void CTemplexWorkerThread::P_onException(const std::string& text)
{
    m_notifier.P_onMessage(E_error, text);
    m_failed = true;
    m_settings.reset();
    P_finish();
}

void CTemplexWorkerThread::P_finish()
{
    // Sent after failures and stops as well, so 100 percent means that the run is over, not that
    // it succeeded.
    m_notifier.P_onProgress(100.0F);
    if (Application::CConsoleApp* application = Application::CConsoleApp::F_getApp())
        application->P_endCommandLoop();
}

// Goes from cheap checks to costly ones: the bindings and the template come before any data file
// is opened. Parameters are bound after the record because F_bindParameters takes a value the
// engine refuses as belonging to an unused parameter.
bool CTemplexWorkerThread::F_runSteps(_S_export& run)
{
    const std::string folder = F_getProgramFolder();
    run.m_coordinateSystems.P_useResourceFolder((std::filesystem::path(folder) / "PROJ data").string());
    if (!F_checkDataSourceBindings() || !F_validateTemplate(m_run.m_templatePath) || !F_loadTemplate(run))
        return false;
    run.m_inputs.P_createDataFiles(m_run.m_inputPath, m_run.m_inputFiles, m_run.m_timeOffsets,
                                   m_run.m_utcOrigins);
    // The output is compared with the inputs once their paths are known but before they are
    // opened, so a run that would overwrite its own input ends here.
    if (!F_checkOutputAgainstInputs(run) || !run.m_inputs.F_openDataFiles())
        return false;
    const int32_t maxPacketCount =
        m_settings ? m_settings->m_general.m_utcSearch.m_maxPacketCount.F_getInt() : 200;
    // The search ends early, and in silence, on a stop.
    if (!run.m_inputs.F_synchronizeUtc(static_cast<uint32_t>(std::max(maxPacketCount, 0))))
    {
        // Tells a stop from a search that failed: with no stop requested m_stopped stays false and
        // Run counts the run as failed.
        m_stopped = F_isStopRequested();
        return false;
    }
    // Both the line below and F_writeOutput take front() of the records without a check of their
    // own, so they rely on this one.
    if (run.m_template->F_getRecords().size() != 1)
    {
        P_send(E_error, MessageId::templateRecordCount);
        return false;
    }
    const CUdtRecord& record = *run.m_template->F_getRecords().front();
    return F_bindRecord(run, record) && F_bindParameters(run) &&
           F_createCoordinateTransformations(run, record) && F_writeOutput(run);
}

// Goes through all the bindings instead of ending at the first bad one, so that a single run names
// each unknown file. The main identifier is accepted without an entry in m_inputFiles, since that
// file comes from m_inputPath.
bool CTemplexWorkerThread::F_checkDataSourceBindings()
{
    bool valid = true;
    for (const auto& [dataSource, target] : m_run.m_dataSources)
    {
        if (target.first != CUdtInputFiles::c_mainIdentifier && m_run.m_inputFiles.count(target.first) == 0)
        {
            P_send(E_error, MessageId::unknownFileOfDataSource, {target.first, dataSource});
            valid = false;
        }
    }
    return valid;
}

// An empty result means that the template is not to be validated. A relative location is taken
// from the program's folder, not from the current one: with the program in /opt/x,
// "user-defined-template.xsd" becomes /opt/x/user-defined-template.xsd.
std::string CTemplexWorkerThread::F_getSchemaPath() const
{
    const std::string location = m_settings ? m_settings->m_general.m_schemaLocation.F_getText()
                                            : std::string("user-defined-template.xsd");
    if (location.empty())
        return {};
    std::filesystem::path schema(location);
    if (schema.is_relative())
        schema =
            CUdtInputFiles::F_absolutePath((std::filesystem::path(F_getProgramFolder()) / schema).string());
    return schema.string();
}

bool CTemplexWorkerThread::F_validateTemplate(const std::string& templatePath)
{
    const std::string schema = F_getSchemaPath();
    // With no schema configured the template goes straight to F_loadTemplate, whose own errors are
    // then the only check of its contents.
    if (schema.empty())
        return true;
    std::unique_ptr<Storage_Xml::CXmlParseError> parseError;
    if (Storage_Xml::F_validateXmlFile(templatePath, schema, parseError))
        return true;
    // Validation can fail without details; a general message is sent then, so that the run does
    // not end in silence.
    if (!parseError)
    {
        P_send(E_error, MessageId::templateValidationUnknown);
        return false;
    }
    // One message for each error. The text is put on one line first, because F_withoutFinalStop
    // can then also remove the blank left by a closing line break.
    for (const auto& error : parseError->F_getAllErrors())
        P_send(E_error, MessageId::templateInvalid, {F_withoutFinalStop(F_oneLine(error.m_message))});
    return false;
}

// A null template marks the failure; the exception only adds the reason and may be missing.
bool CTemplexWorkerThread::F_loadTemplate(_S_export& run)
{
    std::unique_ptr<Storage_Xml::CStorageXmlException> exception;
    run.m_template = Storage_Xml::F_loadExportTemplate(m_run.m_templatePath, exception);
    if (run.m_template)
        return true;
    if (exception)
        P_send(E_error, MessageId::templateLoadFailed, {F_withoutFinalStop(exception->F_getMessage())});
    else
        P_send(E_error, MessageId::templateLoadUnknown);
    return false;
}

// Needs P_createDataFiles to have run, because the data file paths come from F_getDataFiles.
bool CTemplexWorkerThread::F_checkOutputAgainstInputs(const _S_export& run)
{
    // Every file read: the data files, the template, its schema and the settings.
    std::vector<std::string> inputs{
        m_run.m_templatePath, F_getSchemaPath(),
        Application_Templex_Configuration::CTemplexConfigFile::F_pathForProgram(F_getProgramPath())};
    for (const auto& [identifier, dataFile] : run.m_inputs.F_getDataFiles())
        inputs.push_back(dataFile->F_getPath());
    // The shared check is given this catalogue's ids and a callback, so whatever it reports goes
    // out through P_send like the other messages.
    return Platform::F_prepareOutputs(
        {m_run.m_outputPath}, inputs, {},
        {MessageId::outputIsInput, MessageId::outputIsFolder, MessageId::staleTemporariesRemoved},
        [this](int level, std::uint32_t id, const Platform::TMessageArgs& inserts)
        { P_send(level, id, inserts); });
}

// A data source without a /ds binding reads its default label from the main file. One bound with
// an empty label keeps its default label but changes file: bound to ("B", "") with the default
// "pos", it gives "B" and "pos".
void CTemplexWorkerThread::P_resolve(const CUdtDataSource& dataSource, std::string& fileIdentifier,
                                     std::string& label) const
{
    const auto bound = m_run.m_dataSources.find(dataSource.F_getId());
    if (bound == m_run.m_dataSources.end())
    {
        fileIdentifier = CUdtInputFiles::c_mainIdentifier;
        label = dataSource.F_getDefaultLabel();
        return;
    }
    fileIdentifier = bound->second.first;
    label = bound->second.second.empty() ? dataSource.F_getDefaultLabel() : bound->second.second;
}

// fileIdentifier and label are filled even when the result is null. Callers end on null without a
// message of their own and otherwise use both texts in their error messages.
Storage_Qdf::CQdfChannel* CTemplexWorkerThread::F_getReader(_S_export& run, const CUdtDataSource& dataSource,
                                                            std::string& fileIdentifier, std::string& label)
{
    P_resolve(dataSource, fileIdentifier, label);
    return run.m_inputs.F_getChannelReader(run.m_engine, fileIdentifier, label);
}

bool CTemplexWorkerThread::F_checkSourceField(_S_export& run, const Storage_Qdf::CQdfChannel& channel,
                                              const std::string& fileIdentifier, const std::string& label,
                                              const std::string& field)
{
    // A field with several elements is accepted only for the char type, where the elements form a
    // text; a float field with a count of 3 is refused.
    const Storage_Qdf::CQdfFieldDef* definition = channel.F_getPacketDef().F_getFieldDef(field);
    if (definition != nullptr && (definition->F_getCount() == 1 || definition->F_getType() == c_typeChar))
        return true;
    // F_findDataFile is dereferenced without a check: the caller already got a channel from this
    // file, so the file is known.
    P_send(E_error, MessageId::sourceFieldInvalid,
           {field, label, run.m_inputs.F_findDataFile(fileIdentifier)->F_getPath()});
    return false;
}

bool CTemplexWorkerThread::F_checkCoordinateField(_S_export& run, const Storage_Qdf::CQdfChannel& channel,
                                                  const std::string& fileIdentifier, const std::string& label,
                                                  const std::string& field)
{
    const Storage_Qdf::CQdfFieldDef* definition = channel.F_getPacketDef().F_getFieldDef(field);
    // F_toReal reads float and double only, so any other type accepted here would later end the
    // export with transformationFailed.
    if (definition != nullptr && definition->F_getCount() == 1 &&
        (definition->F_getType() == c_typeFloat || definition->F_getType() == c_typeDouble))
        return true;
    P_send(E_error, MessageId::coordinateFieldInvalid,
           {field, label, run.m_inputs.F_findDataFile(fileIdentifier)->F_getPath()});
    return false;
}

bool CTemplexWorkerThread::F_checkFilterField(_S_export& run, const Storage_Qdf::CQdfChannel& channel,
                                              const std::string& fileIdentifier, const std::string& label,
                                              const std::string& field, const CUdtParameter& parameter)
{
    // The QDF type codes 0 (byte) to 7 (double) are the parameter type codes.
    const Storage_Qdf::CQdfFieldDef* definition = channel.F_getPacketDef().F_getFieldDef(field);
    // Equal types are required because F_sameValue finds values of different types unequal: a word
    // field filtered by a dword parameter would drop each record without a word. Types above
    // double are refused even if the codes agree.
    if (definition != nullptr && definition->F_getCount() == 1 &&
        static_cast<int32_t>(definition->F_getType()) == static_cast<int32_t>(parameter.F_getType()) &&
        parameter.F_getType() <= CUdtVariable::E_double)
        return true;
    P_send(E_error, MessageId::filterFieldInvalid,
           {field, label, run.m_inputs.F_findDataFile(fileIdentifier)->F_getPath(), parameter.F_getName()});
    return false;
}

// Connects filters, transformations, fields and primary channel to the engine and ends at the
// first that cannot be bound. file and label are shared scratch variables that each F_getReader
// call overwrites, so they are valid only until the next one.
bool CTemplexWorkerThread::F_bindRecord(_S_export& run, const CUdtRecord& record)
{
    std::string file;
    std::string label;
    for (const auto& filter : record.F_getFilters())
    {
        Storage_Qdf::CQdfChannel* channel = F_getReader(run, filter->F_getDataSource(), file, label);
        if (channel == nullptr ||
            !F_checkFilterField(run, *channel, file, label, filter->F_getFieldName(),
                                filter->F_getParameter()) ||
            !run.m_engine.F_addFilter(*filter, *channel))
            return false;
    }
    for (const auto& transformation : record.F_getCoordinateTransformations())
    {
        Storage_Qdf::CQdfChannel* channel = F_getReader(run, transformation->F_getDataSource(), file, label);
        if (channel == nullptr)
            return false;
        // Both are checked, so that each fault is named.
        bool valid = F_checkCoordinateField(run, *channel, file, label, transformation->F_getSourceX());
        valid = F_checkCoordinateField(run, *channel, file, label, transformation->F_getSourceY()) && valid;
        // Z is optional, but a Z named at either end makes the source field subject to the check.
        // It is looked at only when X and Y have passed.
        if (valid && (!transformation->F_getSourceZ().empty() || transformation->F_getTargetZ() != nullptr))
            valid = F_checkCoordinateField(run, *channel, file, label, transformation->F_getSourceZ());
        if (!valid || !run.m_engine.F_addCoordinateTransformation(*transformation, *channel))
            return false;
        const Storage_Qdf::CQdfPacketDef& definition = channel->F_getPacketDef();
        // The definitions can be dereferenced because F_checkCoordinateField has just found both.
        // The natures are kept so that a latitude can be checked against its range for each
        // record.
        run.m_sourceNatures[transformation.get()] = {
            definition.F_getFieldDef(transformation->F_getSourceX())->F_getNature(),
            definition.F_getFieldDef(transformation->F_getSourceY())->F_getNature()};
    }
    for (const auto& field : record.F_getFields())
    {
        if (const auto* source = dynamic_cast<const CUdtFieldDataSource*>(field.get()))
        {
            Storage_Qdf::CQdfChannel* channel = F_getReader(run, source->F_getDataSource(), file, label);
            if (channel == nullptr ||
                !F_checkSourceField(run, *channel, file, label, source->F_getFieldName()) ||
                !run.m_engine.F_addDataSourceField(*source, *channel))
                return false;
            // Kept in step with the engine's fields: a field left out here would still be written,
            // but F_isLineSound would not check it.
            run.m_lineFields.emplace_back(
                field.get(),
                channel->F_getPacketDef().F_getFieldDef(source->F_getFieldName())->F_getNature());
        }
        else if (const auto* variable = dynamic_cast<const CUdtFieldVariable*>(field.get()))
        {
            run.m_engine.F_addVariableField(*variable);
            // A variable may carry the result of a transformation, so it is listed too and its
            // value is checked before the line is written.
            run.m_lineFields.emplace_back(field.get(), 0);
        }
    }
    // The primary channel sets the pace of the export: F_writeOutput compares its time with /from
    // and /to.
    Storage_Qdf::CQdfChannel* primary = F_getReader(run, record.F_getPrimaryDataSource(), file, label);
    if (primary == nullptr)
        return false;
    run.m_engine.P_setPrimaryChannel(primary);
    return true;
}

// Each parameter of the template needs a value from the command line, and the first one missing or
// unreadable ends the run. A parameter that the engine does not use is reported, but the export
// goes on.
bool CTemplexWorkerThread::F_bindParameters(_S_export& run)
{
    for (const auto& parameter : run.m_template->F_getParameters())
    {
        const auto given = m_run.m_parameterValues.find(parameter->F_getName());
        if (given == m_run.m_parameterValues.end())
        {
            P_send(E_error, MessageId::parameterUndefined, {parameter->F_getName()});
            return false;
        }
        const std::string& text = given->second;
        CValue value;
        bool read = false;
        // The text is read into a variable of the parameter's own type, so the CValue gets exactly
        // the type that a filter later compares with its field.
        switch (parameter->F_getType())
        {
        case CUdtVariable::E_byte:
        {
            uint8_t v = 0;
            if ((read = Tools::F_textToUChar(text, v, 10)))
                value.P_setByte(v);
            break;
        }
        case CUdtVariable::E_word:
        {
            uint16_t v = 0;
            if ((read = Tools::F_textToUShort(text, v, 10)))
                value.P_setWord(v);
            break;
        }
        case CUdtVariable::E_dword:
        {
            uint32_t v = 0;
            if ((read = Tools::F_textToUInt(text, v, 10)))
                value.P_setDword(v);
            break;
        }
        case CUdtVariable::E_char:
        {
            int8_t v = 0;
            if ((read = Tools::F_textToChar(text, v)))
                value.P_setChar(v);
            break;
        }
        case CUdtVariable::E_short:
        {
            int16_t v = 0;
            if ((read = Tools::F_textToShort(text, v)))
                value.P_setShort(v);
            break;
        }
        case CUdtVariable::E_int:
        {
            int32_t v = 0;
            if ((read = Tools::F_textToInt(text, v)))
                value.P_setInt(v);
            break;
        }
        case CUdtVariable::E_float:
        case CUdtVariable::E_double:
        {
            double v = 0.0;
            if ((read = Tools::F_textToDouble(text, v)))
            {
                // The narrowing matters to filters: "0.1" read as a double differs from a float
                // field holding 0.1, while the same text cast to float is equal to it.
                if (parameter->F_getType() == CUdtVariable::E_float)
                    value.P_setFloat(static_cast<float>(v));
                else
                    value.P_setDouble(v);
            }
            break;
        }
        default:
            P_send(E_error, MessageId::parameterTypeUnsupported, {parameter->F_getName()});
            break;
        }
        if (!read)
        {
            P_send(E_error, MessageId::parameterValueUnreadable, {parameter->F_getName()});
            return false;
        }
        if (!run.m_engine.F_setVariableValue(*parameter, value))
            P_send(E_error, MessageId::parameterUnused, {parameter->F_getName()});
    }
    return true;
}

// Prepares both spatial references and then the transformation between them, for each
// transformation of the record. Doing it ahead of F_writeOutput means that a bad definition ends
// the run before an output is created.
bool CTemplexWorkerThread::F_createCoordinateTransformations(_S_export& run, const CUdtRecord& record)
{
    for (const auto& transformation : record.F_getCoordinateTransformations())
    {
        for (const CUdtSpatialReference* reference :
             {&transformation->F_getSourceReference(), &transformation->F_getTargetReference()})
        {
            if (!run.m_coordinateSystems.F_prepareReference(*reference))
            {
                P_send(E_error, MessageId::spatialReferenceInvalid, {reference->F_getName()});
                return false;
            }
        }
        if (!run.m_coordinateSystems.F_prepareTransformation(*transformation))
        {
            P_send(E_error, MessageId::transformationNotCreated,
                   {transformation->F_getSourceReference().F_getName(),
                    transformation->F_getTargetReference().F_getName()});
            return false;
        }
    }
    return true;
}

// The return value and skip say different things: false is a failure that ends the export, skip
// only leaves out this record. The filters are combined with "and", so the first mismatch decides.
bool CTemplexWorkerThread::F_applyFilters(_S_export& run, const CUdtRecord& record, bool& skip)
{
    skip = false;
    for (const auto& filter : record.F_getFilters())
    {
        CValue field;
        CValue parameter;
        if (!run.m_engine.F_getFilterFieldValue(*filter, field) ||
            !run.m_engine.F_getParameterValue(filter->F_getParameter(), parameter))
        {
            P_send(E_error, MessageId::filterFailed, {filter->F_getParameter().F_getName()});
            return false;
        }
        // An empty field value matches no parameter value.
        if (field.F_getType() == CValue::E_none || !F_sameValue(field, parameter))
        {
            skip = true;
            return true;
        }
    }
    return true;
}

// Puts the transformed coordinates into the engine's variables, from which the record's text is
// then made. It must therefore run for a record before F_isLineSound and F_getText. As in
// F_applyFilters, false is a failure, while damaged only concerns the current record.
bool CTemplexWorkerThread::F_applyCoordinateTransformations(_S_export& run, const CUdtRecord& record,
                                                            bool& damaged)
{
    damaged = false;
    for (const auto& transformation : record.F_getCoordinateTransformations())
    {
        const bool useZ =
            !transformation->F_getSourceZ().empty() || transformation->F_getTargetZ() != nullptr;
        CValue x;
        CValue y;
        CValue z;
        bool applied = run.m_engine.F_getTransformationInputs(*transformation, x, y, z);
        // An empty position is neither damaged nor an error. The targets are cleared explicitly,
        // as the variables would otherwise still hold the coordinates of the previous record.
        if (applied && (x.F_getType() == CValue::E_none || y.F_getType() == CValue::E_none))
        {
            const CValue empty;
            run.m_engine.F_setVariableValue(transformation->F_getTargetX(), empty);
            run.m_engine.F_setVariableValue(transformation->F_getTargetY(), empty);
            if (useZ && transformation->F_getTargetZ() != nullptr)
                run.m_engine.F_setVariableValue(*transformation->F_getTargetZ(), empty);
            continue;
        }
        double xr = 0.0;
        double yr = 0.0;
        double zr = 0.0;
        // An empty Z is allowed and leaves zr at 0.0; X and Y must be real numbers.
        applied = applied && F_toReal(x, xr) && F_toReal(y, yr) &&
                  (z.F_getType() == CValue::E_none || F_toReal(z, zr));
        if (!useZ)
            zr = 0.0;
        // A damaged position leaves its record out; it is no failure of the transformation.
        // F_bindRecord stored the natures of every transformation; a lookup inserts none per record.
        const auto natures = run.m_sourceNatures.find(transformation.get());
        const auto [natureX, natureY] =
            natures != run.m_sourceNatures.end() ? natures->second : std::pair<uint8_t, uint8_t>{};
        // Leaving early keeps old values in the targets not yet set. That does no harm, because
        // the caller does not write a damaged record and the next one sets them again.
        if (applied && (!F_isSoundValue(xr, natureX) || !F_isSoundValue(yr, natureY) || !std::isfinite(zr)))
        {
            damaged = true;
            return true;
        }
        // xr, yr and zr are overwritten in place: source coordinates before the call, target
        // coordinates after it.
        applied = applied && run.m_coordinateSystems.F_transform(*transformation, xr, yr, zr);
        if (!applied)
        {
            P_send(E_error, MessageId::transformationFailed,
                   {transformation->F_getSourceReference().F_getName(),
                    transformation->F_getTargetReference().F_getName()});
            return false;
        }
        CValue result;
        result.P_setDouble(xr);
        run.m_engine.F_setVariableValue(transformation->F_getTargetX(), result);
        result.P_setDouble(yr);
        run.m_engine.F_setVariableValue(transformation->F_getTargetY(), result);
        if (useZ && transformation->F_getTargetZ() != nullptr)
        {
            result.P_setDouble(zr);
            run.m_engine.F_setVariableValue(*transformation->F_getTargetZ(), result);
        }
    }
    return true;
}

// Only float and double values can fail here; integers, dates, texts and values the engine does
// not give are passed. It runs after the transformations, so it also catches a result that is not
// finite.
bool CTemplexWorkerThread::F_isLineSound(const _S_export& run)
{
    for (const auto& [field, nature] : run.m_lineFields)
    {
        CValue value;
        double real = 0.0;
        if (run.m_engine.F_getValue(*field, value) && F_toReal(value, real) && !F_isSoundValue(real, nature))
            return false;
    }
    return true;
}

// Writes to a temporary file and puts it in the place of the output only at the very end. Each
// earlier return leaves that commit out, which is how a stop, an error or an export without
// records spares an existing output.
bool CTemplexWorkerThread::F_writeOutput(_S_export& run)
{
    auto lastReport = std::chrono::steady_clock::now();
    const std::string& path = m_run.m_outputPath;
    // Returns false so that a caller can report and leave in one statement.
    const auto writeFailed = [&](const std::string& why)
    {
        P_send(E_error, MessageId::exportFailed, {path, why});
        return false;
    };
    // The message of its own, then the system's reason.
    const auto notCreated = [&](const std::string& why)
    {
        P_send(E_error, MessageId::outputNotCreated, {path});
        return writeFailed(why);
    };
    std::error_code error;
    // The data goes to another file first, so opening that one would not show that the existing
    // output is write-protected. errno is read straight after access, before another call can
    // change it.
    if (std::filesystem::exists(path, error) && ::access(path.c_str(), W_OK) != 0)
        return notCreated(Platform::F_systemErrorText(errno));
    // A bare file name is written in the current folder; a missing folder is created, one level.
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty() && !std::filesystem::is_directory(folder, error) &&
        !std::filesystem::create_directory(folder, error))
        return notCreated(error.message());
    // Written under a temporary name: a kill, a stop or a failure halfway leaves the earlier output
    // whole.
    Platform::CTemporaryFile temporary;
    std::string reason;
    // Declared after the temporary file so that on an early return it is destroyed, and with it
    // the open output, before the temporary file goes.
    Platform::CTextOutputFile output;
    if (!temporary.F_createFor(path, reason))
        return notCreated(reason);
    if (!output.F_open(temporary.F_getPath()))
        return notCreated(output.F_getErrorText());
    if (!output.F_write(F_toCrLfText(run.m_template->F_getHeader())))
        return writeFailed(output.F_getErrorText());
    const CUdtRecord& record = *run.m_template->F_getRecords().front();
    const Tools_DateTime::CDateTime& origin = run.m_inputs.F_getTimeReference().F_getOrigin();
    const bool hasWindow = m_run.m_from.F_isValid() || m_run.m_to.F_isValid();
    std::uint64_t inWindow = 0;
    std::uint64_t written = 0;
    std::uint64_t skipped = 0;
    Tools_DateTime::CDateTimeSpan firstSkipped;
    // If the engine does not start, neither records nor footer are written; written stays 0 and
    // the run ends below with a message that there is no record.
    if (run.m_engine.F_start())
    {
        while (!run.m_engine.F_isAtEnd())
        {
            if (F_isStopRequested())
            {
                m_stopped = true;
                return false;
            }
            bool skip = false;
            const Tools_DateTime::CDateTimeSpan time = run.m_engine.F_getPrimaryTime();
            // Both limits belong to the window: with /from at tick 10 and /to at tick 20, a record
            // at 9 is skipped, those at 10 and 20 are kept, and one at 21 ends the loop. Ending
            // there relies on the primary channel being in time order. A limit not given does not
            // restrict, and a record without a valid time is not tested.
            if ((m_run.m_from.F_isValid() || m_run.m_to.F_isValid()) && time.F_isValid())
            {
                if (m_run.m_from.F_isValid() && time.F_getTicks() < m_run.m_from.F_getTicks())
                    skip = true;
                if (m_run.m_to.F_isValid() && time.F_getTicks() > m_run.m_to.F_getTicks())
                    break;
            }
            // Counted before the filters, so that a window holding no data can later be told from
            // one whose records were all filtered out or damaged.
            inWindow += skip ? 0 : 1;
            if (!skip && !F_applyFilters(run, record, skip))
                return false;
            bool damaged = false;
            if (!skip && !F_applyCoordinateTransformations(run, record, damaged))
                return false;
            if (!skip && (damaged || !F_isLineSound(run)))
            {
                // The old count is tested, so only the first damaged record leaves its time for
                // the message. Records outside the window or refused by a filter are not counted
                // here.
                if (skipped++ == 0)
                    firstSkipped = time;
                skip = true;
            }
            if (!skip && !output.F_write(record.F_getText(run.m_engine, origin)))
                return writeFailed(output.F_getErrorText());
            written += skip ? 0 : 1;
            // Reached for skipped records too; a shortcut past this line would examine the same
            // record for ever.
            run.m_engine.F_advance();
            const auto now = std::chrono::steady_clock::now();
            if (now - lastReport > c_progressPeriod)
            {
                m_notifier.P_onProgress(run.m_engine.F_getProgress());
                lastReport = now;
            }
        }
        if (!output.F_write(F_toCrLfText(run.m_template->F_getFooter())))
            return writeFailed(output.F_getErrorText());
    }
    // Comes before the test for an empty result, so that an export that lost all its records to
    // damage also says so.
    if (skipped > 0)
    {
        P_send(E_warning, MessageId::recordsSkipped,
               {static_cast<unsigned long long>(skipped), F_secondsText(firstSkipped)});
        m_incomplete = true;
    }
    // A header and a footer with nothing between would replace the earlier output.
    if (written == 0)
    {
        // windowEmpty is sent only if a limit was given and no record fell within it; if records
        // were there but none was written, noRecord is sent.
        if (hasWindow && inWindow == 0)
            P_send(E_warning, MessageId::windowEmpty, {path});
        else
            P_send(E_warning, MessageId::noRecord, {path});
        // Set for both messages, whatever its name suggests: it tells Run that this false is not a
        // failure. m_incomplete still marks the result.
        m_windowEmpty = true;
        m_incomplete = true;
        return false;
    }
    // Closing has to come before the commit: an error in writing out the last data can show up
    // only here, and an incomplete file must not replace the earlier output.
    if (!output.F_close())
        return writeFailed(output.F_getErrorText());
    if (!temporary.F_commit(reason))
        return writeFailed(reason);
    return true;
}

} // namespace Application_Templex

/*
 * These dialogs gather the options of one import each and turn them into the argument vector of an
 * external converter. Stored settings are read into members, the members fill the widgets, and
 * F_validate carries the widgets' values back into the members and, for the options that have a
 * setting, into the settings too. F_getArguments reads the members and not the widgets, so what is
 * typed counts only after a validation that accepted it. The overrides of the filling and
 * validating steps call CImportDlg's version before their own work. A list position doubles as the
 * stored code in the plain choices, which ties the order of the entries to the converters' codes.
 */
#include "gui/dialogs/import_dialogs.h"

#include "business/data_files/raw_log_protection.h"
#include "foundation/text_conversion.h"
#include "gui/framework/base_config_file.h"
#include "storage_xml/files/pelkor_decode_log_file.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>
#include <filesystem>
#include <tuple>

namespace Application_Base_Import
{
namespace fs = std::filesystem;

namespace
{
// The error_code overload reports a path that can't be queried as not existing instead of
// throwing.
bool F_exists(const std::string& path)
{
    std::error_code error;
    return fs::exists(path, error);
}

// The position of an option is its code, so the options must be listed in code order. The box has
// no parent yet; the caller has to put it in a layout.
QComboBox* F_choice(const std::vector<const char*>& options, int selection)
{
    auto* choice = new QComboBox;
    for (const char* option : options)
        choice->addItem(option);
    // A code outside the list leaves nothing selected: with three options, 2 selects the last and
    // 3 gives -1. The F_validate methods then refuse the item as mandatory, so a bad stored value
    // is not silently replaced.
    choice->setCurrentIndex(selection >= 0 && selection < choice->count() ? selection : -1);
    return choice;
}

// A text item that shows a file and a button that browses for one.
QWidget* F_fileRow(QLineEdit*& edit, const QString& text, const QString& filter, QWidget* owner)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    edit = new QLineEdit(text);
    auto* browse = new QToolButton;
    browse->setText("...");
    layout->addWidget(edit, 1);
    layout->addWidget(browse);
    // The handler outlives this call and edit is a reference to the caller's pointer, so the
    // widget's address is copied and captured by value.
    QLineEdit* target = edit;
    // With owner as the context object, the connection ends when the dialog is destroyed.
    QObject::connect(browse, &QToolButton::clicked, owner,
                     [target, filter, owner]
                     {
                         // The button itself stays clickable when the text item is disabled, so a
                         // click is ignored here. The generic text dialog relies on this for the
                         // paths of its listed definitions.
                         if (!target->isEnabled())
                             return;
                         const QString chosen =
                             QFileDialog::getOpenFileName(owner, QString(), target->text(), filter);
                         // A cancelled file dialog gives an empty string, and the former path is
                         // then kept.
                         if (!chosen.isEmpty())
                             target->setText(chosen);
                     });
    return row;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Raw logs

CImportRizeVarcessingDlg::CImportRizeVarcessingDlg(std::vector<std::string> rawLogs,
                                                   Application_Base_Configuration::CBaseConfigFile& settings,
                                                   QWidget* parent)
    : CImportDlg(std::move(rawLogs), settings, parent)
{
    m_dateAdaptor.P_initIso(3);
}

CImportRizeVarcessingDlg::~CImportRizeVarcessingDlg() = default;

// The stored settings come first and the inspection of the logs last, because what the logs reveal
// has to override the stored choice about enciphered IMU data.
void CImportRizeVarcessingDlg::P_initialize()
{
    CImportDlg::P_initialize();
    const auto& section = *F_importSettings().rizeVarcessing;
    m_options.sortMethod = section.sortMethod->F_getValue();
    m_options.clockDrift = section.clockDriftCompensation->F_getValue();
    m_options.skip = section.skip->F_getUInt64();
    m_options.stopAt = section.stopAt->F_getUInt64();
    m_options.maximumMissed = section.maximumMissed->F_getInt();
    // A stored count the decoder would refuse opens as its default.
    if (m_options.maximumMissed < -1 || m_options.maximumMissed > static_cast<int32_t>(c_maximumMissedLimit))
        m_options.maximumMissed = -1;
    m_options.syntheticClock = section.useSyntheticClock->F_getBool();
    m_options.cipheredImu = section.cipheredImuData->F_getBool();
    m_options.imu5msOffset = section.imu5msOffset->F_getBool();
    // The logs tell whether their IMU data are enciphered; the setting stands when they do not.
    m_protection = Storage::F_detectRawLogProtection(F_inputs());
    // Only the member changes here. The setting follows when F_validate saves the check box, so
    // accepting the dialog also stores what was detected.
    if (m_protection != Storage::E_rawLogProtection::unknown)
        m_options.cipheredImu = m_protection == Storage::E_rawLogProtection::protectedLog;
}

// Builds the items from m_options. The values that stand for "not given" (0 for the two byte
// counts, -1 for the missed frames) are shown as blank text, and F_validate turns blank text back
// into the same values.
void CImportRizeVarcessingDlg::P_fillProperties()
{
    CImportDlg::P_fillProperties();
    QFormLayout* group =
        F_addKindGroup("Post-processing import", "Setting for the import of post-processing files.");
    m_sort = F_choice({"None", "Alphabetic", "Smart"}, m_options.sortMethod);
    m_sort->setToolTip("The method used to sort the input data files.");
    group->addRow("Sort method", m_sort);
    // A stored 0 opens blank, while 4096 opens as "4096".
    m_skip = new QLineEdit(m_options.skip != 0 ? QString::number(m_options.skip) : QString());
    m_skip->setToolTip("Number of bytes to be skipped in the first input file.");
    group->addRow("Skip", m_skip);
    m_stopAt = new QLineEdit(m_options.stopAt != 0 ? QString::number(m_options.stopAt) : QString());
    m_stopAt->setToolTip("Number of bytes to be read before stopping the process.");
    group->addRow("Stop at", m_stopAt);

    QFormLayout* ins = F_addGroup("INS settings", "Setting relatives to the INS data.");
    std::string date;
    // Without a valid date the item stays blank, which leaves the date to the decoder.
    if (m_surveyDateValue.F_isValid())
        m_dateAdaptor.F_format(m_surveyDateValue, date, m_dateAdaptor.F_getDecimals());
    m_surveyDate = new QLineEdit(QString::fromStdString(date));
    m_surveyDate->setToolTip("Date of the survey (leave blank to extract the value from the data).");
    ins->addRow("Survey date", m_surveyDate);
    m_maximumMissed =
        new QLineEdit(m_options.maximumMissed != -1 ? QString::number(m_options.maximumMissed) : QString());
    m_maximumMissed->setToolTip(
        "Maximum number of consecutive IMU frames missing (leave blank to use the defaut value).");
    ins->addRow("Maximum IMU missed", m_maximumMissed);
    m_clockDrift = F_choice({"Automatic", "Disabled", "Enabled"}, m_options.clockDrift);
    m_clockDrift->setToolTip("Compensate the drift of the INS clock using UTC synchronization telegrams.");
    ins->addRow("Compensate INS clock drift", m_clockDrift);
    m_syntheticClock = new QCheckBox;
    m_syntheticClock->setChecked(m_options.syntheticClock);
    m_syntheticClock->setToolTip("Use a synthetic clock to do the timestamping of the IMU telegrams.");
    ins->addRow("Use synthetic clock", m_syntheticClock);
    m_ciphered = new QCheckBox;
    m_ciphered->setChecked(m_options.cipheredImu);
    // The tip names the source of the value when the logs decided it, since the box may then
    // differ from the stored setting.
    QString cipheredTip = "Indicates if the IMU data are ciphered (default) or not.";
    if (m_protection == Storage::E_rawLogProtection::protectedLog)
        cipheredTip += "\nSet from the raw log: its IMU telegrams are enciphered.";
    else if (m_protection == Storage::E_rawLogProtection::unprotected)
        cipheredTip += "\nSet from the raw log: its IMU telegrams are not enciphered.";
    m_ciphered->setToolTip(cipheredTip);
    ins->addRow("Ciphered IMU data", m_ciphered);
    m_imu5msOffset = new QCheckBox;
    m_imu5msOffset->setChecked(m_options.imu5msOffset);
    m_imu5msOffset->setToolTip(
        "Indicates if the IMU frames should be offset of -5ms for INS III (except BREXA) "
        "for IMU and IMU2 telegrams.");
    ins->addRow("IMU 5 ms offset", m_imu5msOffset);
}

// Checks the items one after the other and stops at the first that is refused. The items before it
// have already been written to m_options and to the settings, and they stay so after the refusal.
bool CImportRizeVarcessingDlg::F_validate()
{
    if (!CImportDlg::F_validate())
        return false;
    auto& section = *F_importSettings().rizeVarcessing;
    // Each value that passes is kept and saved at once.
    const int sort = m_sort->currentIndex();
    // An index of -1 means that nothing is selected, as when F_choice was given a code outside its
    // list.
    if (sort < 0)
        return F_refuse(m_sort, "The sorting method is mandatory");
    // The list has three entries, 0 to 2, so this only guards against an entry added without a
    // matching decoder code; it gives no message.
    if (sort > 2)
        return false;
    m_options.sortMethod = sort;
    section.sortMethod->F_setValue(sort);

    const std::string date = m_surveyDate->text().toStdString();
    if (date.empty())
        m_surveyDateValue = Tools_DateTime::CDateTime();
    else
    {
        // Parsing works on a copy, so that m_dateAdaptor, which formats the date for display, is
        // not the object being parsed with.
        Business_UserInterface_Text::CDateTimeAdaptor adaptor = m_dateAdaptor;
        Tools_DateTime::CDateTime parsed;
        // Both checks are needed: the text must parse, and the result must also be a valid date.
        // Until then m_surveyDateValue keeps its former value.
        if (!adaptor.F_parse(date, parsed) || !parsed.F_isValid())
            return F_refuse(m_surveyDate, "Please enter a valid date");
        m_surveyDateValue = parsed;
    }
    // Only the calendar day goes on to the decoder: 4 March 2021 becomes {2021, 3, 4}, and a time
    // of day is dropped. Without a valid date the option is cleared, so that a date from an
    // earlier validation does not linger.
    if (m_surveyDateValue.F_isValid())
        m_options.surveyDate = std::array<int, 3>{
            m_surveyDateValue.F_getYear(), m_surveyDateValue.F_getMonth(), m_surveyDateValue.F_getDay()};
    else
        m_options.surveyDate.reset();

    // An unsigned count that fits the decoder's, so that it never turns into "the default".
    const std::string missed = m_maximumMissed->text().toStdString();
    // Blank text keeps -1, the decoder's default. A typed "0" is a real count of 0, "65534" is the
    // largest accepted and "65535" is refused.
    int32_t maximumMissed = -1;
    if (!missed.empty())
    {
        uint32_t value = 0;
        if (!Tools::F_textToUInt(missed, value) || value > c_maximumMissedLimit)
            return F_refuse(m_maximumMissed, "Please enter an integer positive value");
        // The value is at most 65534 here, so the conversion to a signed number can't make it
        // negative.
        maximumMissed = static_cast<int32_t>(value);
    }
    m_options.maximumMissed = maximumMissed;
    section.maximumMissed->F_setInt(maximumMissed);

    const int drift = m_clockDrift->currentIndex();
    if (drift < 0)
        return F_refuse(m_clockDrift, "You must select a value for the INS clock drift compensation");
    if (drift > 2)
        return false;
    m_options.clockDrift = drift;
    section.clockDriftCompensation->F_setValue(drift);

    m_options.syntheticClock = m_syntheticClock->isChecked();
    section.useSyntheticClock->F_setBool(m_options.syntheticClock);
    m_options.cipheredImu = m_ciphered->isChecked();
    section.cipheredImuData->F_setBool(m_options.cipheredImu);
    m_options.imu5msOffset = m_imu5msOffset->isChecked();
    section.imu5msOffset->F_setBool(m_options.imu5msOffset);

    // Both byte counts go through the same steps: the item to read, the option to write through
    // its pointer, and the setting to save. If the second is refused, the first is already stored.
    for (auto [item, value, key] : {std::tuple{m_skip, &m_options.skip, section.skip},
                                    std::tuple{m_stopAt, &m_options.stopAt, section.stopAt}})
    {
        const std::string text = item->text().toStdString();
        uint64_t parsed = 0;
        // Blank text skips the parser and leaves 0, meaning no skip or no limit. Typing "0" has
        // the same effect and shows as blank the next time.
        if (!text.empty() && !Tools::F_textToUInt64(text, parsed))
            return F_refuse(item, "Please enter an integer positive value");
        *value = parsed;
        // The setting is written as decimal text, which holds the full 64-bit range.
        key->F_setText(std::to_string(parsed));
    }
    return true;
}

// Uses the options of the last validation. When F_program yields no program, the empty result
// tells the caller that there is nothing to start.
std::optional<std::vector<std::string>> CImportRizeVarcessingDlg::F_getArguments()
{
    const std::optional<std::string> program = F_program(*F_settings().process->pelkorDecode);
    if (!program)
        return std::nullopt;
    return F_decodeArguments(*program, m_options, F_targetPath(), F_inputs());
}

// The target is only a base name for the decoder, so the files derived from it are looked for and
// not the target itself. For "/d/line.qdf" these are "/d/line-ins.qdf", "/d/line-usbl.qdf" and
// "/d/line-haldor.qdf"; one of them is enough.
bool CImportRizeVarcessingDlg::F_targetExists(const std::string& target)
{
    for (const std::string& output : F_decoderOutputs(target))
        if (F_exists(output))
            return true;
    return false;
}

// This list is wider than the one F_targetExists checks: it adds the report, the configuration
// logs and the numbered outputs. The numbered ones are found by looking in the folder, so the
// result depends on when it is called.
std::vector<std::string> CImportRizeVarcessingDlg::F_outputFiles()
{
    // The report is one of them: only a run that went to its end has its report read, and an older
    // one is replaced with the rest of the set.
    return F_decoderFiles(F_targetPath());
}

// Drops the report of the previous run, so that m_log never describes other outputs than those of
// the run about to start.
bool CImportRizeVarcessingDlg::F_beforeStart()
{
    m_log.reset();
    return true;
}

// Leaves m_log set only when the run succeeded or ended incomplete and its report could be read;
// otherwise it is null, and users of m_log must allow for that.
void CImportRizeVarcessingDlg::P_afterEnd(const S_childEnd& end)
{
    m_log.reset();
    // Only the report of a run that went to its end describes this run's outputs.
    if (!end.F_succeeded() && !end.F_incomplete())
        return;
    std::unique_ptr<Storage_Xml::CStorageXmlException> exception;
    m_log = Storage_Xml::F_loadPelkorDecodeLog(F_decoderReportPath(F_targetPath()), exception);
    if (m_log == nullptr)
    {
        // The loader can fail without an exception or with an empty message, so a fixed text
        // stands in to keep the warning readable.
        const std::string reason = exception != nullptr && !exception->F_getMessage().empty()
                                       ? exception->F_getMessage()
                                       : std::string("Unknown error");
        P_warn(QString::fromStdString("Failed to read the result log file (" + reason + ")"));
        P_setEndReported();
    }
}

// ---------------------------------------------------------------------------------------------
// NMEA

CImportGpsNmeaDlg::CImportGpsNmeaDlg(std::string input,
                                     Application_Base_Configuration::CBaseConfigFile& settings,
                                     QWidget* parent)
    : CImportDlg(std::move(input), settings, parent)
{
}

void CImportGpsNmeaDlg::P_initialize()
{
    CImportDlg::P_initialize();
    m_verifyChecksum = F_importSettings().sentrel->verifyChecksum->F_getBool();
}

void CImportGpsNmeaDlg::P_fillProperties()
{
    CImportDlg::P_fillProperties();
    QFormLayout* group = F_addKindGroup("Gps Nmea import", "Settings for the import of Gps Nmea files.");
    m_verify = new QCheckBox;
    m_verify->setChecked(m_verifyChecksum);
    m_verify->setToolTip("When set to yes the sentences with incorrect checksum are rejected.");
    group->addRow("Verify checksum", m_verify);
}

bool CImportGpsNmeaDlg::F_validate()
{
    if (!CImportDlg::F_validate())
        return false;
    // The member is updated along with the setting because F_getArguments reads the member.
    m_verifyChecksum = m_verify->isChecked();
    F_importSettings().sentrel->verifyChecksum->F_setBool(m_verifyChecksum);
    return true;
}

std::optional<std::vector<std::string>> CImportGpsNmeaDlg::F_getArguments()
{
    const std::optional<std::string> program = F_program(*F_settings().process->sentrel);
    if (!program)
        return std::nullopt;
    // The dialog is created with a single input path, so the front element is the whole list.
    return F_gpsNmeaArguments(*program, m_verifyChecksum, F_inputs().front(), F_targetPath());
}

CImportUsblPtsagDlg::CImportUsblPtsagDlg(std::string input,
                                         Application_Base_Configuration::CBaseConfigFile& settings,
                                         QWidget* parent)
    : CImportDlg(std::move(input), settings, parent)
{
}

// Reads the input while the dialog is being set up, to offer the beacons found in it. The limit
// from the settings bounds the sentences examined: with 10, at most 11 good $PTSAG sentences are
// looked at.
void CImportUsblPtsagDlg::P_initialize()
{
    CImportDlg::P_initialize();
    const unsigned limit = F_importSettings().usblPtsag->framesToDetectBeacons->F_getUnsignedShort();
    m_beacons = F_detectBeacons(F_inputs(), limit);
}

void CImportUsblPtsagDlg::P_fillProperties()
{
    CImportDlg::P_fillProperties();
    QFormLayout* group = F_addKindGroup("Usbl Ptsag import", "Settings for the import of Usbl Ptsag files.");
    // The list is shown in the "3;7;12" form, which F_parseBeacons accepts, so an untouched item
    // gives back the detected beacons.
    m_beaconsItem = new QLineEdit(QString::fromStdString(F_beaconText(m_beacons)));
    m_beaconsItem->setToolTip("Beacons to filter");
    group->addRow("Beacons", m_beaconsItem);
}

// Takes over the numbers that could be read even when the text is refused. F_getArguments must
// therefore not be used after a failed validation, as the list may be cut short.
bool CImportUsblPtsagDlg::F_validate()
{
    if (!CImportDlg::F_validate())
        return false;
    const S_beaconParse parsed = F_parseBeacons(m_beaconsItem->text().toStdString());
    m_beacons = parsed.beacons;
    static const QString message = "List must be positive value separated by space or comma or semicolon.";
    // The item is refused once for each zero and once more for a token that is no number. "0 5 0 x
    // 7" gives three refusals and keeps only 5, because the reading ends at "x" and never reaches
    // 7.
    for (unsigned i = 0; i < parsed.zeros; ++i)
        F_refuse(m_beaconsItem, message);
    if (parsed.badToken)
        F_refuse(m_beaconsItem, message);
    // A text without any token has no zero and no bad token, so it passes with an empty list.
    return parsed.F_ok();
}

std::optional<std::vector<std::string>> CImportUsblPtsagDlg::F_getArguments()
{
    const std::optional<std::string> program = F_program(*F_settings().process->sentrel);
    if (!program)
        return std::nullopt;
    return F_usblArguments(*program, m_beacons, F_inputs().front(), F_targetPath());
}

// ---------------------------------------------------------------------------------------------
// Generic text

CImportGenericTextDlg::CImportGenericTextDlg(std::string input,
                                             Application_Base_Configuration::CBaseConfigFile& settings,
                                             QWidget* parent)
    : CImportDlg(std::move(input), settings, parent)
{
}

// The entries of m_definition and the elements of m_definitionPaths run in parallel: entry i has
// its path at index i, and entry 0 is "User defined". Adding to one without the other would show
// the wrong paths.
void CImportGenericTextDlg::P_fillProperties()
{
    CImportDlg::P_fillProperties();
    QFormLayout* group = F_addKindGroup("Generic text import",
                                        "Settings to import a text file using a generic text definition");
    m_definition = new QComboBox;
    m_definition->setToolTip("Select the definition you want to use.");
    m_definition->addItem("User defined");
    // While the list is filled, -1 means that no listed definition has the current path.
    m_selection = -1;
    // "User defined" starts with the path given at creation, so that choosing it shows that path.
    m_definitionPaths = {m_definitionPath};
    const auto& definitions = *F_settings().genericTextDefinitions;
    for (std::size_t i = 0; i < definitions.F_getCount(); ++i)
    {
        const auto& definition = definitions.F_getItem(i);
        const QString label = QString::fromStdString(
            Application_Base_Configuration::F_getDefinitionLabel(definition.label->F_getString(), i, false));
        const std::string path = Application_Base_Configuration::F_getDefinitionPath(
            definition.path->F_getString(), F_guiFolder());
        // A label already offered is not offered twice.
        if (m_definition->findText(label) >= 0)
            continue;
        // Label and path are added together, after the check for duplicates, so that a skipped
        // definition leaves no gap between the two lists. A definition labelled "User defined" is
        // skipped too, since entry 0 already bears that label.
        m_definition->addItem(label);
        m_definitionPaths.push_back(path);
        // The comparison ignores case. If several entries share the path, the last of them is
        // selected.
        if (QString::fromStdString(path).compare(QString::fromStdString(m_definitionPath),
                                                 Qt::CaseInsensitive) == 0)
            m_selection = m_definition->count() - 1;
    }
    // A path that belongs to no listed definition is treated as the user's own.
    if (m_selection == -1)
        m_selection = 0;
    // The selection is made before the signal is connected, because P_onDefinitionChanged uses
    // m_path, which is created further down.
    m_definition->setCurrentIndex(m_selection);
    group->addRow("Definition", m_definition);
    QWidget* row =
        F_fileRow(m_path, QString::fromStdString(m_definitionPaths[static_cast<std::size_t>(m_selection)]),
                  "Generic Text Definition files (*.gtd);;Xml files (*.xml);;All files (*)", this);
    m_path->setToolTip("Path to the definition file.");
    // Only the user's own path may be edited; the path of a listed definition is shown for
    // information.
    m_path->setEnabled(m_selection == 0);
    group->addRow("Path", row);
    connect(m_definition, &QComboBox::currentIndexChanged, this,
            &CImportGenericTextDlg::P_onDefinitionChanged);
    // textEdited is emitted for the user's typing and not for setText. Showing a listed
    // definition's path therefore does not overwrite the user's own path at index 0, which returns
    // when "User defined" is chosen again.
    connect(m_path, &QLineEdit::textEdited, this,
            [this](const QString& text)
            {
                if (m_definition->currentIndex() == 0)
                    m_definitionPaths[0] = text.toStdString();
            });
}

void CImportGenericTextDlg::P_onDefinitionChanged(int index)
{
    // Qt passes -1 when the selection is cleared; the text then stays as it is and the item is
    // disabled.
    if (index >= 0 && static_cast<std::size_t>(index) < m_definitionPaths.size())
        m_path->setText(QString::fromStdString(m_definitionPaths[static_cast<std::size_t>(index)]));
    m_path->setEnabled(index == 0);
}

bool CImportGenericTextDlg::F_validate()
{
    if (!CImportDlg::F_validate())
        return false;
    const int selection = m_definition->currentIndex();
    if (selection < 0)
        return F_refuse(m_definition, "The definition is mandatory");
    if (selection >= m_definition->count())
        return false;
    m_selection = selection;
    // The path is taken from the item whichever entry is selected, so the file of a listed
    // definition must exist as well.
    const std::string path = m_path->text().toStdString();
    if (path.empty() || !F_exists(path))
        return F_refuse(m_path, "The file must exist");
    // m_definitionPath changes only once the file was found, so a refused path does not reach
    // F_getArguments.
    m_definitionPath = path;
    return true;
}

std::optional<std::vector<std::string>> CImportGenericTextDlg::F_getArguments()
{
    const std::optional<std::string> program = F_program(*F_settings().process->tabulon);
    if (!program)
        return std::nullopt;
    return F_genericTextArguments(*program, m_definitionPath, F_inputs().front(), F_targetPath());
}

// ---------------------------------------------------------------------------------------------
// PD6, GrafNav, decoded INS

CImportPd6RdiDlg::CImportPd6RdiDlg(std::string input,
                                   Application_Base_Configuration::CBaseConfigFile& settings, QWidget* parent)
    : CImportDlg(std::move(input), settings, parent)
{
}

// This converter has no options here, so the group holds only its title and description.
void CImportPd6RdiDlg::P_fillProperties()
{
    CImportDlg::P_fillProperties();
    F_addKindGroup("Pd6Rdi import", "Settings for the import of Pd6Rdi files.");
}

std::optional<std::vector<std::string>> CImportPd6RdiDlg::F_getArguments()
{
    const std::optional<std::string> program = F_program(*F_settings().process->dopplin);
    if (!program)
        return std::nullopt;
    return F_pd6Arguments(*program, F_inputs().front(), F_targetPath());
}

CImportGrafnavDlg::CImportGrafnavDlg(std::string input,
                                     Application_Base_Configuration::CBaseConfigFile& settings,
                                     QWidget* parent)
    : CImportDlg(std::move(input), settings, parent)
{
}

void CImportGrafnavDlg::P_initialize()
{
    CImportDlg::P_initialize();
    m_quality = F_importSettings().grafnav->qualityFactor->F_getValue();
}

void CImportGrafnavDlg::P_fillProperties()
{
    CImportDlg::P_fillProperties();
    QFormLayout* group = F_addKindGroup("Grafnav import", "Settings for the import of Grafnav files.");
    // The order follows the codes of F_grafnavArguments: 0 for GrafNav and 1 for NMEA.
    m_qualityItem = F_choice({"Grafnav", "Nmea"}, m_quality);
    m_qualityItem->setToolTip("Indicates how the quality factor value should be interpreted.");
    group->addRow("Quality factor interpretation", m_qualityItem);
}

bool CImportGrafnavDlg::F_validate()
{
    if (!CImportDlg::F_validate())
        return false;
    const int quality = m_qualityItem->currentIndex();
    if (quality < 0)
        return F_refuse(m_qualityItem, "The quality factor interpretation is mandatory");
    if (quality > 1)
        return false;
    m_quality = quality;
    // The setting is saved as a word, while P_initialize reads it through F_getValue as a number,
    // so the words and the positions in the list have to stay in step.
    F_importSettings().grafnav->qualityFactor->F_setText(quality == 1 ? "nmea" : "grafnav");
    return true;
}

std::optional<std::vector<std::string>> CImportGrafnavDlg::F_getArguments()
{
    const std::optional<std::string> program = F_program(*F_settings().process->trailfeed);
    if (!program)
        return std::nullopt;
    return F_grafnavArguments(*program, m_quality, F_inputs().front(), F_targetPath());
}

CImportInsDecodedDlg::CImportInsDecodedDlg(std::string input,
                                           Application_Base_Configuration::CBaseConfigFile& settings,
                                           QWidget* parent)
    : CImportDlg(std::move(input), settings, parent)
{
}

// Proposes a target beside the source: "/d/line.txt" gives "/d/line.raw", and so does "/d/line".
std::string CImportInsDecodedDlg::F_getDefaultTarget(const std::string& sourcePath)
{
    return F_importTarget(sourcePath, ".raw");
}

void CImportInsDecodedDlg::P_initialize()
{
    CImportDlg::P_initialize();
    m_imuFrequency = F_importSettings().insDecoded->imuFrequency->F_getUInt();
    m_equipment = F_importSettings().insDecoded->equipment->F_getInt();
}

void CImportInsDecodedDlg::P_fillProperties()
{
    CImportDlg::P_fillProperties();
    QFormLayout* group = F_addKindGroup("InsDecoded import", "Settings for the import of InsDecoded files.");
    m_frequencyItem = new QComboBox;
    // The three frequencies are only suggestions; another number can be typed.
    m_frequencyItem->setEditable(true);
    m_frequencyItem->addItems({"50", "100", "200"});
    // A stored frequency that is none of the three still shows as its number.
    m_frequencyItem->setCurrentText(QString::number(m_imuFrequency));
    m_frequencyItem->setToolTip("Frequency of the IMU data (Hz).");
    group->addRow("IMU frequency", m_frequencyItem);
    m_equipmentItem = new QComboBox;
    for (const char* name : c_equipmentNames)
        m_equipmentItem->addItem(name);
    // Equipment codes start at 1 and list positions at 0: code 1 selects position 0 and code 31
    // position 30. Code 0 or 32 selects nothing, and F_validate then asks for a choice.
    m_equipmentItem->setCurrentIndex(m_equipment >= 1 && m_equipment <= 31 ? m_equipment - 1 : -1);
    m_equipmentItem->setToolTip("Equipment.");
    group->addRow("Equipment", m_equipmentItem);
}

bool CImportInsDecodedDlg::F_validate()
{
    if (!CImportDlg::F_validate())
        return false;
    uint32_t frequency = 0;
    // The text is read instead of the index, because a typed frequency need not be one of the
    // entries. Zero parses as a number but is refused.
    if (!Tools::F_textToUInt(m_frequencyItem->currentText().toStdString(), frequency) || frequency == 0)
        return F_refuse(m_frequencyItem, "Please enter a valid IMU frequency in Hz");
    m_imuFrequency = frequency;
    // The frequency is saved before the equipment is checked, so it stays stored even if the
    // equipment is then refused.
    F_importSettings().insDecoded->imuFrequency->F_setUInt(frequency);
    const int equipment = m_equipmentItem->currentIndex();
    if (equipment < 0)
        return F_refuse(m_equipmentItem, "The equipment type is mandatory");
    if (equipment >= m_equipmentItem->count())
        return false;
    // Turns the position back into the code, the reverse of the step in P_fillProperties: position
    // 4 is stored as 5.
    m_equipment = equipment + 1;
    F_importSettings().insDecoded->equipment->F_setInt(m_equipment);
    return true;
}

std::optional<std::vector<std::string>> CImportInsDecodedDlg::F_getArguments()
{
    const std::optional<std::string> program = F_program(*F_settings().process->decapor);
    if (!program)
        return std::nullopt;
    return F_insDecodedArguments(*program, m_imuFrequency, m_equipment, F_inputs().front(), F_targetPath());
}

} // namespace Application_Base_Import

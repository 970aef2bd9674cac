/*
 * Adds the processing application's own rows to the framework's settings grid and carries the
 * edited values back. F_buildGrid fills the rows from the configuration and the adaptor library,
 * F_validate marks rows whose text cannot be used, and F_apply writes the values to the
 * configuration and the adaptors. The last two find the rows by path, made of section and caption,
 * so a caption changed in F_buildGrid must change in the matching path constant too. The texts
 * stay in the rows between the calls, and F_apply parses them again rather than taking a result
 * from F_validate.
 */
#include "gui/app/qor_settings_dlg.h"

#include "business/data_model/adaptor_library.h"
#include "gui/framework/base_cnf_adaptors.h"
#include "gui/framework/cormal_ins_config_file.h"

#include <QTreeWidgetItem>

#include <charconv>
#include <filesystem>
#include <system_error>

namespace Application_CormalIns_Settings
{
namespace fs = std::filesystem;
using Application_CormalIns_Configuration::CXmlConfigValueStartMode;

namespace
{
// A real number that is the whole text ("C" locale).
bool F_parse(const std::string& text, double& value)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin < end && (*begin == ' ' || *begin == '\t'))
        ++begin;
    while (end > begin && (end[-1] == ' ' || end[-1] == '\t'))
        --end;
    // std::from_chars takes no leading plus sign, so one is skipped here: "+1.5" is read as 1.5.
    if (begin < end && *begin == '+')
        ++begin;
    const auto result = std::from_chars(begin, end, value);
    // The number must reach the end of the trimmed text: "1.5s" stops at the s and "1,5" at the
    // comma, so both fail, as does blank text. The value can be changed even when the result is
    // false, so callers test the result first.
    return begin < end && result.ec == std::errc() && result.ptr == end;
}

// Six decimals, as the settings file keeps these values.
std::string F_fixed(double value)
{
    char buffer[64];
    // std::to_chars ignores the locale, so the separator is a point on every system: 0.5 becomes
    // 0.500000. It writes no terminating zero, hence the string ends at result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    return std::string(buffer, result.ptr);
}

using Business_Project::CAdaptorLibrary;
// The data kinds the processing application shows, with their unit rows' captions, in row order.
constexpr std::pair<const char*, int32_t> c_unitKinds[] = {
    {"Altitude", CAdaptorLibrary::E_altitude},
    {"Angular speed", CAdaptorLibrary::E_angularSpeed},
    {"Attitude", CAdaptorLibrary::E_attitude},
    {"Attitude standard deviation", CAdaptorLibrary::E_attitudeSd},
    {"Cross variance", CAdaptorLibrary::E_crossVariance},
    {"Density", CAdaptorLibrary::E_density},
    {"Distance", CAdaptorLibrary::E_distance},
    {"Duration", CAdaptorLibrary::E_duration},
    {"Angle", CAdaptorLibrary::E_genericAngle},
    {"Lever arm", CAdaptorLibrary::E_leverArm},
    {"Linear acceleration", CAdaptorLibrary::E_linearAcceleration},
    {"Linear speed", CAdaptorLibrary::E_linearSpeed},
    {"Linear speed standard deviation", CAdaptorLibrary::E_linearSpeedSd},
    {"Misalignment", CAdaptorLibrary::E_misalignment},
    {"Position standard deviation", CAdaptorLibrary::E_positionSd},
    {"Pressure", CAdaptorLibrary::E_pressure},
    {"Range", CAdaptorLibrary::E_range},
    {"Range standard deviation", CAdaptorLibrary::E_rangeSd},
    {"Raw Acc measurement", CAdaptorLibrary::E_rawAccMeasurement},
    {"Raw Fog measurement", CAdaptorLibrary::E_rawFogMeasurement},
    {"Scale factor", CAdaptorLibrary::E_scaleFactor},
    {"Speed bias", CAdaptorLibrary::E_speedBias},
    {"Time drift", CAdaptorLibrary::E_timeDrift},
};
constexpr int32_t c_maxDecimals = 12;

// A whole number of decimals the values can be shown with.
bool F_parseDecimals(const std::string& text, int32_t& decimals)
{
    // Unlike F_parse this trims nothing: " 3" and "+3" fail, as do "3.0", "-1" and "13". The
    // number is written before its range is tested, so it counts only when the result is true.
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, decimals);
    return !text.empty() && result.ec == std::errc() && result.ptr == end && decimals >= 0 &&
           decimals <= c_maxDecimals;
}
} // namespace

// The configuration is held by reference and must outlive the dialog.
CQorSettingsDlg::CQorSettingsDlg(Application_Base_Settings::S_preferences& preferences,
                                 Business_Project::CAdaptorLibrary& library,
                                 Application_Base::IHiddenMessageList& hidden,
                                 Application_CormalIns_Configuration::CCormalInsConfigFile& settings,
                                 std::string programFolder, QWidget* parent)
    : CBaseSettingsDlg(preferences, library, hidden, parent), m_settings(settings),
      m_programFolder(std::move(programFolder))
{
}

// Resolves a relative name without touching the disk: with the folder /opt/app, "cmd/../a.txt"
// becomes /opt/app/a.txt. An empty name stays empty, so that it can still mean no file.
std::string CQorSettingsDlg::F_absolute(const std::string& path) const
{
    if (path.empty() || fs::path(path).is_absolute() || m_programFolder.empty())
        return path;
    return (fs::path(m_programFolder) / path).lexically_normal().string();
}

void CQorSettingsDlg::F_buildGrid()
{
    // The framework's rows come first, because the rows below are placed among them and its
    // General section is reused when it is there.
    CBaseSettingsDlg::F_buildGrid();
    S_row& startMode = P_addSection(c_startMode);
    startMode.kind = S_row::choice;
    startMode.options = {"Open last", "New empty project", "New project wizard"};
    // The stored value is used directly as the option index, and F_apply compares that index with
    // the enumerators, so the options must stay in the order of the start mode values.
    startMode.index = m_settings.general->startMode->F_getValue();
    P_placeAfter(startMode, std::string());
    S_row* general = F_findRow("General");
    if (general == nullptr)
        general = &P_addSection("General");
    S_row& rate = P_addEdit(*general, "Default output rate (s)",
                            F_fixed(m_settings.general->defaultOutputRate->F_getDouble()));
    P_placeAfter(rate, "Running mode");
    S_row& colour = P_addColour(*general, "Bad parameter color",
                                m_settings.viewProcessing->badParameterColor->F_getColor());
    P_placeAfter(colour, rate.caption);
    S_row& gnss = P_addSection("GNSS processing");
    P_addEdit(gnss, "Default elevation mask (\u00b0)",
              F_fixed(m_settings.gnssProcessing->elevationMask->F_getDouble()));
    // Shown as a full path when the program folder is known, even if the configuration keeps it
    // relative; F_apply shortens it again.
    P_addEdit(gnss, "Default DAZOV commands file name",
              F_absolute(m_settings.gnssProcessing->commandsFileName->F_getString()));

    // The unit and the decimals of each data kind, applied to the application's adaptors.
    // A row per data kind: shown closed, so that the dialog fits the screen.
    S_row& units = P_addSection(c_units);
    units.collapsed = true;
    for (const auto& [caption, kind] : c_unitKinds)
    {
        // A kind without an adaptor gets no rows, which is why the later lookups accept a missing
        // row.
        const Business_UserInterface_Text::CPhysicalValueAdaptor* adaptor = m_library.F_getAdaptor(kind);
        if (adaptor == nullptr)
            continue;
        S_row& row = P_addSection(caption, &units);
        std::vector<std::string> options;
        // Stays -1 when the adaptor's current unit is not among its units; F_apply then leaves the
        // unit alone.
        int current = -1;
        for (const auto& [symbol, unit] : adaptor->F_getUnits())
        {
            if (symbol == adaptor->F_getCurrentUnit().m_symbol)
                current = static_cast<int>(options.size());
            options.push_back(unit.m_label + " (" + unit.m_symbol + ")");
        }
        P_addChoice(row, "Unit", std::move(options), current);
        P_addEdit(row, "Decimals", std::to_string(adaptor->F_getDecimals()));
    }
}

bool CQorSettingsDlg::F_validate()
{
    // The checks do not stop at the first failure, so one pass can mark several rows; once false,
    // valid stays false.
    bool valid = CBaseSettingsDlg::F_validate();
    double value = 0.0;
    if (S_row* rate = F_findRow(c_outputRate);
        rate != nullptr && (!F_parse(rate->text, value) || value <= 0.0))
    {
        P_markRejected(*rate, "the value must be a number of seconds greater than 0");
        valid = false;
    }
    if (S_row* mask = F_findRow(c_elevationMask);
        mask != nullptr && (!F_parse(mask->text, value) || value > 90.0))
    {
        P_markRejected(*mask, "the value must be a number of degrees not greater than 90");
        valid = false;
    }
    // A name, the default's included, must name a file; an empty name reads no default commands.
    if (S_row* commands = F_findRow(c_commandsFile); commands != nullptr && !commands->text.empty())
    {
        const std::string path = F_absolute(commands->text);
        std::error_code code;
        // With an error code the call returns false instead of throwing, and a folder is rejected
        // as well as a missing file.
        if (!fs::is_regular_file(path, code))
        {
            P_markRejected(*commands, "the file " + path + " does not exist (leave the name empty for none)");
            valid = false;
        }
    }
    for (const auto& [caption, kind] : c_unitKinds)
    {
        const std::string path = std::string(c_units) + "/" + caption + "/";
        int32_t decimals = 0;
        if (S_row* row = F_findRow(path + "Decimals");
            row != nullptr && !F_parseDecimals(row->text, decimals))
        {
            P_markRejected(*row,
                           "the value must be a whole number from 0 to " + std::to_string(c_maxDecimals));
            valid = false;
        }
    }
    return valid;
}

// The base class applies its own rows first and alone decides the returned restart flag. The
// edited numbers are tested again here with the limits of F_validate, so a number that does not
// pass leaves its stored setting unchanged.
bool CQorSettingsDlg::F_apply()
{
    const bool restart = CBaseSettingsDlg::F_apply();
    if (const S_row* startMode = F_findRow(c_startMode))
    {
        const int index = startMode->index;
        m_settings.general->startMode->F_setText(index == CXmlConfigValueStartMode::E_newEmpty ? "newEmpty"
                                                 : index == CXmlConfigValueStartMode::E_newWizard
                                                     ? "newWizard"
                                                     : "openLast");
    }
    double value = 0.0;
    if (const S_row* rate = F_findRow(c_outputRate);
        rate != nullptr && F_parse(rate->text, value) && value > 0.0)
        m_settings.general->defaultOutputRate->F_setText(F_fixed(value));
    if (const S_row* mask = F_findRow(c_elevationMask);
        mask != nullptr && F_parse(mask->text, value) && value <= 90.0)
        m_settings.gnssProcessing->elevationMask->F_setText(F_fixed(value));
    if (const S_row* commands = F_findRow(c_commandsFile))
    {
        std::string stored = commands->text;
        if (!stored.empty() && !m_programFolder.empty())
        {
            // A file inside the program folder is stored relative to it, so the setting still
            // holds when the folder moves: with /opt/app, the file /opt/app/cmd/a.txt is stored as
            // cmd/a.txt.
            const fs::path relative =
                fs::path(F_absolute(stored)).lexically_relative(fs::path(m_programFolder).lexically_normal());
            // The file /data/a.txt would give ../../data/a.txt, which starts with "..", so the
            // typed text is kept. The relative path is empty when there is none, as between two
            // Windows drives.
            if (!relative.empty() && *relative.begin() != "..")
                stored = relative.string();
        }
        m_settings.gnssProcessing->commandsFileName->F_setText(stored);
    }
    // The alpha byte is forced to opaque: 0x800000 becomes 0xFF800000.
    if (const S_row* colour = F_findRow(c_badParameterColor))
        m_settings.viewProcessing->badParameterColor->F_setColor(0xFF000000U | colour->rgb);
    for (const auto& [caption, kind] : c_unitKinds)
    {
        Business_UserInterface_Text::CPhysicalValueAdaptor* adaptor = m_library.F_getAdaptor(kind);
        if (adaptor == nullptr)
            continue;
        const std::string path = std::string(c_units) + "/" + caption + "/";
        if (const S_row* row = F_findRow(path + "Unit"); row != nullptr && row->index >= 0)
        {
            // The row's index counts the units in the order F_buildGrid listed them, so the same
            // walk leads back to the symbol. The end test stops an index beyond the list.
            auto unit = adaptor->F_getUnits().begin();
            for (int i = 0; i < row->index && unit != adaptor->F_getUnits().end(); ++i)
                ++unit;
            if (unit != adaptor->F_getUnits().end())
                adaptor->F_selectUnit(unit->first);
        }
        int32_t decimals = 0;
        if (const S_row* row = F_findRow(path + "Decimals");
            row != nullptr && F_parseDecimals(row->text, decimals))
            adaptor->P_setDecimals(decimals);
        // The settings file keeps what the adaptor now shows: the next start applies it again.
        if (Application_Base_Configuration::CBaseCnfUnit* kept =
                m_adaptorSettings != nullptr
                    ? Application_Base_Configuration::F_unitSettings(*m_adaptorSettings, kind)
                    : nullptr)
        {
            // Read back from the adaptor and not from the rows, so the stored symbol and decimals
            // match it even when a row's text was not accepted.
            kept->active->F_setText(adaptor->F_getCurrentUnit().m_symbol);
            kept->precision->F_setText(std::to_string(adaptor->F_getDecimals()));
        }
    }
    return restart;
}
} // namespace Application_CormalIns_Settings

/*
 * Registers the general, data-file and tool-program settings with their defaults, and works out
 * from them whether a new-version check is due and whether a tool can be started. The due test
 * reads back the date that P_recordAutomaticVersionCheck stores, so the written format and
 * F_parseCheckDate must stay in step. The tool functions share one path lookup, so the
 * availability test and the message name the same file.
 */
#include "gui/framework/base_cnf_general.h"

#include "gui/framework/tool_programs.h"

#include <QDate>
#include <QTime>
#include <charconv>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace Application_Base_Configuration
{
namespace
{
// The publisher's version-information service; an installation may name another in its settings.
constexpr const char* c_defaultVersionInformationAddress =
    "https://www.morvane.example/cormalins/last-version.xml";
} // namespace

// P_addItem returns a reference whose address is kept as a plain pointer. The initialisers run in
// the order the members are declared, so reordering the declarations reorders the P_addItem calls.
CBaseCnfNewVersionChecking::CBaseCnfNewVersionChecking(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "newVersionChecking"),
      check(&P_addItem<CXmlConfigValue>(*this, "check", "true")),
      lastCheckDate(&P_addItem<CXmlConfigValue>(*this, "lastCheckDate", "")),
      frequency(&P_addItem<CXmlConfigValue>(*this, "frequency", "7")),
      address(&P_addItem<CXmlConfigValue>(*this, "address", c_defaultVersionInformationAddress))
{
}

CBaseCnfGeneral::CBaseCnfGeneral(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "general"), appearance(&P_addItem<CXmlConfigValueAppearance>(*this)),
      closeButtonOnTabs(&P_addItem<CXmlConfigValue>(*this, "closeButtonOnTabs", "true")),
      expertMode(&P_addItem<CXmlConfigValue>(*this, "expertMode", "false")),
      outOfStraightness(&P_addItem<CXmlConfigValue>(*this, "outOfStraightness", "false")),
      newVersionChecking(&P_addItem<CBaseCnfNewVersionChecking>(file, this))
{
}

CBaseCnfDataFileAnalysis::CBaseCnfDataFileAnalysis(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "dataFileAnalysis"),
      coverageSignalInterval(&P_addItem<CXmlConfigValue>(*this, "coverageSignalInterval", "1000"))
{
}

CBaseCnfDataFileMonitoring::CBaseCnfDataFileMonitoring(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "dataFileMonitoring"),
      period(&P_addItem<CXmlConfigValue>(*this, "period", "2000"))
{
}

// Setting name and default program name are separate strings that can differ in case, as in
// pelkorDecode and "PelkorDecode"; on a case-sensitive file system the default must match the file
// exactly.
CBaseCnfProcess::CBaseCnfProcess(CXmlConfigFile& file, CXmlConfigItem* parent)
    : CXmlConfigSection(file, parent, "process"),
      templex(&P_addItem<CXmlConfigValue>(*this, "templex", "Templex")),
      scribant(&P_addItem<CXmlConfigValue>(*this, "scribant", "scribant")),
      mapwright(&P_addItem<CXmlConfigValue>(*this, "mapwright", "Mapwright")),
      earthpin(&P_addItem<CXmlConfigValue>(*this, "earthpin", "earthpin")),
      trajex(&P_addItem<CXmlConfigValue>(*this, "trajex", "Trajex")),
      pelkorDecode(&P_addItem<CXmlConfigValue>(*this, "pelkorDecode", "PelkorDecode")),
      trailfeed(&P_addItem<CXmlConfigValue>(*this, "trailfeed", "trailfeed")),
      tabulon(&P_addItem<CXmlConfigValue>(*this, "tabulon", "Tabulon")),
      clarifex(&P_addItem<CXmlConfigValue>(*this, "clarifex", "clarifex")),
      pelkorIns(&P_addItem<CXmlConfigValue>(*this, "pelkorIns", "PelkorIns")),
      quorlin(&P_addItem<CXmlConfigValue>(*this, "quorlin", "Quorlin")),
      dravent(&P_addItem<CXmlConfigValue>(*this, "dravent", "Dravent")),
      decapor(&P_addItem<CXmlConfigValue>(*this, "decapor", "decapor")),
      dopplin(&P_addItem<CXmlConfigValue>(*this, "dopplin", "Dopplin")),
      sentrel(&P_addItem<CXmlConfigValue>(*this, "sentrel", "Sentrel")),
      twintrack(&P_addItem<CXmlConfigValue>(*this, "twintrack", "twintrack")),
      twinmark(&P_addItem<CXmlConfigValue>(*this, "twinmark", "twinmark")),
      lumbrel(&P_addItem<CXmlConfigValue>(*this, "lumbrel", "lumbrel")),
      salinor(&P_addItem<CXmlConfigValue>(*this, "salinor", "salinor")),
      trackscan(&P_addItem<CXmlConfigValue>(*this, "trackscan", "Trackscan"))
{
}

namespace
{
// Stands in for a stored frequency of zero or less; it equals the default "7" of frequency above,
// so change both together.
constexpr int c_defaultCheckingPeriod = 7;

// Reads exactly count digits at text[position]; false on anything else.
bool F_readDigits(const std::string& text, std::size_t position, std::size_t count, int& value)
{
    if (position + count > text.size())
        return false;
    for (std::size_t index = position; index < position + count; ++index)
    {
        if (text[index] < '0' || text[index] > '9')
            return false;
    }
    // The conversion result needs no check: the range holds digits alone, and the callers ask for
    // at most four, which fit an int.
    std::from_chars(text.data() + position, text.data() + position + count, value);
    return true;
}
} // namespace

QDateTime F_parseCheckDate(const std::string& text)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, milliseconds = 0;
    // The length test must come first: || stops at the first true operand, so the fixed indexes
    // are read in texts of at least 19 characters.
    if (text.size() < 19 || !F_readDigits(text, 0, 4, year) || text[4] != '-' ||
        !F_readDigits(text, 5, 2, month) || text[7] != '-' || !F_readDigits(text, 8, 2, day) ||
        text[10] != 'T' || !F_readDigits(text, 11, 2, hour) || text[13] != ':' ||
        !F_readDigits(text, 14, 2, minute) || text[16] != ':' || !F_readDigits(text, 17, 2, second))
    {
        return {};
    }
    if (text.size() > 19)
    {
        // The size is at least 20 here, so the subtraction cannot wrap. A bare final '.' gives 0
        // decimals and is refused, as is a zone suffix such as "Z".
        const std::size_t decimals = text.size() - 20;
        if (text[19] != '.' || decimals < 1 || decimals > 3 ||
            !F_readDigits(text, 20, decimals, milliseconds))
            return {};
        // Scales the fraction to milliseconds: ".5" reads as 5 and becomes 500, ".25" becomes 250.
        for (std::size_t index = decimals; index < 3; ++index)
            milliseconds *= 10;
    }
    // Digits in the right places may still name no real moment: QDate refuses February 30, QTime
    // refuses 24:00:00.
    const QDate date(year, month, day);
    const QTime time(hour, minute, second, milliseconds);
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time);
}

bool F_isAutomaticVersionCheckDue(CBaseCnfNewVersionChecking& checking, const QDateTime& now)
{
    if (!checking.check->F_getBool())
        return false;
    const QDateTime last = F_parseCheckDate(checking.lastCheckDate->F_getText());
    if (!last.isValid())
        return true;
    // Reached with checking on and a readable last date, so a bad period is repaired in the
    // settings at this point; that write is why checking is not const.
    int period = checking.frequency->F_getInt();
    if (period <= 0)
    {
        period = c_defaultCheckingPeriod;
        checking.frequency->F_setInt(period);
    }
    // Adds calendar days and keeps the clock time: after a check on day 1 at 10:00 with period 7,
    // the next is due from day 8 at 10:00, that moment included.
    return now >= last.addDays(period);
}

void P_recordAutomaticVersionCheck(CBaseCnfNewVersionChecking& checking, const QDateTime& now)
{
    // The quoted T is taken literally; the result has the 19 characters F_parseCheckDate expects,
    // without milliseconds.
    checking.lastCheckDate->F_setText(now.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")).toStdString());
}

std::string F_getToolProgramPath(const CXmlConfigValue& value, const std::string& programFolder)
{
    return Application_Base::F_findToolProgram(value.F_getString(), programFolder);
}

bool F_isToolAvailable(const CXmlConfigValue& value, const std::string& programFolder, std::string* path)
{
    // The path is handed out before the tests, so F_unavailableToolText can name it when the
    // answer is false.
    const std::string program = F_getToolProgramPath(value, programFolder);
    if (path != nullptr)
        *path = program;
    std::error_code code;
    // The error_code overload turns a file system error into false instead of an exception. The
    // regular-file test is needed beside access, because X_OK also succeeds on a directory that
    // may be entered.
    return !value.F_getString().empty() && std::filesystem::is_regular_file(program, code) &&
           ::access(program.c_str(), X_OK) == 0;
}

std::string F_unavailableToolText(const CXmlConfigValue& value, const std::string& programFolder)
{
    std::string path;
    if (F_isToolAvailable(value, programFolder, &path))
        return {};
    return "Not available: the program \"" + value.F_getString() + "\" is not installed (looked for at " +
           path + ").";
}
} // namespace Application_Base_Configuration

/*
 * Checks the program's XML settings, from the file on disk up to the rules that use the values.
 * SProgramSettings joins two settings objects on one document, and the fixture supplies a path in
 * a temporary folder for tests that save and load. Tests store texts or write a raw XML body, then
 * compare the typed reading with the text F_elementAt finds in the document. The SettingsRules
 * tests need no settings file: they fill a fresh CBaseConfigFile and pass its sections to the
 * functions under test. The locale test changes state of the whole process and puts it back.
 */
#include "business/data_model/adaptor_library.h"
#include "gui/framework/base_config_file.h"
#include "gui/framework/cormal_ins_config_file.h"
#include "platform/tests/support/temporary_folder.h"

#include <QDateTime>
#include <clocale>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using namespace Application_Base_Configuration;
using Application_CormalIns_Configuration::CCormalInsConfigFile;
using Application_CormalIns_Configuration::CXmlConfigValueStartMode;
using Platform::CXmlElement;

// The element at a path of names joined by '/', under the root.
CXmlElement F_elementAt(const Application::CXmlConfigFile& file, const std::string& path)
{
    // An empty path gives the root. A name that is missing gives an element that tests false,
    // which ends the loop and is returned. Of several children with one name the first is
    // followed, so "hiddenMessages/message/text" reads the first message.
    CXmlElement element = file.F_getRootElement();
    std::istringstream parts(path);
    for (std::string name; element && std::getline(parts, name, '/');)
        element = element.F_getFirstChild(name);
    return element;
}

std::vector<std::string> F_childNames(const CXmlElement& element)
{
    // Names come in document order with repeats kept, so comparing the whole list checks presence,
    // order and surplus elements at once.
    std::vector<std::string> names;
    for (const CXmlElement& child : element.F_getChildren())
        names.push_back(child.F_getName());
    return names;
}

// The two settings files of the program, sharing one document as the application joins them.
struct SProgramSettings
{
    // This object does the loading and saving; base reads and edits the same document once the two
    // are joined.
    CCormalInsConfigFile processing;
    CBaseConfigFile base;
    // Joining at construction lets a test use both objects before any file exists, and puts the
    // defaults of both into one document for a first save.
    SProgramSettings() { processing.F_shareDocument(base); }
    // Loads the file into the processing file first, then shares it, as the start-up does.
    bool F_load(const std::string& path)
    {
        // The join is repeated after the load because base has to work on the document just read,
        // not on the one joined by the constructor. It also runs when the load fails; the caller
        // gets the result of the load.
        const bool loaded = processing.F_load(path);
        processing.F_shareDocument(base);
        return loaded;
    }
};

class SettingsSectionsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_folder = m_temporary.F_folder();
        // Only a name so far: the file does not exist until a test writes or saves it.
        m_path = (m_folder / "CormalIns.conf.xml").string();
    }
    void P_write(const std::string& body) const
    {
        // The body goes in as it stands, so a test can write partial or unordered settings. The
        // unnamed stream is destroyed at the end of the statement, which closes the file before
        // the test loads it.
        std::ofstream(m_path, std::ios::binary)
            << "<?xml version=\"1.0\"?>\n<configuration>" << body << "</configuration>\n";
    }

    Test_Support::CTemporaryFolder m_temporary{"gui_sections"};
    fs::path m_folder;
    std::string m_path;
};

TEST_F(SettingsSectionsTest, NewFileHoldsBothLayersInTheirOrder)
{
    {
        // The inner block destroys these objects before the second pair is built, so the file is
        // all that links the two.
        SProgramSettings settings;
        ASSERT_TRUE(settings.processing.F_save(m_path));
    }
    SProgramSettings settings;
    ASSERT_TRUE(settings.F_load(m_path));
    // Sections of both layers stand in one sequence: gnssProcessing is reached through processing,
    // viewPlan through base. The exact order is compared, so a section added or moved in either
    // layer has to change here too.
    const std::vector<std::string> expectedRoot = {"general",
                                                   "viewProcessing",
                                                   "dazovCommandsEditor",
                                                   "gnssProcessing",
                                                   "process",
                                                   "sbfAnalyzer",
                                                   "qkvReportImportDlg",
                                                   "dataFileAnalysis",
                                                   "dataFileMonitoring",
                                                   "view1D",
                                                   "viewPlan",
                                                   "printing",
                                                   "instantValues",
                                                   "statistics",
                                                   "fileTimeSynchro",
                                                   "exportDialog",
                                                   "importDialog",
                                                   "toolDialog",
                                                   "waterProfileEditorDialog",
                                                   "settingsDlg",
                                                   "spatialReferenceDialog",
                                                   "hiddenMessages",
                                                   "adaptors"};
    EXPECT_EQ(F_childNames(settings.base.F_getRootElement()), expectedRoot);
    // Both layers fill this one element: startMode is read through processing.general, appearance
    // through base.general.
    const std::vector<std::string> expectedGeneral = {
        "startMode",         "userGuide",         "defaultOutputRate", "imuFrequencyDetection",
        "insprocess",        "appearance",        "closeButtonOnTabs", "expertMode",
        "outOfStraightness", "newVersionChecking"};
    EXPECT_EQ(F_childNames(F_elementAt(settings.base, "general")), expectedGeneral);
    EXPECT_EQ(F_childNames(F_elementAt(settings.base, "process")).front(), "sbfAnalyzer");
    EXPECT_EQ(F_childNames(F_elementAt(settings.base, "process")).back(), "trackscan");
    // A recent list without entries leaves no element in its dialog, whereas the hiddenMessages
    // section below is present even while it is empty.
    EXPECT_EQ(F_childNames(F_elementAt(settings.base, "spatialReferenceDialog")),
              (std::vector<std::string>{"width", "height"}));
    EXPECT_TRUE(F_childNames(F_elementAt(settings.base, "hiddenMessages")).empty());
    // Each subsection after the values it follows.
    EXPECT_EQ(F_childNames(F_elementAt(settings.base, "exportDialog")),
              (std::vector<std::string>{"width", "height", "firstColumnWidth", "openAtEnd", "closeAtEnd",
                                        "targetFolder", "from", "to", "text", "gis", "sbet", "kml", "udt"}));
    const std::vector<std::string> adaptors = F_childNames(F_elementAt(settings.base, "adaptors"));
    // An ASSERT, because the lines below index up to 31 and must not run on a shorter list.
    ASSERT_EQ(adaptors.size(), 32u);
    EXPECT_EQ(adaptors[0], "decimalSeparator");
    EXPECT_EQ(adaptors[1], "processingTime");
    EXPECT_EQ(adaptors[12], "geographicPosition");
    EXPECT_EQ(adaptors[31], "temperature");
}

TEST_F(SettingsSectionsTest, DefaultTexts)
{
    // Nothing is loaded here: the defaults come from building the two objects and joining them.
    SProgramSettings settings;
    // One or more values of every section and subsection, as a new file holds them.
    const std::vector<std::pair<const char*, const char*>> defaults = {
        {"general/startMode", "newWizard"},
        {"general/userGuide", "Cormal INS 3.0 User Guide.pdf"},
        {"general/defaultOutputRate", "1.0"},
        {"general/imuFrequencyDetection/minPacketCount", "20"},
        {"general/imuFrequencyDetection/maxPacketCount", "1000"},
        {"general/insprocess/useFixedName", "false"},
        {"general/insprocess/fixedFileName/pelkorIns", "pelkor-ins-parameters.xml"},
        {"general/appearance", "aqua"},
        {"general/newVersionChecking/frequency", "7"},
        {"viewProcessing/badParameterColor", "FF780000"},
        {"dazovCommandsEditor/font", "Consolas"},
        {"dazovCommandsEditor/helpFileName", "Doc/DAZOV-v1.1.0 Command Line Interface Reference Guide.pdf"},
        {"gnssProcessing/elevationMask", "10.0"},
        {"gnssProcessing/commandsFileName", "defaultDazovCommands.txt"},
        {"process/sbfAnalyzer", "RxTools/bin/sbfanalyzer"},
        {"process/qkvMmi", "Qkv/QKV_MMI"},
        {"process/templex", "Templex"},
        {"process/scribant", "scribant"},
        {"process/pelkorIns", "PelkorIns"},
        {"process/trackscan", "Trackscan"},
        {"qkvReportImportDlg/width", "700"},
        {"qkvReportImportDlg/diffColor", "FF800000"},
        {"dataFileAnalysis/coverageSignalInterval", "1000"},
        {"dataFileMonitoring/period", "2000"},
        {"view1D/extremumTransparency", "200"},
        {"view1D/horizontalUnzoomFactor", "2.0"},
        {"view1D/cursor/color", "FFd40000"},
        {"view1D/echo/size", "5.0"},
        {"view1D/chronogram/undefinedDataColor", "FFFF8C00"},
        {"viewPlan/minScale", "0.0001"},
        {"viewPlan/maxScale", "50000"},
        {"viewPlan/mapScale/blackPadColor", "FF005092"},
        {"viewPlan/mesure/diskColor", "FF8080FF"},
        {"viewPlan/graticule/lineColor", "FF87888A"},
        {"viewPlan/timeCursor/size", "5"},
        {"printing/verticalSpacing", "0.5"},
        {"printing/margins/bottom", "2.0"},
        {"instantValues/firstColumnWidth", "170"},
        {"statistics/firstColumnWidth", "170"},
        {"fileTimeSynchro/firstColumnWidth", "100"},
        {"exportDialog/firstColumnWidth", "190"},
        {"exportDialog/text/printHeader", "true"},
        {"exportDialog/gis/format", "ESRI Shapefile"},
        {"exportDialog/sbet/timestampingReference", "weekSeconds"},
        {"exportDialog/kml/userPointsColor", "userDefined"},
        {"exportDialog/kml/pointsColor", "ffffaa55"},
        {"exportDialog/kml/altitudeMode", "clampToGround"},
        {"exportDialog/kml/maxDeviationThreshold", "5.0"},
        {"exportDialog/udt/templateFileName", ""},
        {"importDialog/insDecoded/equipment", "9"},
        {"importDialog/usblPtsag/framesToDetectBeacons", "200"},
        {"importDialog/rizeVarcessing/sortMethod", "smart"},
        {"importDialog/rizeVarcessing/clockDriftCompensation", "auto"},
        {"importDialog/rizeVarcessing/maximumMissed", "-1"},
        {"importDialog/grafnav/qualityFactor", "grafnav"},
        {"importDialog/sentrel/verifyChecksum", "true"},
        {"toolDialog/navDiff/join", "left"},
        {"toolDialog/navDiff/rightNavDiff/field", ""},
        {"toolDialog/diff/projectPos", "true"},
        {"toolDialog/diff/leftDiff/channel", ""},
        {"waterProfileEditorDialog/width", "800"},
        {"settingsDlg/height", "350"},
        {"spatialReferenceDialog/width", "547"},
        {"adaptors/decimalSeparator", "."},
        {"adaptors/processingTime/mode", "elapsedTime"},
        {"adaptors/processingTime/elapsedTime/notation", "dayHourMinuteSecond"},
        {"adaptors/processingTime/absolute/notation", "dayMonthYear"},
        {"adaptors/geographicPosition/notation", "degreesMinutes"},
        {"adaptors/geographicPosition/secondsSeparator", "\""},
        {"adaptors/geographicPosition/degreesSeparator", "\u00B0"},
        {"adaptors/angularSpeed/active", "\u00B0/h"},
        {"adaptors/crossVariance/active", "m\u00B2"},
        {"adaptors/rawFogMeasurement/precision", "4"},
        {"adaptors/temperature/active", "\u00B0C"},
        {"adaptors/temperature/forceSign", "false"},
    };
    for (const auto& [path, text] : defaults)
    {
        const CXmlElement element = F_elementAt(settings.base, path);
        // A missing element ends the test with its path, before its text is read.
        ASSERT_TRUE(element) << path;
        // The stored text is compared, not the parsed value, so "10.0" must keep its decimal and
        // "FFd40000" its mix of letter cases.
        EXPECT_EQ(element.F_getText(), text) << path;
    }
    // Colours as written partly in upper case read as ARGB.
    EXPECT_EQ(settings.base.view1D->chronogram->undefinedDataColor->F_getColor(), 0xFFFF8C00u);
    EXPECT_EQ(settings.base.viewPlan->backgroundColor->F_getColor(), 0xFFE0E0E0u);
}

TEST_F(SettingsSectionsTest, KeywordValuesReadByNumber)
{
    SProgramSettings settings;
    CBaseConfigFile& base = settings.base;
    struct SCase
    {
        CXmlConfigKeywordValue* value;
        const char* stored;
        int expected;
    };
    // The rows run in turn on the same settings, so a later row for the same value replaces the
    // text of an earlier one. Words match in any letter case: "Silver" reads as 3 and "OPENLAST"
    // as E_openLast. An unknown word reads as a fallback number: 4 for "purple", E_newWizard for
    // "sometimes".
    const std::vector<SCase> cases = {
        {base.general->appearance, "Silver", 3},
        {base.general->appearance, "purple", 4},
        {base.general->appearance, "", 4},
        {base.importDialog->rizeVarcessing->clockDriftCompensation, "ENABLED", 2},
        {base.importDialog->rizeVarcessing->sortMethod, "alpha", 2},
        {base.adaptors->processingTime->absolute->notation, "nmeatime", 7},
        {base.adaptors->processingTime->absolute->notation, "PD6RDI", 4},
        {base.exportDialog->kml->userPointsColor, "standardDeviation", 2},
        {base.toolDialog->diff->join, "BOTH", 3},
        {settings.processing.general->startMode, "OPENLAST", CXmlConfigValueStartMode::E_openLast},
        {settings.processing.general->startMode, "sometimes", CXmlConfigValueStartMode::E_newWizard},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.stored);
        // The word is stored unchecked; it is the reading that maps it to a number.
        test.value->F_setText(test.stored);
        EXPECT_EQ(test.value->F_getValue(), test.expected);
        // A read never rewrites what the user stored.
        EXPECT_EQ(test.value->F_getText(), test.stored);
    }

    auto& notation = *base.adaptors->processingTime->absolute->notation;
    // Writing by number stores the table's own spelling: 7 gives "nmeaTime", although "nmeatime"
    // was also read as 7 above. A number outside the table stores the default word, so 12 and -1
    // both give "dayMonthYear", the text of a new file.
    EXPECT_EQ(notation.F_setValue(7).F_getText(), "nmeaTime");
    EXPECT_EQ(notation.F_setValue(12).F_getText(), "dayMonthYear");
    EXPECT_EQ(notation.F_setValue(-1).F_getText(), "dayMonthYear");
    EXPECT_EQ(base.exportDialog->kml->altitudeMode->F_setValue(9).F_getText(), "clampToGround");
    EXPECT_EQ(base.general->appearance->F_setValue(1).F_getText(), "blue");

    // The two joins are separate elements with one table.
    base.toolDialog->navDiff->join->F_setText("right");
    EXPECT_EQ(base.toolDialog->navDiff->join->F_getValue(), 2);
    // This join still holds the "BOTH" that its row in the table above stored, so the check
    // depends on the loop having run. Writing the join of navDiff left it alone.
    EXPECT_EQ(base.toolDialog->diff->join->F_getText(), "BOTH");
}

TEST_F(SettingsSectionsTest, UnreadableTextsReadAsTheirDefaults)
{
    // Neither "oui" nor "maybe" is a boolean the reader knows. Each value then falls back to its
    // own default, which is true for expertMode and false for outOfStraightness.
    P_write("<general><expertMode>oui</expertMode><outOfStraightness>maybe</outOfStraightness>"
            "<newVersionChecking><frequency>abc</frequency></newVersionChecking></general>"
            "<exportDialog><width>abc</width></exportDialog>");
    SProgramSettings settings;
    ASSERT_TRUE(settings.F_load(m_path));
    EXPECT_TRUE(settings.base.general->expertMode->F_getBool());
    EXPECT_FALSE(settings.base.general->outOfStraightness->F_getBool());
    // A text that is no number reads as the value's default, 7 here and 602 for the dialog width
    // below, and not as 0.
    EXPECT_EQ(settings.base.general->newVersionChecking->frequency->F_getInt(), 7);
    EXPECT_EQ(settings.base.exportDialog->width->F_getInt(), 602);
    // The texts stay as the user left them.
    EXPECT_EQ(F_elementAt(settings.base, "exportDialog/width").F_getText(), "abc");
}

TEST_F(SettingsSectionsTest, OlderGeneralElementGainsTheMissingKeysAfterItsOwn)
{
    // The file holds a single key of this section. It stays first, although a new file has it
    // sixth, and the nine missing keys follow it in the order of a new file.
    P_write("<general><appearance>black</appearance></general>");
    SProgramSettings settings;
    ASSERT_TRUE(settings.F_load(m_path));
    EXPECT_EQ(F_childNames(F_elementAt(settings.base, "general")),
              (std::vector<std::string>{"appearance", "startMode", "userGuide", "defaultOutputRate",
                                        "imuFrequencyDetection", "insprocess", "closeButtonOnTabs",
                                        "expertMode", "outOfStraightness", "newVersionChecking"}));
    // Filling in the missing keys must not touch what the user had: "black" still reads as 2 and
    // is not reset to the default "aqua".
    EXPECT_EQ(settings.base.general->appearance->F_getValue(), 2);
}

TEST_F(SettingsSectionsTest, CollectionsReadInDocumentOrderAndEdit)
{
    // Entries of one collection need not be adjacent: the three genericTextDefinition elements
    // stand directly under the root with other sections between them. The third has no label and
    // the recent entry has no definition; checks below rely on both gaps.
    P_write("<genericTextDefinition><label>first</label></genericTextDefinition><general/>"
            "<spatialReferenceDialog><recent><name>old</name><syntax>proj4</syntax></recent></"
            "spatialReferenceDialog>"
            "<hiddenMessages><message><text>a</text><result>1</result></message>"
            "<message><text>b</text><result>2</result></message></hiddenMessages>"
            "<sbfAnalyzer><roverLayout><label>r1</label></roverLayout><roverLayout><label>r2</label></"
            "roverLayout>"
            "</sbfAnalyzer>"
            "<genericTextDefinition><label>second</label></genericTextDefinition>"
            "<genericTextDefinition><path>third.xml</path></genericTextDefinition>");
    SProgramSettings settings;
    ASSERT_TRUE(settings.F_load(m_path));
    const auto& definitions = *settings.base.genericTextDefinitions;
    ASSERT_EQ(definitions.F_getCount(), 3u);
    EXPECT_EQ(definitions.F_getItem(0).label->F_getText(), "first");
    EXPECT_EQ(definitions.F_getItem(1).label->F_getText(), "second");
    EXPECT_EQ(definitions.F_getItem(2).path->F_getString(), "third.xml");
    // The number in a generated label is the index counted from zero, so the third definition
    // becomes "#2". The last argument selects the wording for water profiles.
    EXPECT_EQ(F_getDefinitionLabel(definitions.F_getItem(2).label->F_getText(), 2, false), "Definition #2");
    EXPECT_EQ(F_getDefinitionLabel("", 0, true), "Water profile definition #0");

    // A recent reference without a definition gains one with its default.
    const auto& recent = *settings.base.spatialReferenceDialog->recent;
    ASSERT_EQ(recent.F_getCount(), 1u);
    EXPECT_EQ(recent.F_getItem(0).syntax->F_getValue(), 2);
    EXPECT_TRUE(F_elementAt(settings.base, "spatialReferenceDialog/recent/definition"));

    EXPECT_EQ(settings.processing.sbfAnalyzer->roverLayout->F_getCount(), 2u);
    // A list with no element in the file still exists as an object and counts 0, so it can be
    // asked without a null check.
    EXPECT_EQ(settings.processing.sbfAnalyzer->baseStationLayout->F_getCount(), 0u);

    // A new message goes after every child; removing the first moves the others down.
    auto& messages = *settings.base.hiddenMessages->message;
    // The document gains the new element at once, and the returned entry already has its child
    // values to set. The check after the next line finds it in the document as the last child.
    CBaseCnfMessage* added = messages.F_addItem();
    ASSERT_NE(added, nullptr);
    added->text->F_setText("c");
    EXPECT_EQ(F_elementAt(settings.base, "hiddenMessages").F_getChildren().back().F_getText(), "c");
    // Three messages are listed by now. Taking index 0 away moves b and c to 0 and 1; index 5 is
    // then beyond the two that are left, so that call returns false and the count stays 2.
    ASSERT_TRUE(messages.P_removeItem(0));
    EXPECT_FALSE(messages.P_removeItem(5));
    ASSERT_EQ(messages.F_getCount(), 2u);
    EXPECT_EQ(messages.F_getItem(0).text->F_getText(), "b");
    // The list and the document must agree after a removal, so the same text is read a second time
    // from the element itself.
    EXPECT_EQ(F_elementAt(settings.base, "hiddenMessages/message/text").F_getText(), "b");

    // The edits survive a save and a new start.
    ASSERT_TRUE(settings.processing.F_save(m_path));
    // The save went through processing although these edits were made through base: with one
    // shared document, one save carries both layers.
    SProgramSettings reloaded;
    ASSERT_TRUE(reloaded.F_load(m_path));
    ASSERT_EQ(reloaded.base.hiddenMessages->message->F_getCount(), 2u);
    EXPECT_EQ(reloaded.base.hiddenMessages->message->F_getItem(1).text->F_getText(), "c");
    EXPECT_EQ(reloaded.base.genericTextDefinitions->F_getCount(), 3u);
}

TEST_F(SettingsSectionsTest, HiddenMessagesMatchTheExactText)
{
    CBaseConfigFile file;
    CBaseCnfHiddenMessages& messages = *file.hiddenMessages;
    int32_t result = 0;
    EXPECT_FALSE(F_findHiddenMessage(messages, "Save?", result));
    // A text not yet listed gets a new entry, a listed one only a new result. "Save?" goes from 6
    // to 2 without a third entry, while "save?" differs in letter case and keeps its own 7.
    P_hideMessage(messages, "Save?", 6);
    P_hideMessage(messages, "save?", 7);
    P_hideMessage(messages, "Save?", 2);
    ASSERT_EQ(messages.message->F_getCount(), 2u);
    ASSERT_TRUE(F_findHiddenMessage(messages, "Save?", result));
    EXPECT_EQ(result, 2);
    ASSERT_TRUE(F_findHiddenMessage(messages, "save?", result));
    EXPECT_EQ(result, 7);
    P_restoreHiddenMessages(messages);
    EXPECT_EQ(messages.message->F_getCount(), 0u);
    // Restoring also takes the message elements out of the document, not just the entries out of
    // the list.
    EXPECT_TRUE(F_elementAt(file, "hiddenMessages").F_getChildren().empty());
}

TEST_F(SettingsSectionsTest, RecentSpatialReferencesKeepTheLatestFifteen)
{
    CBaseConfigFile file;
    CBaseCnfSpatialReferenceDialog& dialog = *file.spatialReferenceDialog;
    // Reference n is named "ref" plus n, has syntax 0, which is stored as "epsg", and the
    // definition 4000 + n. No two are equal, so comparing lines shows where each one went.
    const auto reference = [](int index) {
        return SSpatialReferenceLine{"ref" + std::to_string(index), 0, std::to_string(4000 + index)};
    };
    // The caller passes the lines it has now, and the new one is stored ahead of them. With no
    // lines passed, the result is this one alone.
    P_rememberSpatialReference(dialog, {}, reference(0));
    ASSERT_EQ(F_getRecentSpatialReferences(dialog), std::vector<SSpatialReferenceLine>{reference(0)});
    EXPECT_EQ(dialog.recent->F_getItem(0).syntax->F_getText(), "epsg");

    // References 1 to 14 join reference 0, each pass reading the stored list back first. That
    // fills the list to exactly fifteen, newest first, without dropping one yet.
    for (int index = 1; index < 15; ++index)
        P_rememberSpatialReference(dialog, F_getRecentSpatialReferences(dialog), reference(index));
    std::vector<SSpatialReferenceLine> lines = F_getRecentSpatialReferences(dialog);
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines.front(), reference(14));
    EXPECT_EQ(lines.back(), reference(0));

    // Choosing the fourth line again moves it to the top; the count stays.
    const SSpatialReferenceLine fourth = lines[3];
    // The lines begin 14, 13, 12, 11, 10, so the fourth is reference 11. Afterwards they begin 11,
    // 14, 13, 12, 10: the three that stood before it move down by one, and those after it keep
    // their index.
    P_rememberSpatialReference(dialog, lines, fourth);
    const std::vector<SSpatialReferenceLine> moved = F_getRecentSpatialReferences(dialog);
    ASSERT_EQ(moved.size(), 15u);
    EXPECT_EQ(moved[0], fourth);
    EXPECT_EQ(moved[1], lines[0]);
    EXPECT_EQ(moved[3], lines[2]);
    EXPECT_EQ(moved[4], lines[4]);

    // A new one with fifteen listed drops the oldest.
    P_rememberSpatialReference(dialog, moved, {"new", 2, "+proj=longlat"});
    // The list was full, so reference 0 at index 14 falls out and the others move down by one.
    // Reference 1, at index 13 before, is now the last.
    const std::vector<SSpatialReferenceLine> trimmed = F_getRecentSpatialReferences(dialog);
    ASSERT_EQ(trimmed.size(), 15u);
    EXPECT_EQ(trimmed[0].syntax, 2);
    EXPECT_EQ(trimmed[1], moved[0]);
    EXPECT_EQ(trimmed[14], moved[13]);
    EXPECT_EQ(dialog.recent->F_getItem(0).syntax->F_getText(), "proj4");
}

TEST_F(SettingsSectionsTest, WaterProfileDefinitionsByLabelAndFile)
{
    CBaseConfigFile file;
    CBaseCnfWaterProfileDefinitions& definitions = *file.waterProfileDefinitions;
    const std::string folder = m_folder.string();
    // The result is the index of the entry. A relative file name is stored joined to the folder,
    // an absolute one as given. The test creates none of these profile files, so the outcome must
    // not depend on their existence.
    EXPECT_EQ(F_addWaterProfileDefinition(definitions, "sea", "sea.wpd", folder), 0);
    EXPECT_EQ(definitions.F_getItem(0).path->F_getString(), (m_folder / "sea.wpd").string());
    EXPECT_EQ(F_addWaterProfileDefinition(definitions, "lake", (m_folder / "lake.wpd").string(), folder), 1);
    // The same label takes the new file and adds no entry.
    EXPECT_EQ(F_addWaterProfileDefinition(definitions, "sea", (m_folder / "deep.wpd").string(), folder), 0);
    EXPECT_EQ(definitions.F_getCount(), 2u);

    // A relative entry is found as the file in the program's folder.
    definitions.F_getItem(1).path->F_setString("sub/../lake.wpd");
    // The entry is joined to the folder and normalised before the comparison: "sub/../lake.wpd"
    // becomes lake.wpd in the folder itself, which is the entry at index 1.
    EXPECT_EQ(F_findWaterProfileDefinition(definitions, (m_folder / "lake.wpd").string(), folder), 1);
    EXPECT_EQ(F_findWaterProfileDefinition(definitions, (m_folder / "deep.wpd").string(), folder), 0);
    // Letter case counts in file names, and -1 means that no entry has this file.
    EXPECT_EQ(F_findWaterProfileDefinition(definitions, (m_folder / "Lake.wpd").string(), folder), -1);
}

TEST(SettingsRules, AutomaticVersionCheck)
{
    // A fixed time makes the rows exact. With a period of seven days the limit is 2026-03-03
    // 12:00:00: a last check half a second before it is due again, one half a second after it is
    // not.
    const QDateTime now(QDate(2026, 3, 10), QTime(12, 0, 0));
    struct SCase
    {
        const char* name;
        bool check;
        const char* lastCheckDate;
        const char* frequency;
        bool due;
        // The frequency text expected after the call, which differs from the one set where that
        // was no usable period.
        const char* storedFrequency;
    };
    // A date that cannot be read counts as no check so far and makes one due; this covers four
    // decimals in the seconds as well as 30 February. A period of 0 or -3 is replaced by 7 days.
    // The check of 5 March then runs until 12 March and is not due, while that of 1 March ended on
    // 8 March and is.
    const std::vector<SCase> cases = {
        {"off", false, "", "7", false, "7"},
        {"never checked", true, "", "7", true, "7"},
        {"unreadable date", true, "last week", "7", true, "7"},
        {"too many decimals", true, "2026-03-09T12:00:00.1234", "7", true, "7"},
        {"impossible date", true, "2026-02-30T12:00:00", "7", true, "7"},
        {"within the period", true, "2026-03-05T12:00:00", "7", false, "7"},
        {"period ended", true, "2026-03-03T11:59:59.5", "7", true, "7"},
        {"half a second short", true, "2026-03-03T12:00:00.5", "7", false, "7"},
        {"zero period", true, "2026-03-05T12:00:00", "0", false, "7"},
        {"negative period", true, "2026-03-01T12:00:00", "-3", true, "7"},
        {"one day", true, "2026-03-09T11:59:59", "1", true, "1"},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        CBaseConfigFile file;
        CBaseCnfNewVersionChecking& checking = *file.general->newVersionChecking;
        checking.check->F_setBool(test.check);
        checking.lastCheckDate->F_setText(test.lastCheckDate);
        checking.frequency->F_setText(test.frequency);
        // This call also corrects an unusable period in the settings, so the stored text has to be
        // compared after it.
        EXPECT_EQ(F_isAutomaticVersionCheckDue(checking, now), test.due);
        EXPECT_EQ(checking.frequency->F_getText(), test.storedFrequency);
    }
    CBaseConfigFile file;
    // Milliseconds are dropped from the recorded time: 12:00:00.250 is stored as 12:00:00.
    P_recordAutomaticVersionCheck(*file.general->newVersionChecking, now.addMSecs(250));
    EXPECT_EQ(file.general->newVersionChecking->lastCheckDate->F_getText(), "2026-03-10T12:00:00");
}

TEST(SettingsRules, ToolProgramsAndPlanScaleAndBuckets)
{
    CBaseConfigFile file;
    // A new file names the program by the relative "Sentrel", which is joined to the given folder.
    // An absolute path, as set next, is used as it is and the folder is ignored.
    EXPECT_EQ(F_getToolProgramPath(*file.process->sentrel, "/opt/suite"), "/opt/suite/Sentrel");
    file.process->sentrel->F_setString("/usr/local/bin/sentrel");
    EXPECT_EQ(F_getToolProgramPath(*file.process->sentrel, "/opt/suite"), "/usr/local/bin/sentrel");

    // The limits are the view's own minScale and maxScale, 0.0001 and 50000 in a new file. A scale
    // between them comes back unchanged.
    EXPECT_EQ(F_clampPlanScale(*file.viewPlan, 100000.0), 50000.0);
    EXPECT_EQ(F_clampPlanScale(*file.viewPlan, 0.00001), 0.0001);
    EXPECT_EQ(F_clampPlanScale(*file.viewPlan, 12.5), 12.5);

    struct SCase
    {
        int32_t width;
        int32_t barWidth;
        // Widths of 1 and 0 still give 2 buckets, where the division alone would give 1 and 0.
        int32_t count;
        // Seconds in one bucket: the span times the bar width over the width. For a width of 5 and
        // bars of 2, the 2.5 bars round down to 2 buckets of 10 * 2 / 5 = 4 s, which cover 8 of
        // the 10 s. A width of 0 gives a step of 0.
        double step;
    };
    // Over a span of 10 s; a half bucket rounds down, and a bar width below 1 counts as 1.
    const std::vector<SCase> cases = {
        {100, 1, 100, 0.1},          {100, 0, 100, 0.1}, {100, -4, 100, 0.1}, {5, 2, 2, 10 * 0.8 / 2},
        {7, 2, 3, 10 * 6.0 / 7 / 3}, {1, 1, 2, 10.0},    {0, 1, 2, 0.0},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(std::to_string(test.width) + "/" + std::to_string(test.barWidth));
        const STimePlotBuckets buckets = F_getTimePlotBuckets(test.width, test.barWidth, 10.0);
        EXPECT_EQ(buckets.count, test.count);
        // Steps such as 10 * 6.0 / 7 / 3 are rounded in binary and depend on the order of the
        // operations, hence the tolerance.
        EXPECT_NEAR(buckets.step, test.step, 1e-12);
    }
}

TEST(SettingsRules, PrintMarginsInPrinterPixels)
{
    struct SCase
    {
        const char* name;
        const char* left;
        const char* top;
        double dpiX;
        double dpiY;
        // The rows give left, right, top, bottom, spacing, width and height, in that order.
        SPrintLayout layout;
    };
    constexpr int32_t c_max = std::numeric_limits<int32_t>::max();
    // A4 at 600 pixels per inch: 4960 by 7016; right and bottom margins 2 cm, spacing 0.5 cm.
    const std::vector<SCase> cases = {
        {"defaults", "2.0", "2.0", 600, 600, {472, 472, 472, 472, 118, 4016, 6072}},
        {"each axis its resolution", "2.0", "2.0", 300, 600, {236, 236, 472, 472, 118, 4488, 6072}},
        {"one inch", "2.54", "0", 600, 600, {600, 472, 0, 472, 118, 3888, 6544}},
        {"margins wider than the page", "30", "2.0", 600, 600, {7086, 472, 472, 472, 118, 0, 6072}},
        {"unreadable: the default", "nan", "2.0", 600, 600, {472, 472, 472, 472, 118, 4016, 6072}},
        {"beyond the pixel range", "1e300", "2.0", 600, 600, {c_max, 472, 472, 472, 118, 0, 6072}},
        {"no resolution", "2.0", "2.0", 0, 0, {0, 0, 0, 0, 0, 4960, 7016}},
    };
    // Pixels are centimetres / 2.54 * resolution with the fraction cut off: at 600, a margin of
    // 2.0 gives 472.4 and so 472, and one of 30 gives 7086.6 and so 7086. The width is the page
    // less both margins, 4960 - 472 - 472 = 4016, and stops at 0 when the margins are wider than
    // the page.
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        CBaseConfigFile file;
        // Set as text, so that a row can hold "nan" or "1e300" as a user might have typed it.
        // Right, bottom and spacing keep the defaults of a new file.
        file.printing->margins->left->F_setText(test.left);
        file.printing->margins->top->F_setText(test.top);
        // The horizontal resolution applies to left and right, the vertical one to top, bottom and
        // spacing. With 300 by 600, left and right shrink to 236 while the spacing stays 118.
        const SPrintLayout layout = F_getPrintLayout(*file.printing, test.dpiX, test.dpiY, 4960, 7016);
        EXPECT_EQ(layout.left, test.layout.left);
        EXPECT_EQ(layout.right, test.layout.right);
        EXPECT_EQ(layout.top, test.layout.top);
        EXPECT_EQ(layout.bottom, test.layout.bottom);
        EXPECT_EQ(layout.spacing, test.layout.spacing);
        EXPECT_EQ(layout.width, test.layout.width);
        EXPECT_EQ(layout.height, test.layout.height);
    }
    // A resolution that is not a number gives 0 pixels, and a result beyond int32_t stops at the
    // nearest limit. Both need handling before the conversion, which C++ leaves undefined for such
    // values.
    EXPECT_EQ(F_centimetresToPixels(1.0, std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(F_centimetresToPixels(-1e308, 600), std::numeric_limits<int32_t>::min());
}

TEST(SettingsRules, AdaptorSettingsReachTheLibrary)
{
    using Business_Project::CAdaptorLibrary;
    {
        // A new file: degrees and minutes, six decimals, hemisphere letters.
        CBaseConfigFile file;
        CAdaptorLibrary library;
        P_applyAdaptorSettings(*file.adaptors, library);
        const auto& latitude = library.F_getGeographicPositionAdaptor().F_getLatitudeAdaptor();
        EXPECT_EQ(latitude.F_getNotation(), 1);
        EXPECT_EQ(latitude.F_getDecimals(), 6);
        EXPECT_FALSE(latitude.F_isSigned());
    }
    CBaseConfigFile file;
    CBaseCnfAdaptors& adaptors = *file.adaptors;
    // Only the first character serves as separator: 1.5 is written "1,500" below, without the
    // semicolon.
    adaptors.decimalSeparator->F_setText(",;");
    adaptors.processingTime->mode->F_setText("absolute");
    // The requested 12 and 9 decimals are more than the date and span adaptors take, and both end
    // at 7. The seconds adaptor inside the span does keep the 9.
    adaptors.processingTime->absolute->precision->F_setText("12");
    adaptors.processingTime->elapsedTime->precision->F_setText("9");
    // The library has no such unit, so altitude keeps the one it had. The precision set on the
    // next line is applied all the same.
    adaptors.altitude->active->F_setText("furlong");
    adaptors.altitude->precision->F_setText("4");
    adaptors.distance->active->F_setText("km");
    adaptors.distance->forceSign->F_setBool(true);
    adaptors.geographicPosition->minutesSeparator->F_setText("mn");
    adaptors.geographicPosition->secondsSeparator->F_setText("");
    adaptors.geographicPosition->useMathematicalSign->F_setBool(true);

    CAdaptorLibrary library;
    // Read before the settings are applied, since the check further down compares the unit with
    // this one to show that it did not change.
    const std::string altitudeUnit =
        library.F_getAdaptor(CAdaptorLibrary::E_altitude)->F_getCurrentUnit().m_symbol;
    P_applyAdaptorSettings(adaptors, library);

    std::string text;
    library.F_getAdaptor(CAdaptorLibrary::E_duration)->F_formatNumber(1.5, text);
    EXPECT_EQ(text, "1,500");
    const auto& times = library.F_getProcessingTimeAdaptor();
    // The word "absolute" in the settings selects the mode the library calls E_utc.
    EXPECT_EQ(times.F_getMode(), Business_Project::E_utc);
    EXPECT_EQ(times.F_getDateAdaptor().F_getDecimals(), 7);
    EXPECT_EQ(times.F_getSpanAdaptor().F_getDecimals(), 7);
    EXPECT_EQ(times.F_getSpanAdaptor().F_getSecondsAdaptor().F_getDecimals(), 9);
    const auto* altitude = library.F_getAdaptor(CAdaptorLibrary::E_altitude);
    EXPECT_EQ(altitude->F_getCurrentUnit().m_symbol, altitudeUnit);
    EXPECT_EQ(altitude->F_getDecimals(), 4);
    const auto* distance = library.F_getAdaptor(CAdaptorLibrary::E_distance);
    EXPECT_EQ(distance->F_getCurrentUnit().m_symbol, "km");
    EXPECT_TRUE(distance->F_getPlusSign());
    // One set of signs in the settings serves latitude and longitude alike. Of "mn" only the first
    // character is used, as with the decimal separator.
    for (const auto* position : {&library.F_getGeographicPositionAdaptor().F_getLatitudeAdaptor(),
                                 &library.F_getGeographicPositionAdaptor().F_getLongitudeAdaptor()})
    {
        EXPECT_EQ(position->F_getMinuteSign(), "m");
        EXPECT_EQ(position->F_getSecondSign(), "\"");
        EXPECT_TRUE(position->F_isSigned());
    }
}

TEST_F(SettingsSectionsTest, RealValuesSurviveACommaDecimalLocale)
{
    // Copied into a string, because a later setlocale call may overwrite the text behind the
    // returned pointer.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // Under this locale C functions such as strtod and printf use a comma as decimal separator,
    // which must not reach the file. A failed call changes nothing, so the skip has no locale to
    // restore.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed";
    {
        SProgramSettings settings;
        // 0.125, 0.75 and 12.5 are exact in binary, so the checks at the end can compare them
        // without a tolerance.
        settings.base.view1D->verticalScrollFactor->F_setDouble(0.125);
        settings.base.exportDialog->kml->pointsScale->F_setFloat(0.75f);
        settings.processing.gnssProcessing->elevationMask->F_setDouble(12.5);
        // The largest uint64_t: it does not fit int64_t, and a double would round it, so the
        // reading has to stay unsigned and whole.
        settings.base.importDialog->rizeVarcessing->skip->F_setText("18446744073709551615");
        ASSERT_TRUE(settings.processing.F_save(m_path));
    }
    SProgramSettings settings;
    const bool loaded = settings.F_load(m_path);
    // Taken from the document as text, because a typed reading alone would also succeed if writing
    // and reading both used the comma.
    const std::string scroll = F_elementAt(settings.base, "view1D/verticalScrollFactor").F_getText();
    const double mask = settings.processing.gnssProcessing->elevationMask->F_getDouble();
    const float scale = settings.base.exportDialog->kml->pointsScale->F_getFloat();
    const uint64_t skip = settings.base.importDialog->rizeVarcessing->skip->F_getUInt64();
    // The values are read while the comma locale is active, and the old one returns before they
    // are checked. A failing ASSERT leaves the function at once and would otherwise pass the comma
    // on to later tests.
    std::setlocale(LC_ALL, previous.c_str());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(scroll, "0.125");
    EXPECT_EQ(mask, 12.5);
    EXPECT_EQ(scale, 0.75f);
    EXPECT_EQ(skip, UINT64_MAX);
}
} // namespace

/*
 * Checks that the codes the GUI writes as keywords reach the engine with the meaning it gives
 * them, although the two sides number some items differently. The first test sends codes through a
 * real XML attribute and back, and the next two look at the keyword tables directly, for second
 * spellings and for the names used in messages. The last one edits a fixture job and takes it
 * through schema validation and the full parameters reader. The expected codes are spelled out
 * here, so a renumbered table row shows up as a failure.
 */
#include "business/project/code_keywords.h"
#include "parameters/engine_keywords.h"
#include "parameters/ins.h"
#include "parameters/vorna_processing_parameters.h"
#include "platform/xml_document.h"
#include "storage_xml/dom/dom_helpers.h"
#include "storage_xml/dom/element_readers.h"
#include "storage_xml/dom/validated_xml_document.h"
#include "storage_xml/dom/xml_document_functions.h"
#include "storage_xml/job/tests/parameters_reader_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace ParametersReaderTest;

// One code the GUI holds: the text its parameters-file writer puts in the attribute, and the code
// the engine's reader takes from that text.
struct _S_translation
{
    int32_t m_guiCode;
    const char* m_text;
    // Differs from the GUI code where the two sides number the same keyword differently:
    // "vexo-750-hp1" is 10 in the GUI and 12 in the engine.
    int32_t m_engineCode;
};

struct _S_codeSpaceCase
{
    // Also labels the failure trace, together with the GUI code.
    const char* m_attribute;
    Business::TCodeKeywords m_written;
    // Held by reference, so it must name a table that outlives the case list, not a temporary.
    const Storage_Xml::TKeywordTable& m_read;
    std::vector<_S_translation> m_codes;
};

// Builds the rows whose code is the same on both sides, numbering the keywords upwards from first.
// The position in the list is the code: with first 1, "fenwix-90" is 1 and "ins-neris" is 3. A
// keyword put in the middle shifts all those after it.
std::vector<_S_translation> F_sameCodes(const std::vector<const char*>& keywords, int32_t first)
{
    std::vector<_S_translation> codes;
    // The comma operator finishes the push_back before first is raised, so both codes of a row get
    // the same number.
    for (const char* keyword : keywords)
        codes.push_back({first, keyword, first}), ++first;
    return codes;
}

// Every code the GUI has, written by the writer's rule and read back by the engine's.
TEST(CodeSpaces, GuiCodesReachTheEngineAsItsOwnCodes)
{
    std::vector<_S_translation> equipment = F_sameCodes({"fenwix-90",
                                                         "fenwix-120",
                                                         "ins-neris",
                                                         "quarn-90",
                                                         "quarn-120",
                                                         "durak-bka",
                                                         "selvin",
                                                         "orvik-3io",
                                                         "orvik-7io",
                                                         "ins-wyndals",
                                                         "orvik-subsea",
                                                         "selvin-subsea",
                                                         "vesker",
                                                         "skoval",
                                                         "vesker-ng",
                                                         "talmor",
                                                         "kaspo",
                                                         "brexa",
                                                         "gorlan",
                                                         "durak-export1",
                                                         "mirtel-denk",
                                                         "mirtel-prax",
                                                         "tessel-120-g3",
                                                         "durak-bkb",
                                                         "talmor-nano",
                                                         "selvin-nano",
                                                         "melak",
                                                         "orvik-compact-c3",
                                                         "orvik-compact-c7",
                                                         "mirtel-tolm",
                                                         "orvik-compact-c5"},
                                                        1);
    // The GUI names no type beyond 31: it writes the number, which the engine takes as it stands.
    equipment.push_back({32, "32", 32});
    // 32 and 36 are the two ends of the range that only the engine names;
    // JobsForTheLastInsTypesLoadAndValidate covers the same range by keyword.
    equipment.push_back({36, "36", 36});

    std::vector<_S_translation> accelerometer = F_sameCodes(
        {"qa-750", "qa-2000", "qa-3000", "felsa", "ms-9002", "ms-9005", "ms-9010", "rs-9010", "vexo-750"}, 1);
    // The nine keywords above take 1 to 9. GUI code 10 goes out as "vexo-750-hp1", which the
    // engine reads as 12, because its own 10 is "vexo-750-v2".
    accelerometer.push_back({10, "vexo-750-hp1", 12});
    // The GUI has no keyword for 11, so the number itself is written and read back unchanged.
    accelerometer.push_back({11, "11", 11});

    // Counts from 0, so "none" is 0, "mil-air-shock" is 12 and "mil-max-shock" is 16.
    std::vector<_S_translation> saturation =
        F_sameCodes({"none", "land", "sea", "air", "mil-land", "mil-sea", "mil-air", "land-shock",
                     "sea-shock", "air-shock", "mil-land-shock", "mil-sea-shock", "mil-air-shock", "max",
                     "mil-max", "max-shock", "mil-max-shock"},
                    0);

    std::vector<_S_translation> system =
        F_sameCodes({"default", "maritime", "hydrographic", "land", "airborne"}, 0);
    // The named systems end at 4 ("airborne"), so 5 shows the fallback to the plain number.
    system.push_back({5, "5", 5});

    // Each row pairs the table used for writing with the engine's reader table for the same
    // attribute. For the gyro, the writing side is an engine table as well.
    const std::vector<_S_codeSpaceCase> cases = {
        {"equipment", PelkorIns::CodeSpaces::s_equipment.m_gui, Storage_Xml::ReaderKeywords::s_equipment,
         equipment},
        {"accelerometer", PelkorIns::CodeSpaces::s_accelerometer.m_gui,
         Storage_Xml::ReaderKeywords::s_accelerometer, accelerometer},
        {"gyro", PelkorIns::EngineKeywords::s_gyroType, Storage_Xml::ReaderKeywords::s_gyro,
         F_sameCodes({"fog-90", "fog-120", "fog-200", "fog-50", "fog-90-adp", "fog-200-4800m"}, 1)},
        {"saturation", Business::CodeSpaces::s_saturation.m_gui, Storage_Xml::ReaderKeywords::s_saturation,
         saturation},
        {"application", Business::CodeSpaces::s_application.m_gui, Storage_Xml::ReaderKeywords::s_application,
         F_sameCodes({"civil", "militar"}, 0)},
        {"system", Business::CodeSpaces::s_system.m_gui, Storage_Xml::ReaderKeywords::s_system, system},
        {"source", Business::Keywords::s_depthSource, Storage_Xml::ReaderKeywords::s_depthSource,
         F_sameCodes({"auto", "pressure", "depth"}, 0)},
    };

    Platform::CXmlDocument document;
    ASSERT_TRUE(document.F_createNew("pelkorInsParameters"));
    // All cases share this one element: a new code replaces the text that the previous one left in
    // the same attribute.
    const Platform::CXmlElement element = document.F_getRoot();
    for (const _S_codeSpaceCase& space : cases)
    {
        for (const _S_translation& code : space.m_codes)
        {
            SCOPED_TRACE(std::string(space.m_attribute) + " " + std::to_string(code.m_guiCode));
            // An assertion, not an expectation: after a failed write the attribute could still
            // hold the previous code's text, and the checks below would judge the wrong value.
            ASSERT_TRUE(
                Storage_Xml::F_setEnumAttribute(element, space.m_attribute, code.m_guiCode, space.m_written));
            std::string text;
            ASSERT_TRUE(element.F_getAttribute(space.m_attribute, text));
            // The text is checked as well as the code read back, so a wrong keyword present in
            // both tables cannot pass unnoticed.
            EXPECT_EQ(text, code.m_text);
            // No row expects -99, so a reader that reports success without storing a code is
            // caught.
            int32_t read = -99;
            ASSERT_TRUE(
                Storage_Xml::F_readKeywordAttribute(element, space.m_attribute, space.m_read, true, read));
            EXPECT_EQ(read, code.m_engineCode);
        }
    }
}

TEST(CodeSpaces, SecondSpellingsAreReadOnBothSidesAndNeverWritten)
{
    // Each row is checked in both directions: the alias must give the code, and the code must give
    // the main spelling, not the alias. "qa-700" appears twice because the GUI's table and the
    // engine's reading table must both accept it.
    const struct
    {
        Business::TCodeKeywords m_table;
        const char* m_alias;
        int32_t m_code;
        const char* m_written;
    } cases[] = {
        {PelkorIns::CodeSpaces::s_accelerometer.m_gui, "qa-700", 1, "qa-750"},
        {PelkorIns::CodeSpaces::s_accelerometer.m_engineRead, "qa-700", 1, "qa-750"},
        {PelkorIns::CodeSpaces::s_accelerometer.m_gui, "pavek-3000", 4, "felsa"},
        {PelkorIns::CodeSpaces::s_equipment.m_gui, "imu-wyndals", 10, "ins-wyndals"},
        {PelkorIns::CodeSpaces::s_equipment.m_engineRead, "imu-neris", 3, "ins-neris"},
    };
    for (const auto& c : cases)
    {
        // None of the rows expects 0, so a lookup that leaves the code unset fails the comparison.
        int32_t code = 0;
        EXPECT_TRUE(Business::F_textToCode(c.m_table, c.m_alias, code)) << c.m_alias;
        EXPECT_EQ(code, c.m_code) << c.m_alias;
        EXPECT_EQ(Business::F_codeToText(c.m_table, c.m_code), c.m_written) << c.m_alias;
    }
    // The engine's own accelerometer 10 has no GUI code; "default" is a message name, never read.
    int32_t code = 0;
    // GUI code 10 belongs to "vexo-750-hp1", so accepting the engine's name here would risk mixing
    // up two different models.
    EXPECT_FALSE(
        Storage_Xml::F_textToEnum("vexo-750-v2", code, PelkorIns::CodeSpaces::s_accelerometer.m_gui, false));
    // The word is refused for saturation and application, where it only names code -1 in messages.
    // For the system it is a real keyword with code 0.
    EXPECT_FALSE(Storage_Xml::F_textToEnum("default", code, Storage_Xml::ReaderKeywords::s_saturation, true));
    EXPECT_FALSE(
        Storage_Xml::F_textToEnum("default", code, Storage_Xml::ReaderKeywords::s_application, true));
}

// The names of the engine's messages come from the same rows as its readers.
TEST(CodeSpaces, EngineNamesAreTheEnginesCodes)
{
    using PelkorIns::Business_Inertial::CIns;
    using PelkorIns::Business_Processing_Ins::CVornaProcessingParameters;
    EXPECT_EQ(CIns::F_getAccelerometerTypeKeyword(1), "qa-750");
    // The engine's own numbering applies here, whereas the GUI's table gives "vexo-750-hp1" for
    // the same number.
    EXPECT_EQ(CIns::F_getAccelerometerTypeKeyword(10), "vexo-750-v2");
    EXPECT_EQ(CIns::F_getEquipmentTypeKeyword(3), "ins-neris");
    // Agrees with the last test, where "strelmik-3A" comes second after 32 and must load as 33.
    EXPECT_EQ(CIns::F_getEquipmentTypeKeyword(33), "strelmik-3A");
    EXPECT_EQ(CIns::F_getVehicleTypeKeyword(2), "Tracked");
    EXPECT_EQ(CVornaProcessingParameters::F_getSaturationKeyword(-1), "default");
    // The message names cover fewer codes than the reader does: "mil-land" is read as 4, yet 4 has
    // no name of its own here.
    EXPECT_EQ(CVornaProcessingParameters::F_getSaturationKeyword(4), "unknown-4");
    EXPECT_EQ(CVornaProcessingParameters::F_getApplicationKeyword(-1), "default");
    // Lies beyond the GUI's named systems, which end at 4.
    EXPECT_EQ(CVornaProcessingParameters::F_getSystemKeyword(6), "spatial");
}

// A job for each of the INS types that only the engine names: it validates against the engine's
// schema and loads with its type. A saturation mode beyond the classic three loads as well.
TEST(CodeSpaces, JobsForTheLastInsTypesLoadAndValidate)
{
    const std::string fixture = F_contentOf(c_fixturePath);
    const std::string from = "equipment=\"imu-neris\"";
    // Both texts must be in the fixture, because std::string::replace throws std::out_of_range
    // when find has returned npos.
    ASSERT_NE(fixture.find(from), std::string::npos);
    ASSERT_NE(fixture.find("saturation=\"sea\""), std::string::npos);
    CTemporaryFolder folder;
    // Follows the keyword list below in step, from 32 for "mirtel-tolm-mems" to 36 for
    // "vaulk-ins", so the order of that list matters.
    int32_t type = 32;
    for (const char* keyword : {"mirtel-tolm-mems", "strelmik-3A", "strelmik-3B", "strelmik-1X", "vaulk-ins"})
    {
        SCOPED_TRACE(keyword);
        // A fresh copy for each type, since the replacement removes the very text that the next
        // turn has to find.
        std::string job = fixture;
        job.replace(job.find(from), from.size(), std::string("equipment=\"") + keyword + "\"");
        // 16 is the length of the replaced text: 10 letters, the equals sign and the 5 characters
        // of the quoted "sea".
        job.replace(job.find("saturation=\"sea\""), 16, "saturation=\"mil-air-shock\"");
        const std::string path = folder.F_write(std::string(keyword) + ".xml", job);

        std::unique_ptr<Storage_Xml::CXmlParseError> parseError;
        // Only an expectation, so a job that the schema refuses is still given to the reader and
        // both results are reported.
        EXPECT_TRUE(Storage_Xml::F_loadValidatedXmlDocument(path, c_schemaPath, parseError));
        EXPECT_EQ(parseError, nullptr);

        _S_read read;
        P_read(read, path);
        ASSERT_NE(read.m_parameters, nullptr);
        EXPECT_EQ(read.F_line("ins.equipment"), std::to_string(type));
        // "mil-air-shock" is the thirteenth saturation keyword counted from 0, hence 12.
        EXPECT_EQ(read.F_line("filter.saturation"), "12");
        // Reached only when the assertion above holds; a failed one leaves the whole test, so the
        // counter cannot fall out of step with the keywords.
        ++type;
    }
}

} // namespace

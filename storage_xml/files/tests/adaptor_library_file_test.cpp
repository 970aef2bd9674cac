// The adaptor library file: read and written, kept per user, and a failed save reported.

#include "platform/tests/support/temporary_folder.h"
#include "storage_xml/files/adaptor_library_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

namespace fs = std::filesystem;
using Business_Project::CAdaptorLibrary;

// Googletest builds a new fixture for each test, so each one gets its own CTemporaryFolder object,
// and SetUp copies its path before the body runs.
struct AdaptorLibraryFile : testing::Test
{
    void SetUp() override { m_folder = m_temporary.F_folder(); }

    // The file name is fixed, so a second call replaces the first text. The unnamed stream is
    // destroyed at the end of its statement, which closes the file before the caller loads it.
    std::string P_write(const std::string& text)
    {
        const fs::path path = m_folder / "adaptorLibrary.xml";
        std::ofstream(path) << text;
        return path.string();
    }

    Test_Support::CTemporaryFolder m_temporary{"adaptor_library_file"};
    fs::path m_folder;
};

// Changes settings of several kinds, saves, loads into a second library and compares the two. A
// setting added to the file format belongs here too, with a value that differs from the default,
// or its loss would go unnoticed.
TEST_F(AdaptorLibraryFile, SavedLibraryReadsBackWithItsUnitsFormatsAndSeparator)
{
    CAdaptorLibrary library;
    library.P_setDecimalSeparator(",");
    auto* distance = library.F_getAdaptor(CAdaptorLibrary::E_distance);
    // Asserted rather than expected, since selecting the unit and the checks after loading depend
    // on it.
    ASSERT_TRUE(distance->F_addUnit("fathom", 1.8288, 1, 0, "fathom"));
    ASSERT_TRUE(distance->F_selectUnit("fathom"));
    library.F_getProcessingTimeAdaptor().P_setMode(Business_Project::E_utc);
    library.F_getProcessingTimeAdaptor().F_getDateAdaptor().P_setDecimals(6);
    library.F_getProcessingTimeAdaptor().F_getSpanAdaptor().F_getSecondsAdaptor().F_addUnit("d", 86400, 1, 0,
                                                                                            "day");
    // Only the latitude adaptor is changed, while the checks after loading look at the longitude
    // adaptor. The notation 3 and the 7 decimals must therefore hold for both axes of the loaded
    // position.
    library.F_getGeographicPositionAdaptor().F_getLatitudeAdaptor().P_setNotation(3);
    library.F_getGeographicPositionAdaptor().F_getLatitudeAdaptor().P_setDecimals(7);

    // Into a folder that does not exist yet, as the user's configuration folder may not.
    const std::string path = (m_folder / "config" / "CormalIns" / "adaptorLibrary.xml").string();
    std::unique_ptr<Storage_Xml::CStorageXmlException> error;
    // The streamed message is evaluated only when the assertion fails, so a null error after a
    // successful save is not dereferenced.
    ASSERT_TRUE(Storage_Xml::F_saveAdaptorLibrary(library, path, error)) << error->F_getMessage();
    const auto loaded = Storage_Xml::F_loadAdaptorLibrary(path, error);
    ASSERT_NE(loaded, nullptr) << error->F_getMessage();
    EXPECT_EQ(loaded->F_getDecimalSeparator(), ",");
    EXPECT_EQ(loaded->F_getAdaptor(CAdaptorLibrary::E_distance)->F_getCurrentUnit().m_symbol, "fathom");
    // Compared with a tolerance of a few units in the last place, not bit for bit.
    EXPECT_DOUBLE_EQ(loaded->F_getAdaptor(CAdaptorLibrary::E_distance)->F_getCurrentUnit().m_multiplier,
                     1.8288);
    EXPECT_EQ(loaded->F_getProcessingTimeAdaptor().F_getMode(), Business_Project::E_utc);
    EXPECT_EQ(loaded->F_getProcessingTimeAdaptor().F_getDateAdaptor().F_getDecimals(), 6);
    EXPECT_EQ(
        loaded->F_getProcessingTimeAdaptor().F_getSpanAdaptor().F_getSecondsAdaptor().F_getUnits().count("d"),
        1u);
    EXPECT_EQ(loaded->F_getGeographicPositionAdaptor().F_getLongitudeAdaptor().F_getNotation(), 3);
    EXPECT_EQ(loaded->F_getGeographicPositionAdaptor().F_getLongitudeAdaptor().F_getDecimals(), 7);
    // Covers the kinds up to and including E_lastKind and skips those without an adaptor. Equal
    // unit counts show that units were neither lost nor doubled on the way, even for adaptors the
    // test did not touch.
    for (int32_t kind = CAdaptorLibrary::E_duration; kind <= CAdaptorLibrary::E_lastKind; ++kind)
    {
        if (const auto* adaptor = library.F_getAdaptor(kind))
        {
            EXPECT_EQ(loaded->F_getAdaptor(kind)->F_getUnits().size(), adaptor->F_getUnits().size())
                << CAdaptorLibrary::F_getKindName(kind);
        }
    }
    EXPECT_FALSE(loaded->F_hasNewUnits(library));
}

TEST_F(AdaptorLibraryFile, RefusedFilesSayWhy)
{
    // Each pair is a document and a piece its message must contain: no separator, a separator of
    // two characters, a zero divisor, and an active unit "ft" where only "m" is described. The
    // last document is cut off; its empty piece is found in any message, so only the presence of
    // an error is checked and the parser's wording stays open.
    const std::pair<const char*, const char*> cases[] = {
        {"<adaptorLibrary/>", "'decimalSeparator' on element 'adaptorLibrary'"},
        {"<adaptorLibrary decimalSeparator=\"..\"/>", "('decimalSeparator'=\"..\")"},
        {"<adaptorLibrary decimalSeparator=\".\"><adaptor data=\"distance\" active=\"m\">"
         "<unit symbol=\"m\" divisor=\"0\"/></adaptor></adaptorLibrary>",
         "bad unit description in the adaptor library"},
        {"<adaptorLibrary decimalSeparator=\".\"><adaptor data=\"distance\" active=\"ft\">"
         "<unit symbol=\"m\"/></adaptor></adaptorLibrary>",
         "('active'=\"ft\")"},
        {"<adaptorLibrary", ""},
    };
    for (const auto& [text, expected] : cases)
    {
        std::unique_ptr<Storage_Xml::CStorageXmlException> error;
        EXPECT_EQ(Storage_Xml::F_loadAdaptorLibrary(P_write(text), error), nullptr) << text;
        // Must stop the test, because the next line dereferences the error.
        ASSERT_NE(error, nullptr) << text;
        EXPECT_NE(error->F_getMessage().find(expected), std::string::npos) << error->F_getMessage();
    }
    // A fresh pointer, so that its staying null shows that another root is refused without a
    // reason.
    std::unique_ptr<Storage_Xml::CStorageXmlException> error;
    EXPECT_EQ(Storage_Xml::F_loadAdaptorLibrary(P_write("<other decimalSeparator=\".\"/>"), error), nullptr);
    EXPECT_EQ(error, nullptr);
    // The separator alone is enough for a valid library. No adaptor is described, yet distance has
    // "m" as its current unit, so what the file leaves out comes from the defaults.
    const auto only =
        Storage_Xml::F_loadAdaptorLibrary(P_write("<adaptorLibrary decimalSeparator=\",\"/>"), error);
    ASSERT_NE(only, nullptr);
    EXPECT_EQ(only->F_getAdaptor(CAdaptorLibrary::E_distance)->F_getCurrentUnit().m_symbol, "m");
}

TEST_F(AdaptorLibraryFile, FailedSaveIsReportedAndLeavesWhatWasThere)
{
    // A folder in the way: no file can take its place, whoever runs the test.
    const fs::path path = m_folder / "adaptorLibrary.xml";
    // The subfolder keeps the obstacle from being empty, so it can be neither replaced by a rename
    // nor deleted by a plain remove.
    fs::create_directories(path / "kept");
    std::unique_ptr<Storage_Xml::CStorageXmlException> error;
    EXPECT_FALSE(Storage_Xml::F_saveAdaptorLibrary(CAdaptorLibrary(), path.string(), error));
    ASSERT_NE(error, nullptr);
    EXPECT_NE(error->F_getMessage().find(path.string()), std::string::npos);
    EXPECT_TRUE(fs::is_directory(path / "kept"));
    // Nothing is left beside it either.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()), 1);
}

TEST(AdaptorLibraryPath, IsThePerUserConfigurationFolder)
{
    // The values are copied at once because setenv and unsetenv may invalidate what getenv
    // returned. Later the pointers are only compared with null, which tells a variable that was
    // unset from one that was empty.
    const char* formerConfig = std::getenv("XDG_CONFIG_HOME");
    const char* formerHome = std::getenv("HOME");
    const std::string keptConfig = formerConfig != nullptr ? formerConfig : "";
    const std::string keptHome = formerHome != nullptr ? formerHome : "";
    ::setenv("XDG_CONFIG_HOME", "/somewhere/config", 1);
    // An absolute XDG_CONFIG_HOME is used directly, whatever HOME holds.
    EXPECT_EQ(Storage_Xml::F_getUserAdaptorLibraryPath(), "/somewhere/config/CormalIns/adaptorLibrary.xml");
    ::setenv("XDG_CONFIG_HOME", "relative", 1);
    ::setenv("HOME", "/home/someone", 1);
    // A relative XDG_CONFIG_HOME is passed over in favour of ".config" under HOME.
    EXPECT_EQ(Storage_Xml::F_getUserAdaptorLibraryPath(),
              "/home/someone/.config/CormalIns/adaptorLibrary.xml");
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("HOME");
    // With neither variable there is no per-user place, and the path is empty.
    EXPECT_EQ(Storage_Xml::F_getUserAdaptorLibraryPath(), "");
    // The environment belongs to the whole process, so it is put back for the tests that follow.
    // The checks above are EXPECT, not ASSERT, so that a failing one still reaches these lines.
    formerConfig != nullptr ? ::setenv("XDG_CONFIG_HOME", keptConfig.c_str(), 1)
                            : ::unsetenv("XDG_CONFIG_HOME");
    formerHome != nullptr ? ::setenv("HOME", keptHome.c_str(), 1) : ::unsetenv("HOME");
}

} // namespace

/*
 * Exercises the XML settings classes with small settings trees made for the tests. The sections
 * register their items in their constructors and keep the returned references, so a test reaches a
 * value as file.m_general.m_count, before and after a load. A value reads its default when its
 * text is missing or does not convert. The fixture supplies a temporary folder, where tests write
 * input and save results, while prepared input comes from the test data folder. Results are
 * checked through typed reads, through the XML document or on the raw bytes.
 */
#include "foundation/xml_config_collection.h"
#include "foundation/xml_config_file.h"
#include "foundation/xml_config_section.h"
#include "foundation/xml_config_value.h"
#include "platform/tests/support/temporary_folder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

using namespace Application;

namespace
{

// The settings of a small GUI-like program: a section with one value of each kind, a subsection,
// and a history section holding a collection.
class CTestCnfGeneral : public CXmlConfigSection
{
  public:
    // Members are initialised in the order of their declarations below, whatever the order of this
    // list. That order decides how the items register and so the order of the elements in a
    // completed file, which RootOnlyFileIsCompletedWithDefaultsOnSave compares byte for byte. The
    // extra true makes mode an attribute of the general element instead of a child element.
    explicit CTestCnfGeneral(CXmlConfigFile& file)
        : CXmlConfigSection(file, nullptr, "general"),
          m_name(P_addItem<CXmlConfigValue>(*this, "name", "default name")),
          m_enabled(P_addItem<CXmlConfigValue>(*this, "enabled", "yes")),
          m_visible(P_addItem<CXmlConfigValue>(*this, "visible", "faux")),
          m_count(P_addItem<CXmlConfigValue>(*this, "count", "12")),
          m_offset(P_addItem<CXmlConfigValue>(*this, "offset", "-5")),
          m_port(P_addItem<CXmlConfigValue>(*this, "port", "8080")),
          m_size(P_addItem<CXmlConfigValue>(*this, "size", "18446744073709551615")),
          m_scale(P_addItem<CXmlConfigValue>(*this, "scale", "1.5")),
          m_ratio(P_addItem<CXmlConfigValue>(*this, "ratio", "0.25")),
          m_color(P_addItem<CXmlConfigValue>(*this, "color", "ff0000ff")),
          m_mode(P_addItem<CXmlConfigValue>(*this, "mode", "fast", true)),
          m_window(P_addItem<CTestCnfWindow>(file, this))
    {
    }

    // The constructor above may use this class before its declaration, because an initialiser list
    // sees the complete enclosing class. The member m_window may not, so the class has to stand
    // before it.
    class CTestCnfWindow : public CXmlConfigSection
    {
      public:
        CTestCnfWindow(CXmlConfigFile& file, CXmlConfigItem* parent)
            : CXmlConfigSection(file, parent, "window"),
              m_width(P_addItem<CXmlConfigValue>(*this, "width", "800"))
        {
        }
        CXmlConfigValue& m_width;
    };

    CXmlConfigValue& m_name;
    CXmlConfigValue& m_enabled;
    CXmlConfigValue& m_visible;
    CXmlConfigValue& m_count;
    CXmlConfigValue& m_offset;
    CXmlConfigValue& m_port;
    // The default is 2^64 - 1, the largest uint64_t, so a read that went through a signed or
    // narrower type would not give it back.
    CXmlConfigValue& m_size;
    CXmlConfigValue& m_scale;
    CXmlConfigValue& m_ratio;
    CXmlConfigValue& m_color;
    CXmlConfigValue& m_mode;
    CTestCnfWindow& m_window;
};

class CTestCnfRecentFile : public CXmlConfigSection
{
  public:
    // The element is passed in because the items of a collection share one name, so the name alone
    // could not tell which of them this section belongs to.
    CTestCnfRecentFile(CXmlConfigFile& file, CXmlConfigItem* parent, const std::string& name,
                       Platform::CXmlElement element)
        : CXmlConfigSection(file, parent, name, element),
          m_path(P_addItem<CXmlConfigValue>(*this, "path", "")),
          m_pinned(P_addItem<CXmlConfigValue>(*this, "pinned", "no"))
    {
    }
    CXmlConfigValue& m_path;
    CXmlConfigValue& m_pinned;
};

class CTestCnfHistory : public CXmlConfigSection
{
  public:
    // The section passes itself as the parent while it is still being built. Its CXmlConfigSection
    // base is already complete then, because bases are constructed before members.
    explicit CTestCnfHistory(CXmlConfigFile& file)
        : CXmlConfigSection(file, nullptr, "history"),
          m_files(P_addItem<CXmlConfigCollection<CTestCnfRecentFile>>(file, this, "file"))
    {
    }
    CXmlConfigCollection<CTestCnfRecentFile>& m_files;
};

class CTestCnfFile : public CXmlConfigFile
{
  public:
    // The sections register in the order of the member declarations, so a completed file holds
    // general before history.
    CTestCnfFile()
        : m_general(P_addSection<CTestCnfGeneral>(*this)), m_history(P_addSection<CTestCnfHistory>(*this))
    {
    }
    CTestCnfGeneral& m_general;
    CTestCnfHistory& m_history;
};

// A second file class that keeps its section in the same document (the GUI's two applications).
class CTestCnfProcessing : public CXmlConfigSection
{
  public:
    explicit CTestCnfProcessing(CXmlConfigFile& file)
        : CXmlConfigSection(file, nullptr, "processing"),
          m_engine(P_addItem<CXmlConfigValue>(*this, "engine", "PelkorIns"))
    {
    }
    CXmlConfigValue& m_engine;
};

class CTestProcessingFile : public CXmlConfigFile
{
  public:
    CTestProcessingFile() : m_processing(P_addSection<CTestCnfProcessing>(*this)) {}
    CTestCnfProcessing& m_processing;
};

// A console program's settings: readers only.
class CTestEngineCnfGeneral : public CXmlConfigSection
{
  public:
    // Reads the same "general" section as CTestCnfGeneral but gives count the default 1 instead of
    // 12, so a test can tell which default was read.
    explicit CTestEngineCnfGeneral(CXmlConfigFile& file)
        : CXmlConfigSection(file, nullptr, "general"),
          m_count(P_addItem<CXmlConfigReadOnlyValue>(*this, "count", "1")),
          m_schema(P_addItem<CXmlConfigReadOnlyValue>(*this, "schemaLocation", "schema.xsd"))
    {
    }
    const CXmlConfigReadOnlyValue& m_count;
    const CXmlConfigReadOnlyValue& m_schema;
};

class CTestEngineFile : public CXmlConfigFile
{
  public:
    CTestEngineFile() : m_general(P_addSection<CTestEngineCnfGeneral>(*this)) {}
    CTestEngineCnfGeneral& m_general;
};

// Satisfied when F_setText can be called on a non-const T with a string. The assertions below
// therefore check at compile time that the read-only value has no such writer, which no run-time
// test could show.
template <class T>
concept C_hasWriters = requires(T& value)
{
    value.F_setText(std::string());
};
static_assert(C_hasWriters<CXmlConfigValue>);
static_assert(!C_hasWriters<CXmlConfigReadOnlyValue>);

// TEST_DATA_DIR has to be defined by the build. Tests read from this folder and save to the
// temporary one, so the prepared files stay unchanged.
std::string F_data(const std::string& name)
{
    return std::string(TEST_DATA_DIR) + "/" + name;
}

// Binary mode keeps line ends and ISO-8859-1 bytes as they are on disk. A file that cannot be
// opened gives an empty string, which then fails the comparison in the test.
std::string F_readBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

class XmlConfigFileTest : public testing::Test
{
  protected:
    void SetUp() override { m_folder = m_temporary.F_folder(); }

    std::string F_path(const std::string& name) const { return (m_folder / name).string(); }

    void P_write(const std::string& name, const std::string& bytes) const
    {
        // The stream is a temporary, so the file is closed at the end of this statement and
        // complete before a test loads it.
        std::ofstream(F_path(name), std::ios::binary) << bytes;
    }

    // Stores the text in general/<name> of a fresh file on disk and answers the loaded file.
    std::unique_ptr<CTestCnfFile> F_loadWith(const std::string& name, const std::string& text) const
    {
        // The text goes in unescaped, so it must be valid XML content. Each call overwrites the
        // same file, so a caller should look at the returned settings and not at the disk.
        P_write("one.conf.xml", "<configuration><general><" + name + ">" + text + "</" + name +
                                    "></general></configuration>");
        auto file = std::make_unique<CTestCnfFile>();
        // ASSERT_TRUE cannot be used here: it returns without a value, and this method returns the
        // file.
        EXPECT_TRUE(file->F_load(F_path("one.conf.xml")));
        return file;
    }

    Test_Support::CTemporaryFolder m_temporary{"xml_config_test"};
    std::filesystem::path m_folder;
};

} // namespace

TEST_F(XmlConfigFileTest, NewFileHoldsEveryDefault)
{
    // Nothing is loaded: a file object can be read as soon as it is constructed.
    CTestCnfFile file;
    const CTestCnfGeneral& general = file.m_general;
    EXPECT_EQ(general.m_name.F_getText(), "default name");
    EXPECT_TRUE(general.m_enabled.F_getBool());
    EXPECT_FALSE(general.m_visible.F_getBool());
    EXPECT_EQ(general.m_count.F_getUInt(), 12u);
    EXPECT_EQ(general.m_offset.F_getInt(), -5);
    EXPECT_EQ(general.m_port.F_getUnsignedShort(), 8080);
    EXPECT_EQ(general.m_size.F_getUInt64(), std::numeric_limits<uint64_t>::max());
    // 1.5 and 0.25 have exact binary forms, so plain equality is enough for both.
    EXPECT_EQ(general.m_scale.F_getDouble(), 1.5);
    EXPECT_EQ(general.m_ratio.F_getFloat(), 0.25f);
    EXPECT_EQ(general.m_color.F_getColor(), 0xFF0000FFu);
    EXPECT_EQ(general.m_mode.F_getText(), "fast");
    EXPECT_EQ(general.m_window.m_width.F_getInt(), 800);
    EXPECT_EQ(file.m_history.m_files.F_getCount(), 0u);
}

TEST_F(XmlConfigFileTest, RootOnlyFileIsCompletedWithDefaultsOnSave)
{
    CTestCnfFile file;
    ASSERT_TRUE(file.F_load(F_data("settings_root_only.conf.xml")));
    std::string error;
    ASSERT_TRUE(file.F_save(F_path("saved.conf.xml"), error)) << error;

    // The bytes are compared in full, so a change in order, indentation or encoding shows here.
    // The attribute mode stands in the general tag, and history is an empty element because an
    // empty collection adds nothing to it.
    EXPECT_EQ(F_readBytes(F_path("saved.conf.xml")), "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n"
                                                     "<configuration>\n"
                                                     "  <general mode=\"fast\">\n"
                                                     "    <name>default name</name>\n"
                                                     "    <enabled>yes</enabled>\n"
                                                     "    <visible>faux</visible>\n"
                                                     "    <count>12</count>\n"
                                                     "    <offset>-5</offset>\n"
                                                     "    <port>8080</port>\n"
                                                     "    <size>18446744073709551615</size>\n"
                                                     "    <scale>1.5</scale>\n"
                                                     "    <ratio>0.25</ratio>\n"
                                                     "    <color>ff0000ff</color>\n"
                                                     "    <window>\n"
                                                     "      <width>800</width>\n"
                                                     "    </window>\n"
                                                     "  </general>\n"
                                                     "  <history/>\n"
                                                     "</configuration>\n");
}

TEST_F(XmlConfigFileTest, UnknownElementsAndOrderSurviveSave)
{
    CTestCnfFile file;
    ASSERT_TRUE(file.F_load(F_data("settings_full.conf.xml")));
    EXPECT_EQ(file.m_general.m_count.F_getUInt(), 42u);
    EXPECT_EQ(file.m_general.m_mode.F_getText(), "slow");
    EXPECT_FALSE(file.m_general.m_enabled.F_getBool());
    // A single value is changed, to show that the save updates its text in place and leaves its
    // neighbours alone.
    file.m_general.m_count.F_setUInt(43);
    ASSERT_TRUE(file.F_save(F_path("saved.conf.xml")));

    // The result is read as a plain document, because the settings classes give no values for
    // elements that are not registered with them.
    Platform::CXmlDocument saved;
    std::string error;
    ASSERT_TRUE(saved.F_loadFile(F_path("saved.conf.xml"), error)) << error;
    const Platform::CXmlElement root = saved.F_getRoot();
    const Platform::CXmlElement plugins = root.F_getFirstChild("plugins");
    std::string version;
    EXPECT_TRUE(plugins.F_getAttribute("version", version));
    EXPECT_EQ(version, "2");
    EXPECT_EQ(plugins.F_getFirstChild("plugin").F_getText(), "alpha");
    const Platform::CXmlElement general = root.F_getFirstChild("general");
    EXPECT_EQ(general.F_getFirstChild("legacy").F_getText(), "kept");
    EXPECT_EQ(general.F_getFirstChild("count").F_getText(), "43");
    EXPECT_EQ(root.F_getFirstChild("history").F_getFirstChild("note").F_getText(), "between");
    // The XML comment is looked for in the raw bytes of the saved file.
    EXPECT_NE(F_readBytes(F_path("saved.conf.xml")).find("<!-- Written by hand"), std::string::npos);
    // Existing elements keep their place; the missing values are appended after them.
    const std::vector<Platform::CXmlElement> children = general.F_getChildren();
    // Stops the test before the indexing below would run past the end of the vector.
    ASSERT_GE(children.size(), 4u);
    EXPECT_EQ(children[0].F_getName(), "count");
    EXPECT_EQ(children[1].F_getName(), "legacy");
    // enabled was already in the file, since it read false above against a default of "yes". name
    // was missing, and as the first registered item it leads the appended ones.
    EXPECT_EQ(children[2].F_getName(), "enabled");
    EXPECT_EQ(children[3].F_getName(), "name");
}

TEST_F(XmlConfigFileTest, CollectionsFollowDocumentOrder)
{
    CTestCnfFile file;
    ASSERT_TRUE(file.F_load(F_data("settings_full.conf.xml")));
    const CXmlConfigCollection<CTestCnfRecentFile>& files = file.m_history.m_files;
    // Has to stop the test on a wrong count, because the items are fetched by index next.
    ASSERT_EQ(files.F_getCount(), 2u);
    EXPECT_EQ(files.F_getItem(0).m_path.F_getText(), "/data/first.qdf");
    EXPECT_FALSE(files.F_getItem(0).m_pinned.F_getBool());
    EXPECT_EQ(files.F_getItem(1).m_path.F_getText(), "/data/second.qdf");
    EXPECT_TRUE(files.F_getItem(1).m_pinned.F_getBool());
    // The parent of an item is the collection, not the history section that holds the collection.
    EXPECT_EQ(files.F_getItem(1).F_getParent(), &files);

    // A file without them leaves the collection empty.
    ASSERT_TRUE(file.F_load(F_data("settings_root_only.conf.xml")));
    // This is the same collection object that held two items before, so a load replaces the items
    // instead of adding to them.
    EXPECT_EQ(file.m_history.m_files.F_getCount(), 0u);
}

TEST_F(XmlConfigFileTest, BooleansReadTheEightWordsInAnyCase)
{
    const struct
    {
        const char* text;
        bool expected;
    } cases[] = {
        {"true", true},   {"YES", true}, {"Vrai", true},  {"oUi", true},
        {"FALSE", false}, {"no", false}, {"Faux", false}, {"NON", false},
    };
    for (const auto& c : cases)
    {
        // Each word is read through two values with opposite defaults. An unrecognised word would
        // read true from enabled and false from visible, so one of the two checks would fail.
        const auto file = F_loadWith("visible", c.text);
        EXPECT_EQ(file->m_general.m_visible.F_getBool(), c.expected) << c.text;
        const auto other = F_loadWith("enabled", c.text);
        EXPECT_EQ(other->m_general.m_enabled.F_getBool(), c.expected) << c.text;
    }
    // Any other text reads the default: "yes" for enabled, "faux" for visible.
    for (const char* text : {"1", "0", "on", "", " yes"})
    {
        // Blanks are not skipped for booleans, so " yes" is no match and visible stays false,
        // whereas a number may have blanks around it.
        EXPECT_TRUE(F_loadWith("enabled", text)->m_general.m_enabled.F_getBool()) << text;
        EXPECT_FALSE(F_loadWith("visible", text)->m_general.m_visible.F_getBool()) << text;
    }
    CTestCnfFile file;
    // The writer stores "true" or "false" whichever word the default uses, and returns the value
    // so that calls can be chained.
    EXPECT_EQ(file.m_general.m_visible.F_setBool(true).F_getText(), "true");
    EXPECT_EQ(file.m_general.m_visible.F_setBool(false).F_getText(), "false");
}

TEST_F(XmlConfigFileTest, UnconvertibleNumbersReadTheDefaultAndStayStored)
{
    // 70000 is above 65535, the largest unsigned short, so that reader falls back to 8080. The
    // conversion happens on reading and leaves the text alone, so the wider reader still gets
    // 70000.
    const auto file = F_loadWith("port", "70000");
    EXPECT_EQ(file->m_general.m_port.F_getUnsignedShort(), 8080);
    EXPECT_EQ(file->m_general.m_port.F_getText(), "70000");
    EXPECT_EQ(file->m_general.m_port.F_getUInt(), 70000u);

    // A minus sign is refused for an unsigned read. It does not wrap to 4294967295.
    EXPECT_EQ(F_loadWith("count", "-1")->m_general.m_count.F_getUInt(), 12u);
    EXPECT_EQ(F_loadWith("count", " 7\t")->m_general.m_count.F_getUInt(), 7u);
    // Text after the digits spoils the whole number: the result is the default -5 and not the
    // leading 12.
    EXPECT_EQ(F_loadWith("offset", "12abc")->m_general.m_offset.F_getInt(), -5);
    EXPECT_EQ(F_loadWith("scale", "1,5")->m_general.m_scale.F_getDouble(), 1.5);
    EXPECT_EQ(F_loadWith("ratio", "x")->m_general.m_ratio.F_getFloat(), 0.25f);
    // An element that is present but empty also reads the default.
    EXPECT_EQ(F_loadWith("size", "")->m_general.m_size.F_getUInt64(), std::numeric_limits<uint64_t>::max());
}

TEST_F(XmlConfigFileTest, ColoursAreEightHexDigitsReadInEitherCase)
{
    CTestCnfFile file;
    // The writer uses lower-case digits, although the reader accepts both cases.
    EXPECT_EQ(file.m_general.m_color.F_setColor(0xFF00FF00u).F_getText(), "ff00ff00");
    EXPECT_EQ(file.m_general.m_color.F_getColor(), 0xFF00FF00u);
    // Small values are padded with zeros to eight digits, so 1 becomes "00000001".
    EXPECT_EQ(file.m_general.m_color.F_setColor(0x1u).F_getText(), "00000001");
    EXPECT_EQ(F_loadWith("color", "FF00FF00")->m_general.m_color.F_getColor(), 0xFF00FF00u);
    EXPECT_EQ(F_loadWith("color", "ff00ff00")->m_general.m_color.F_getColor(), 0xFF00FF00u);
    EXPECT_EQ(F_loadWith("color", "purple")->m_general.m_color.F_getColor(), 0xFF0000FFu);
}

TEST_F(XmlConfigFileTest, IntegerWritersUseDecimalText)
{
    CTestCnfFile file;
    // The magnitude 2147483648 is one more than the largest int32_t, so a reader that converted
    // the digits before applying the sign would fail on this value.
    EXPECT_EQ(file.m_general.m_offset.F_setInt(std::numeric_limits<int32_t>::min()).F_getText(),
              "-2147483648");
    EXPECT_EQ(file.m_general.m_offset.F_getInt(), std::numeric_limits<int32_t>::min());
    // 4294967295 is 2^32 - 1, the largest uint32_t. A signed 32-bit step on the way would turn it
    // into -1.
    EXPECT_EQ(file.m_general.m_count.F_setUInt(4294967295u).F_getText(), "4294967295");
    EXPECT_EQ(file.m_general.m_count.F_getULong(), 4294967295u);
}

TEST_F(XmlConfigFileTest, RealNumbersRoundTripThroughTheFile)
{
    // Written while the process locale is one with a decimal comma, when the system has one.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    for (const char* name : {"fr_FR.UTF-8", "de_DE.UTF-8", "de_DE.utf8", "fr_FR", "de_DE"})
    {
        // setlocale returns null and changes nothing when a locale is not installed. If none of
        // the names is known, the test runs on in the locale it started with.
        if (std::setlocale(LC_NUMERIC, name) != nullptr)
            break;
    }
    // 0.1 and 1.0 / 3.0 have no exact binary form, so they come back equal only if enough digits
    // are written. The very large and very small values test the exponent.
    const double doubles[] = {0.0000001, 0.1, 1.0 / 3.0, -2.5e-300, 1e300, 123456789.125, 0.0};
    const float floats[] = {0.1f, 1.0f / 3.0f, 3.4e38f, -1e-30f};
    for (const double value : doubles)
    {
        CTestCnfFile file;
        file.m_general.m_scale.F_setDouble(value);
        EXPECT_EQ(file.m_general.m_scale.F_getText().find(','), std::string::npos);
        ASSERT_TRUE(file.F_save(F_path("real.conf.xml")));
        CTestCnfFile loaded;
        ASSERT_TRUE(loaded.F_load(F_path("real.conf.xml")));
        // Compared for exact equality, not within a tolerance: the text in the file must lead back
        // to the same double.
        EXPECT_EQ(loaded.m_general.m_scale.F_getDouble(), value) << loaded.m_general.m_scale.F_getText();
    }
    for (const float value : floats)
    {
        CTestCnfFile file;
        file.m_general.m_ratio.F_setFloat(value);
        ASSERT_TRUE(file.F_save(F_path("real.conf.xml")));
        CTestCnfFile loaded;
        ASSERT_TRUE(loaded.F_load(F_path("real.conf.xml")));
        EXPECT_EQ(loaded.m_general.m_ratio.F_getFloat(), value) << loaded.m_general.m_ratio.F_getText();
    }
    CTestCnfFile file;
    // The writers choose a short text that still reads back to the same value. Widening 0.1f to
    // double before writing would give something like 0.10000000149011612 instead.
    EXPECT_EQ(file.m_general.m_scale.F_setDouble(0.1).F_getText(), "0.1");
    EXPECT_EQ(file.m_general.m_ratio.F_setFloat(0.1f).F_getText(), "0.1");
    // The locale belongs to the whole process, so without this the tests that follow would run
    // with a decimal comma.
    std::setlocale(LC_NUMERIC, previous.c_str());
}

TEST_F(XmlConfigFileTest, FailedLoadKeepsDocumentAndDefaults)
{
    // The closing configuration tag is missing, so the parser meets a valid count of 3 before it
    // reaches the error.
    P_write("broken.conf.xml", "<configuration><general><count>3</count></general>");
    CTestCnfFile file;
    // Changed in memory before the loads, so that a failed load which reset the document would
    // show.
    file.m_general.m_name.F_setText("changed");
    std::string error;
    EXPECT_FALSE(file.F_load(F_path("missing.conf.xml"), error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(file.F_load(F_path("broken.conf.xml")));
    EXPECT_EQ(file.m_general.m_name.F_getText(), "changed");
    // 12 and not 3: nothing is taken over from the part of the broken file that could be read.
    EXPECT_EQ(file.m_general.m_count.F_getUInt(), 12u);

    CTestEngineFile engine;
    EXPECT_FALSE(engine.F_load(F_path("broken.conf.xml")));
    // A file class with read-only values keeps its defaults after a failed load in the same way.
    EXPECT_EQ(engine.m_general.m_count.F_getInt(), 1);
    EXPECT_EQ(engine.m_general.m_schema.F_getText(), "schema.xsd");
}

TEST_F(XmlConfigFileTest, ReadOnlyBuildReadsTheSameFile)
{
    CTestEngineFile engine;
    ASSERT_TRUE(engine.F_load(F_data("settings_full.conf.xml")));
    // The default here is 1, so 42 can only come from the file.
    EXPECT_EQ(engine.m_general.m_count.F_getInt(), 42);
    EXPECT_EQ(engine.m_general.m_schema.F_getText(), "schema.xsd");
}

TEST_F(XmlConfigFileTest, SharedDocumentHoldsBothFilesSections)
{
    P_write("gui.conf.xml", "<configuration><general><count>5</count></general>"
                            "<processing><engine>custom</engine></processing></configuration>");
    CTestCnfFile gui;
    ASSERT_TRUE(gui.F_load(F_path("gui.conf.xml")));
    CTestProcessingFile processing;
    // This text is set in the processing file's own document. Sharing replaces that document, so
    // the value must be gone afterwards and "custom" must be read from the loaded one.
    processing.m_processing.m_engine.F_setText("lost");
    ASSERT_TRUE(gui.F_shareDocument(processing));
    // Both objects refer to one document, not to two equal copies.
    EXPECT_EQ(processing.F_getDocument(), gui.F_getDocument());
    EXPECT_EQ(processing.m_processing.m_engine.F_getText(), "custom");

    processing.m_processing.m_engine.F_setText("other");
    gui.m_general.m_count.F_setUInt(6);
    // One save through gui writes the changes made through both objects, because they went into
    // the same document.
    ASSERT_TRUE(gui.F_save(F_path("gui.conf.xml")));

    CTestCnfFile reloadedGui;
    CTestProcessingFile reloadedProcessing;
    ASSERT_TRUE(reloadedGui.F_load(F_path("gui.conf.xml")));
    // As above, the document is loaded through the GUI file first and shared after that, so the
    // second object finds its section already filled.
    ASSERT_TRUE(reloadedGui.F_shareDocument(reloadedProcessing));
    EXPECT_EQ(reloadedGui.m_general.m_count.F_getUInt(), 6u);
    EXPECT_EQ(reloadedProcessing.m_processing.m_engine.F_getText(), "other");

    // A fresh processing file shares a document that lacks its section: the section is added.
    CTestCnfFile fresh;
    CTestProcessingFile freshProcessing;
    ASSERT_TRUE(fresh.F_shareDocument(freshProcessing));
    EXPECT_EQ(freshProcessing.m_processing.m_engine.F_getText(), "PelkorIns");
    // The section is looked up from the GUI file's side, which shows that it was added to the
    // shared document itself.
    EXPECT_TRUE(fresh.F_getRootElement().F_getFirstChild("processing"));
}

TEST_F(XmlConfigFileTest, NonAsciiTextSurvivesIso88591)
{
    CTestCnfFile file;
    ASSERT_TRUE(file.F_load(F_data("settings_latin1.conf.xml")));
    // Text in memory is UTF-8 whatever the encoding of the file: the single byte E9 on disk
    // becomes C3 A9 here.
    EXPECT_EQ(file.m_general.m_name.F_getText(), "Caf\xC3\xA9 cr\xC3\xA8me");

    file.m_general.m_name.F_setText("\xC3\xA9t\xC3\xA9");
    ASSERT_TRUE(file.F_save(F_path("latin.conf.xml")));
    const std::string bytes = F_readBytes(F_path("latin.conf.xml"));
    EXPECT_NE(bytes.find("encoding=\"iso-8859-1\""), std::string::npos);
    // On saving, each C3 A9 pair turns back into the single byte E9, matching the encoding named
    // in the XML declaration.
    EXPECT_NE(bytes.find("<name>\xE9t\xE9</name>"), std::string::npos);

    CTestCnfFile loaded;
    ASSERT_TRUE(loaded.F_load(F_path("latin.conf.xml")));
    EXPECT_EQ(loaded.m_general.m_name.F_getText(), "\xC3\xA9t\xC3\xA9");

    // A text that is not UTF-8 is refused and the stored text is kept.
    loaded.m_general.m_name.F_setText("\xE9t\xE9");
    EXPECT_EQ(loaded.m_general.m_name.F_getText(), "\xC3\xA9t\xC3\xA9");
}

TEST_F(XmlConfigFileTest, EntityDeclarationsAreRefused)
{
    // Internal entities that reference each other: libxml2 lets one level through, deeper ones it
    // refuses itself; every value read expands them again.
    P_write("nested.conf.xml",
            "<?xml version=\"1.0\"?>\n<!DOCTYPE configuration [\n<!ENTITY e0 \"xxxxxxxx\">\n"
            "<!ENTITY e1 \"&e0;&e0;&e0;&e0;\">\n]>\n"
            "<configuration><general><name>&e1;</name><count>7</count></general></configuration>\n");
    // The parameter entity is declared but not used anywhere: the declaration alone is enough for
    // a refusal.
    P_write("parameter.conf.xml", "<!DOCTYPE configuration [<!ENTITY % p \"\">]>\n"
                                  "<configuration><general><count>7</count></general></configuration>\n");
    for (const std::string& path : {F_data("settings_external_entity.conf.xml"), F_path("nested.conf.xml"),
                                    F_path("parameter.conf.xml")})
    {
        CTestCnfFile file;
        std::string error;
        EXPECT_FALSE(file.F_load(path, error)) << path;
        // The message starts with the path, so a caller can show it without adding the file name.
        EXPECT_EQ(error, path + ": entity declarations are not accepted");
        // The settings keep their defaults.
        EXPECT_EQ(file.m_general.m_count.F_getUInt(), 12u) << path;
        EXPECT_EQ(file.m_general.m_name.F_getText(), "default name") << path;
    }

    // A document type without entities is read as before.
    P_write("doctype.conf.xml", "<!DOCTYPE configuration [<!ELEMENT configuration ANY>]>\n"
                                "<configuration><general><count>7</count></general></configuration>\n");
    CTestCnfFile file;
    ASSERT_TRUE(file.F_load(F_path("doctype.conf.xml")));
    EXPECT_EQ(file.m_general.m_count.F_getUInt(), 7u);
}

TEST_F(XmlConfigFileTest, AttributeValueIsAddedWhenMissingAndWritten)
{
    // The written file has no mode attribute, so the next check reads the default from a loaded
    // document.
    const auto file = F_loadWith("count", "1");
    EXPECT_EQ(file->m_general.m_mode.F_getText(), "fast");
    file->m_general.m_mode.F_setText("a&b");
    std::string mode;
    EXPECT_TRUE(file->m_general.F_getElement().F_getAttribute("mode", mode));
    // The ampersand needs escaping in XML text, but the attribute is handed back as it was set and
    // not as an entity reference.
    EXPECT_EQ(mode, "a&b");
    // A value kept as an attribute has no element of its own, so the element it returns tests as
    // false.
    EXPECT_FALSE(file->m_general.m_mode.F_getElement());
}

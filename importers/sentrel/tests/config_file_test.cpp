/*
 * Checks where the settings get their values: the defaults when no file can be loaded, the XML
 * elements when one can, and how the path of the file follows from the path of the program.
 */
#include "importers/sentrel/sentrel_config_file.h"
#include "importers/sentrel/tests/sentrel_test_support.h"

#include <gtest/gtest.h>

using Application_Sentrel_Configuration::CSentrelConfigFile;

TEST(SentrelConfigFile, DefaultsAndValuesOfAFile)
{
    CSentrelConfigFile defaults;
    // A failed load is answered with false and leaves the object usable with its defaults.
    EXPECT_FALSE(defaults.F_load("/nonexistent/Sentrel.conf.xml"));
    EXPECT_EQ(defaults.m_general.m_framesToDetectVersion.F_getInt(), 1000);
    EXPECT_FLOAT_EQ(defaults.m_general.m_northingSd.F_getFloat(), 10.0F);
    EXPECT_FLOAT_EQ(defaults.m_general.m_depthSd.F_getFloat(), 10.0F);

    Sentrel_Test::CScratch scratch;
    const std::string path = scratch.F_write(
        "Sentrel.conf.xml", "<?xml version='1.0' encoding='ISO-8859-1'?><configuration><general>"
                            "<framesToDetectVersion>20</framesToDetectVersion><northingSd>2.5</northingSd>"
                            "<eastingSd>many</eastingSd></general></configuration>");
    CSentrelConfigFile file;
    ASSERT_TRUE(file.F_load(path));
    EXPECT_EQ(file.m_general.m_framesToDetectVersion.F_getInt(), 20);
    EXPECT_FLOAT_EQ(file.m_general.m_northingSd.F_getFloat(), 2.5F);
    // "many" is not a number, so this setting keeps its default while the load as a whole still
    // succeeds. The depth below keeps its default because its element is absent.
    EXPECT_FLOAT_EQ(file.m_general.m_eastingSd.F_getFloat(), 10.0F);
    EXPECT_FLOAT_EQ(file.m_general.m_depthSd.F_getFloat(), 10.0F);
    EXPECT_EQ(CSentrelConfigFile::F_pathForProgram("/opt/bin/Sentrel"), "/opt/bin/Sentrel.conf.xml");
}

// Every item of the complete fixture removed in turn: a mandatory one refuses the file with one
// message naming it, an optional one leaves its default in the parameter set.
#include "storage_xml/job/tests/parameters_reader_support.h"

#include "platform/xml_document.h"

#include <libxml/tree.h>

#include <gtest/gtest.h>

namespace
{

using namespace ParametersReaderTest;

// "a/b#1/c": the first "a" child of the root, its second "b" child, its first "c" child.
Platform::CXmlElement F_find(const Platform::CXmlDocument& document, const std::string& path)
{
    // An empty path leaves the loop unentered and gives the root itself, which is how the
    // utcOrigin entry of c_optional reaches the root's attribute. A step that finds nothing makes
    // element null; the loop then ends and the caller gets the null element.
    Platform::CXmlElement element = document.F_getRoot();
    std::size_t start = 0;
    while (!element.F_isNull() && start < path.size())
    {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        std::string step = path.substr(start, end - start);
        std::size_t index = 0;
        if (const std::size_t hash = step.find('#'); hash != std::string::npos)
        {
            // The index counts from 0 among the children of the same name, not among all children:
            // zupt#1 is the second zupt.
            index = std::stoul(step.substr(hash + 1));
            step = step.substr(0, hash);
        }
        const std::vector<Platform::CXmlElement> children = element.F_getChildren(step);
        element = index < children.size() ? children[index] : Platform::CXmlElement();
        // After the last step end is the path's length, so start lies one beyond it and the loop
        // ends.
        start = end + 1;
    }
    return element;
}

// Unused fields are empty strings, not null: the code reads the first character of m_attribute to
// tell an attribute from an element. In c_mandatory the dump fields stay empty, since a refused
// file gives no parameters to dump.
struct _S_item
{
    const char* m_element;   // path from the root; empty for the root
    const char* m_attribute; // empty: the element itself is removed
    const char* m_dumpName;  // optional items: the dump line that shows the default
    const char* m_default;
};

// Names the item in a failure, as gps/leverArm@xv2, or @utcOrigin for an attribute of the root.
std::string F_describe(const _S_item& item)
{
    return std::string(item.m_element) + (*item.m_attribute != 0 ? std::string("@") + item.m_attribute : "");
}

// The fixture without the item, written into the folder.
std::string F_writeWithout(const CTemporaryFolder& folder, const _S_item& item)
{
    // The fixture is loaded anew for each item, so one item at a time is missing.
    Platform::CXmlDocument document;
    std::string error;
    EXPECT_TRUE(document.F_loadFile(c_fixturePath, error)) << error;
    const Platform::CXmlElement element = F_find(document, item.m_element);
    EXPECT_FALSE(element.F_isNull()) << F_describe(item);
    if (*item.m_attribute != 0)
    {
        // Unsetting an absent attribute changes nothing, so without this check an entry with a
        // wrong name would write the whole fixture and the cause of a later failure would be hard
        // to see.
        EXPECT_TRUE(element.F_hasAttribute(item.m_attribute)) << F_describe(item);
        xmlUnsetProp(element.F_native(), reinterpret_cast<const xmlChar*>(item.m_attribute));
    }
    else
    {
        // Unlinking must come before freeing: xmlFreeNode releases the node and its children but
        // does not take it out of the tree, so the tree would keep a pointer to freed memory and
        // saving would follow it. element must not be used after this.
        xmlUnlinkNode(element.F_native());
        xmlFreeNode(element.F_native());
    }
    const std::string path = (folder.F_folder() / "parameters.xml").string();
    EXPECT_TRUE(document.F_saveFile(path, error)) << error;
    return path;
}

// insProcessing/zupt#1 gives zupt. Without a slash the whole path is taken, and without a # find
// gives npos, with which substr keeps the rest of the name.
std::string F_lastName(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return name.substr(0, name.find('#'));
}

// Mandatory means within its parent. The path of ins/dataSource is listed here, yet the whole
// ins/dataSource element is in c_optional: it may be absent, but when present it needs its path.
// The same goes for xs1 of dvl/bias. A step without # means the first such element of the fixture.
const _S_item c_mandatory[] = {
    {"outputFile", "", "", ""},
    {"ins", "", "", ""},
    {"insProcessing", "", "", ""},
    {"inputFile", "id", "", ""},
    {"inputFile", "path", "", ""},
    {"inputFile/channelOffset", "name", "", ""},
    {"outputFile", "id", "", ""},
    {"outputFile", "path", "", ""},
    {"ins/roughMisalignment", "", "", ""},
    {"ins/fineMisalignment", "", "", ""},
    {"ins/fineMisalignment", "pitch", "", ""},
    {"ins/dataSource", "path", "", ""},
    {"gps/leverArm", "", "", ""},
    {"gps/leverArm", "xv2", "", ""},
    {"gps/dataSource", "path", "", ""},
    {"gps/operatingMode", "mode", "", ""},
    {"gps/userSd", "mode", "", ""},
    {"gps/userSd", "value", "", ""},
    {"gps/minimumSd", "value", "", ""},
    {"dvl/leverArm", "", "", ""},
    {"dvl/misalignment", "", "", ""},
    {"dvl/scaleFactor", "", "", ""},
    {"dvl/bias", "xs1", "", ""},
    {"dvl/waterTrack/dataSource", "path", "", ""},
    {"depthSensor/leverArm", "", "", ""},
    {"rangeMeter/leverArm", "", "", ""},
    {"usbl/leverArm", "", "", ""},
    {"emLog/misalignment", "", "", ""},
    {"emLog/scaleFactor", "", "", ""},
    {"dmi/scaleFactor", "", "", ""},
    {"genericSpeedSensor/misalignment", "", "", ""},
    {"gyroStabilizedMount/bodyLeverArm", "", "", ""},
    {"gyroStabilizedMount/vehicleLeverArm", "", "", ""},
    {"gyroStabilizedMount/bodyMisalignment", "roll", "", ""},
    {"insProcessing/initialConditions/position", "", "", ""},
    {"insProcessing/initialConditions/position/latitude", "", "", ""},
    {"insProcessing/initialConditions/attitude/roll", "", "", ""},
    {"insProcessing/initialConditions/speed/up", "", "", ""},
    {"insProcessing/initialConditions/speedSd/north", "", "", ""},
    {"insProcessing/heaveCalculation/cogLeverArm", "", "", ""},
    {"insProcessing/altitudeMode", "mode", "", ""},
    {"insProcessing/navigationMode", "mode", "", ""},
    {"gnssProcessing/rover", "", "", ""},
    {"gnssProcessing/rover", "path", "", ""},
    {"gnssProcessing/rover/antenna", "name", "", ""},
    {"gnssProcessing/baseStation", "id", "", ""},
    {"gnssProcessing/baseStation", "label", "", ""},
    {"gnssProcessing/baseStation", "path", "", ""},
    {"gnssProcessing/baseStation/position/altitude", "", "", ""},
    {"gnssProcessing/baseStation/antenna", "name", "", ""},
    {"gnssProcessing/clock", "path", "", ""},
    {"gnssProcessing/ephemeris", "path", "", ""},
    {"output", "label", "", ""},
    {"output/leverArm", "", "", ""},
    {"output/misalignment", "", "", ""},
    {"output/rate", "value", "", ""},
    {"output/synchronized", "path", "", ""},
};

// m_default is the whole value of the dump line, not just the removed part: without synchro the
// rate line still shows its period and value=10, now with synchro=1. The sensor numbers are
// positions in the set read from this fixture, where the one dvl element fills sensor[2] and
// sensor[3], so a sensor added before them shifts the numbers. Values left blank show as set=true
// with valid=false, unlike the none of a missing data source.
const _S_item c_optional[] = {
    {"", "utcOrigin", "utcOrigin", "invalid"},
    {"inputFile", "timeOffset", "inputFile[file01].timeOffset", "0 ticks"},
    {"inputFile", "utcOrigin", "inputFile[file01].utcOriginGiven", "false"},
    {"ins", "vehicleType", "ins.vehicleType", "0"},
    {"ins", "equipment", "ins.equipment", "0"},
    {"ins", "accelerometer", "ins.accelerometer", "0"},
    {"ins", "gyro", "ins.gyro", "0"},
    {"ins", "Mirtel2_5compat", "ins.compatibilitySwitch", "false"},
    {"ins/dataSource", "", "ins.dataSource", "none"},
    {"gps", "label", "sensor[0].label", ""},
    {"gps", "location", "sensor[0].location", "1"},
    {"gps/dataSource", "", "sensor[0].dataSource", "none"},
    {"dvl/waterTrack", "enabled", "sensor[3].enabled", "true"},
    {"dvl/bias", "", "sensor[2].speedBias", "0 0 0"},
    {"depthSensor", "source", "sensor[4].depthSource", "0"},
    {"depthSensor/offset", "", "sensor[4].depthOffset", "0"},
    {"usbl/transponderCode", "", "sensor[6].transponderCode", ""},
    {"emLog/bias", "", "sensor[7].bias", "0"},
    {"insProcessing/atmosphericPressure", "default", "sensor[10].defaultPressure", "0"},
    {"insProcessing/atmosphericPressure", "absolute", "sensor[10].absolute", "true"},
    {"gyroStabilizedMount/bodyMisalignment", "", "mount.bodyMisalignment", "0 0 0"},
    {"gyroStabilizedMount/dataSource", "", "mount.dataSource", "none"},
    {"insProcessing", "algorithm", "filter.algorithm", "1"},
    {"insProcessing", "startingMode", "filter.startingMode", "0"},
    {"insProcessing", "initialDirection", "filter.initialDirection", "0"},
    {"insProcessing", "system", "filter.system", "0"},
    {"insProcessing", "application", "filter.application", "-1"},
    {"insProcessing", "saturation", "filter.saturation", "-1"},
    {"insProcessing", "alignmentMode", "filter.alignmentMode", "0"},
    {"insProcessing", "from", "filter.processingPeriod", "open .. 36005000000 ticks"},
    {"insProcessing/initialConditions/position", "horizontalAccuracy", "initial.horizontalAccuracy",
     "[text=\"\" set=true value=0 valid=false]"},
    {"insProcessing/initialConditions/attitude", "headingAccuracyOnAzimut", "initial.headingAccuracyOnAzimut",
     "[text=\"\" set=true value=false valid=false]"},
    {"insProcessing/verticalDeflectionCompensation", "", "filter.verticalDeflectionCompensation", "true"},
    {"insProcessing/currentModeling/distance", "", "filter.current.distance",
     "[text=\"\" set=true value=0 valid=false]"},
    {"insProcessing/smoothingTime", "", "filter.smoothingTime", "[text=\"\" set=true value=0 valid=false]"},
    {"insProcessing/water", "", "filter.waterDensity", "999.972"},
    {"insProcessing/water", "density", "filter.waterDensity", "999.972"},
    {"insProcessing/zupt#1", "mode", "filter.zupt",
     "100000000 ticks .. 200000000 ticks mode=9 carModel=1 zuptAuto=0 modeForm=false"},
    {"insProcessing/calibDptSensor", "mode", "filter.calibrationMode",
     "500000000 ticks .. 600000000 ticks mode=0"},
    {"gnssProcessing", "outputGnssPvt", "gnss.outputGnssPvt", "false"},
    {"gnssProcessing/rover/antenna", "offsetE", "gnss.roverAntenna", "ROVER_ANT 0 0 -0.3"},
    {"gnssProcessing/elevationMask", "", "gnss.elevationMask", "180"},
    {"gnssProcessing/commands", "", "gnss.commands", "none"},
    {"output", "userSpeed", "output[NAV].userSpeed", "true"},
    {"output", "intermediateTrajectory", "output[NAV].intermediateTrajectory", "false"},
    {"output", "heave", "heaveRequested", "false"},
    {"output", "altitudeReference", "output[NAV].altitudeReference", "0"},
    {"output/rate", "synchro", "output[NAV].rate", "0 ticks .. 10000000000 ticks value=10 synchro=1"},
    {"output/synchronized", "userLabel", "output[NAV].synchronized",
     "50000000 ticks .. open source=file04.USBL userLabel="},
};

TEST(ParametersReaderItems, AMissingMandatoryItemRefusesTheFileWithOneMessageNamingIt)
{
    for (const _S_item& item : c_mandatory)
    {
        CTemporaryFolder folder;
        // A new notifier for each item: the messages of earlier items would otherwise add up and
        // break the count of one.
        _S_read read;
        P_read(read, F_writeWithout(folder, item));
        EXPECT_EQ(read.m_parameters, nullptr) << F_describe(item);
        // Besides checking the count, this guards the access to the first message below. It also
        // stops the test, so after a wrong count the later items are not tried.
        ASSERT_EQ(read.m_notifier.m_messages.size(), 1u) << F_describe(item);
        const auto& [level, text] = read.m_notifier.m_messages[0];
        EXPECT_EQ(level, 2);
        // For an attribute both names are looked for: pitch of ins/fineMisalignment needs 'pitch'
        // and 'fineMisalignment' in the text. For an element its own last name is enough. The
        // quotes keep a short name such as id from matching inside another word.
        const std::string named = *item.m_attribute != 0 ? item.m_attribute : F_lastName(item.m_element);
        EXPECT_NE(text.find("'" + named + "'"), std::string::npos) << F_describe(item) << ": " << text;
        if (*item.m_attribute != 0)
        {
            EXPECT_NE(text.find("'" + F_lastName(item.m_element) + "'"), std::string::npos) << text;
        }
    }
}

TEST(ParametersReaderItems, AMissingOptionalItemKeepsItsDefault)
{
    for (const _S_item& item : c_optional)
    {
        CTemporaryFolder folder;
        _S_read read;
        P_read(read, F_writeWithout(folder, item));
        // A refusal has to end the test here, since the dump line checked below comes from the
        // parameters.
        ASSERT_NE(read.m_parameters, nullptr)
            << F_describe(item) << ": "
            << (read.m_notifier.m_messages.empty() ? "" : read.m_notifier.m_messages[0].second);
        // A default is taken silently: the missing item must not give even a message.
        EXPECT_TRUE(read.m_notifier.m_messages.empty()) << F_describe(item);
        EXPECT_EQ(read.F_line(item.m_dumpName), item.m_default) << F_describe(item);
    }
}

} // namespace

// A GUI project file that lacks what a reader needs is refused with a message naming it, and no
// part of the project is kept.

#include "platform/xml_document.h"
#include "storage_xml/project/tests/project_storage_support.h"

#include <libxml/tree.h>

#include <fstream>
#include <sstream>
#include <vector>

namespace
{

using namespace ProjectStorageTest;

// A complete project file; each test below spoils a copy in its own folder and leaves this one
// untouched.
const fs::path s_golden = fs::path(TEST_DATA_DIR) / "project_full.tkprjx";

// "name" or "name[index]" steps from the root.
Platform::CXmlElement F_find(const Platform::CXmlDocument& document, const std::string& path)
{
    // Walks down one step at a time. For "dataFile[0]/channel[0]" it takes the first dataFile of
    // the root, then the first channel in it. The root itself is not named in the path.
    Platform::CXmlElement element = document.F_getRoot();
    std::stringstream steps(path);
    std::string step;
    // Stops early once a step finds nothing, so a wrong path gives an empty element and not an
    // element from higher up.
    while (element && std::getline(steps, step, '/'))
    {
        // A step without brackets means the first child of that name: "ins" equals "ins[0]".
        std::size_t index = 0;
        const std::size_t bracket = step.find('[');
        if (bracket != std::string::npos)
        {
            // The number is read before the brackets are cut off; stoul stops by itself at the
            // closing one.
            index = std::stoul(step.substr(bracket + 1));
            step.erase(bracket);
        }
        const std::vector<Platform::CXmlElement> children = element.F_getChildren(step);
        // An index past the end gives an empty element, which the caller tests for.
        element = index < children.size() ? children[index] : Platform::CXmlElement();
    }
    return element;
}

struct _S_removal
{
    const char* m_element;   // path of the element
    const char* m_attribute; // removed attribute; null: the element itself goes
    const char* m_message;   // part of the refusal's text
};

// Each row is one item the loader cannot do without. The message part names the element or
// attribute, and often the parent too, as 'leverArm' occurs under several. A missing attribute is
// not always named itself: without 'roll', the message is about the element 'fineMisalignment'.
const _S_removal s_removals[] = {
    {"dataFile[1]", "path", "'path' on element 'dataFile'"},
    {"dataFile[1]", "id", "'id' on element 'dataFile'"},
    {"dataFile[0]/channel[0]", "name", "'name' on element 'channel'"},
    {"dataFile[6]", "id", "'id' on element 'dataFile'"},
    {"adaptors", "decimalSeparator", "'decimalSeparator' on element 'adaptors'"},
    {"adaptors/adaptor[1]", "active", "'active' on element 'adaptor'"},
    {"ins", nullptr, "element 'ins' is missing"},
    {"ins/roughMisalignment", nullptr, "element 'roughMisalignment'"},
    {"ins/fineMisalignment", nullptr, "element 'fineMisalignment'"},
    {"ins/fineMisalignment", "roll", "element 'fineMisalignment'"},
    {"gps[0]/leverArm", nullptr, "element 'leverArm' is missing in element 'gps'"},
    {"gps[0]/leverArm", "xv2", "'xv2' on element 'leverArm'"},
    {"gps[0]/dataSource", "path", "'path' on element 'dataSource'"},
    {"gps[0]/operatingMode[0]", "mode", "'mode' on element 'operatingMode'"},
    {"gps[0]/userSd[0]", "mode", "'mode' on element 'userSd'"},
    {"gps[0]/minimumSd[0]", "value", "'value' on element 'minimumSd'"},
    {"dvl/leverArm", nullptr, "element 'leverArm' is missing in element 'dvl'"},
    {"dvl/misalignment", nullptr, "element 'misalignment' is missing in element 'dvl'"},
    {"dvl/scaleFactor", nullptr, "element 'scaleFactor' is missing in element 'dvl'"},
    {"dvl/bias", "xs3", "'xs3' on element 'bias'"},
    {"depthSensor/leverArm", nullptr, "element 'leverArm' is missing in element 'depthSensor'"},
    {"rangeMeter/leverArm", nullptr, "element 'leverArm' is missing in element 'rangeMeter'"},
    {"usbl/leverArm", nullptr, "element 'leverArm' is missing in element 'usbl'"},
    {"emLog/misalignment", nullptr, "element 'misalignment' is missing in element 'emLog'"},
    {"emLog/scaleFactor", nullptr, "element 'scaleFactor' is missing in element 'emLog'"},
    {"dmi/scaleFactor", nullptr, "element 'scaleFactor' is missing in element 'dmi'"},
    {"gyroStabilizedMount/bodyLeverArm", nullptr, "element 'bodyLeverArm' is missing"},
    {"gyroStabilizedMount/vehicleLeverArm", nullptr, "element 'vehicleLeverArm' is missing"},
    {"insProcessing", nullptr, "element 'insProcessing' is missing"},
    {"insProcessing/initialConditions/position/altitude", nullptr,
     "element 'altitude' is missing in element 'position'"},
    {"insProcessing/initialConditions/attitude/roll", nullptr,
     "element 'roll' is missing in element 'attitude'"},
    {"insProcessing/initialConditions/speed/up", nullptr, "element 'up' is missing in element 'speed'"},
    {"insProcessing/initialConditions/speedSd/east", nullptr,
     "element 'east' is missing in element 'speedSd'"},
    {"insProcessing/heaveCalculation/cogLeverArm", "xv1", "'xv1' on element 'cogLeverArm'"},
    {"insProcessing/atmosphericPressure/dataSource", "path", "'path' on element 'dataSource'"},
    {"insProcessing/water/profile[0]", "dateTime", "'dateTime' on element 'profile'"},
    {"insProcessing/water/profile[1]", "path", "'path' on element 'profile'"},
    {"insProcessing/altitudeMode", "mode", "'mode' on element 'altitudeMode'"},
    {"insProcessing/calibDptSensor", "mode", "'mode' on element 'calibDptSensor'"},
    {"gnssProcessing/rover", nullptr, "element 'rover' is missing in element 'gnssProcessing'"},
    {"gnssProcessing/elevationMask", nullptr,
     "element 'elevationMask' is missing in element 'gnssProcessing'"},
    {"gnssProcessing/commands", nullptr, "element 'commands' is missing in element 'gnssProcessing'"},
    {"gnssProcessing/baseStation[0]", "id", "'id' on element 'baseStation'"},
    {"gnssProcessing/baseStation[0]/position/longitude", nullptr,
     "element 'longitude' is missing in element 'position'"},
    {"output[0]", "label", "'label' on element 'output'"},
    {"output[0]/leverArm", nullptr, "element 'leverArm' is missing in element 'output'"},
    {"output[1]/misalignment", nullptr, "element 'misalignment' is missing in element 'output'"},
    {"output[0]/rate[0]", "value", "'value' on element 'rate'"},
};

// Each row loads the complete file afresh, removes one item, saves the result and expects P_load
// to return null with a message that names the item. As only one thing is missing each time, the
// refusal can be put down to it.
TEST_F(CFolderTest, EveryMandatoryItemLeftOutRefusesTheLoadNamingIt)
{
    for (const _S_removal& removal : s_removals)
    {
        // The null attribute is replaced by a word here, since a null pointer must not be added to
        // a string.
        SCOPED_TRACE(std::string(removal.m_element) + " " +
                     (removal.m_attribute ? removal.m_attribute : "(element)"));
        Platform::CXmlDocument document;
        std::string error;
        ASSERT_TRUE(document.F_loadFile(s_golden.string(), error)) << error;
        const Platform::CXmlElement element = F_find(document, removal.m_element);
        // Catches a row whose path no longer fits the golden file, before its native node is used.
        ASSERT_TRUE(element);
        if (removal.m_attribute != nullptr)
        {
            // xmlUnsetProp changes nothing when the attribute is absent, and the row would then
            // test an unchanged file.
            ASSERT_TRUE(element.F_hasAttribute(removal.m_attribute));
            xmlUnsetProp(element.F_native(), reinterpret_cast<const xmlChar*>(removal.m_attribute));
        }
        else
        {
            // xmlFreeNode does not detach the node from its parent, so it has to be unlinked
            // first; otherwise the tree would keep a pointer to freed memory and saving would
            // follow it. The element must not be used after this.
            xmlUnlinkNode(element.F_native());
            xmlFreeNode(element.F_native());
        }
        // The same name serves for every row, each save replacing the file of the row before.
        const std::string path = (m_folder / "refused.tkprjx").string();
        ASSERT_TRUE(document.F_saveFile(path, error)) << error;
        std::string message;
        EXPECT_EQ(P_load(path, &message), nullptr);
        // Only a part is looked for, so the rest of the wording may change freely.
        EXPECT_NE(message.find(removal.m_message), std::string::npos) << message;
    }
}

// Each row: a change of the golden text and a part of the refusal's text.
const std::pair<std::pair<const char*, const char*>, const char*> s_changes[] = {
    {{"id=\"file02\"", "id=\"internal\""}, "'internal' file identifier is reserved"},
    {{"id=\"output\"", "id=\"file07\""}, "missing output file"},
    {{"id=\"file03\"", "id=\"file02\""}, "dataFile"},
    {{"<roughMisalignment>back-top-left", "<roughMisalignment>24"},
     "bad value for element 'roughMisalignment'"},
    {{"equipment=\"ins-neris\"", "equipment=\"neris\""}, "('equipment') on element 'ins'"},
    {{"source=\"pressure\"", "source=\"3\""}, "('source') on element 'depthSensor'"},
    {{"altitudeReference=\"geoid\"", "altitudeReference=\"2\""},
     "bad value for element 'output' labelled 'NAV'"},
    {{"<dataSource path=\"file05.USBL\"/>", "<dataSource path=\"internal.gnssEngine\"/>"},
     "bad value for element 'usbl'"},
    {{"<gyroStabilizedMount>", "<gyroStabilizedMountX>"}, "('location') on element 'gps'"},
    {{"</cormalInsProject>", "<cormalInsProject>"}, ""},
};

// Works on the text of the golden file, one replacement per row, to try values and identifiers
// that are present but not acceptable. Giving file03 the id "file02", for example, makes two data
// files share one identifier. The last row turns the closing root tag into an opening one, so the
// text is no longer well-formed XML; its expected part is empty and matches any message, which
// leaves the null result as the real check.
TEST_F(CFolderTest, RefusedValuesAndIdentifiersAreNamed)
{
    // Read once and copied for each row, so changes do not add up.
    std::string golden;
    {
        std::ifstream file(s_golden, std::ios::binary);
        std::stringstream content;
        content << file.rdbuf();
        golden = content.str();
    }
    for (const auto& [change, expected] : s_changes)
    {
        SCOPED_TRACE(change.second);
        std::string text = golden;
        // Only the first occurrence is replaced, so a row's search text must first occur at the
        // place it is meant for.
        const std::size_t at = text.find(change.first);
        // A search text that has gone from the golden file fails here, not as a puzzling
        // successful load.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::string(change.first).size(), change.second);
        // This row renames an element, so its closing tag, 22 characters long, has to follow.
        // Without that the file would be refused as malformed XML, and not for the gps location
        // that depends on the mount.
        if (std::string(change.first) == "<gyroStabilizedMount>")
            text.replace(text.find("</gyroStabilizedMount>"), 22, "</gyroStabilizedMountX>");
        const fs::path path = m_folder / "changed.tkprjx";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before P_load opens it.
        std::ofstream(path, std::ios::binary) << text;
        std::string message;
        EXPECT_EQ(P_load(path.string(), &message), nullptr);
        EXPECT_NE(message.find(expected), std::string::npos) << message;
    }
}

// A well-formed file with a different root is not reported as an error: the result is null and the
// message is empty, which sets it apart from the refusals above.
TEST_F(CFolderTest, AnotherRootLoadsNothingAndSaysNothing)
{
    const fs::path path = m_folder / "other.xml";
    std::ofstream(path) << "<?xml version='1.0'?><pelkorInsParameters/>";
    // Starts with a text so that the check below shows P_load has emptied it, and not merely left
    // it alone.
    std::string message = "unset";
    EXPECT_EQ(P_load(path.string(), &message), nullptr);
    EXPECT_EQ(message, "");
}

} // namespace

// The advanced-parameter definitions file: nested groups in order and the files that are refused.

#include "storage_xml/files/vorna_advanced_parameters_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace
{

namespace fs = std::filesystem;
using Business_Processing_Ins::CVornaAdvParameterGroupDef;
using Storage_Xml::CStorageXmlException;

// Writes advanced-parameter definition files and checks the tree of groups and parameters built
// from them. P_load overwrites the fixture's single file and returns the root group, which owns
// its nested groups and parameters in two separate lists. Reading is all or nothing: a flaw at any
// tested depth gives null and an exception with the reason, never a partial tree.
struct VornaAdvancedParametersFile : testing::Test
{
    void SetUp() override
    {
        // The process id separates the files of test processes running side by side.
        m_path = fs::temp_directory_path() / ("vorna_advanced_" + std::to_string(::getpid()) + ".xml");
    }
    // Also called after a failed ASSERT, so the file does not outlive its test.
    void TearDown() override { fs::remove(m_path); }

    std::unique_ptr<CVornaAdvParameterGroupDef> P_load(const std::string& text,
                                                       std::unique_ptr<CStorageXmlException>& exception)
    {
        // The temporary stream is closed at the end of the statement, before the loader opens the
        // file.
        std::ofstream(m_path) << text;
        return Storage_Xml::F_loadVornaAdvancedParametersSpecification(m_path.string(), exception);
    }

    fs::path m_path;
};

TEST_F(VornaAdvancedParametersFile, NestedGroupsKeepOrderWithParametersFirst)
{
    std::unique_ptr<CStorageXmlException> exception;
    // Groups and parameters alternate on purpose: group A, parameter First, group B, then two more
    // parameters. The unknown extra attribute and the other element must be ignored.
    const auto root =
        P_load("<vornaAdvancedParametersSpecification label=\"All\">"
               "<group label=\"A\"><group label=\"A1\"><parameter label=\"deep\"><name>d</name>"
               "<description>x</description></parameter></group></group>"
               "<parameter label=\"First\" "
               "extra=\"1\"><name>p1</name><description>one</description><other/></parameter>"
               "<group label=\"B\"/>"
               "<parameter label=\"Again\"><name>p1</name><description>two</description></parameter>"
               "<parameter label=\"Unnamed\"><name/><description/></parameter>"
               "</vornaAdvancedParametersSpecification>",
               exception);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(exception, nullptr);
    EXPECT_EQ(root->F_getLabel(), "All");
    const auto& parameters = root->F_getParameterDefs();
    // Only the root's own parameters count. The one labelled deep belongs to group A1 and must not
    // be lifted into this list.
    ASSERT_EQ(parameters.size(), 3u);
    EXPECT_EQ(parameters[0]->F_getName(), "p1");
    EXPECT_EQ(parameters[0]->F_getLabel(), "First");
    EXPECT_EQ(parameters[0]->F_getDescription(), "one");
    // A name is not a unique key: both p1 entries are kept, in document order, and differ by label
    // and description.
    EXPECT_EQ(parameters[1]->F_getName(), "p1");
    EXPECT_EQ(parameters[1]->F_getDescription(), "two");
    // An empty name element is accepted as an empty name. Leaving the element out is an error, as
    // the failure table shows.
    EXPECT_EQ(parameters[2]->F_getName(), "");
    // Document order holds within each list, but the position of a group relative to the
    // parameters is not kept.
    ASSERT_EQ(root->F_getGroups().size(), 2u);
    const CVornaAdvParameterGroupDef& a = *root->F_getGroups()[0];
    EXPECT_EQ(a.F_getLabel(), "A");
    ASSERT_EQ(a.F_getGroups().size(), 1u);
    EXPECT_EQ(a.F_getGroups()[0]->F_getLabel(), "A1");
    ASSERT_EQ(a.F_getGroups()[0]->F_getParameterDefs().size(), 1u);
    EXPECT_EQ(a.F_getGroups()[0]->F_getParameterDefs()[0]->F_getName(), "d");
    EXPECT_EQ(root->F_getGroups()[1]->F_getLabel(), "B");
}

// Neither the root's label nor any child is required; a missing label reads as empty text.
TEST_F(VornaAdvancedParametersFile, EmptyRootIsAnEmptyGroup)
{
    std::unique_ptr<CStorageXmlException> exception;
    const auto root = P_load("<vornaAdvancedParametersSpecification/>", exception);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->F_getLabel(), "");
    EXPECT_TRUE(root->F_getParameterDefs().empty());
    EXPECT_TRUE(root->F_getGroups().empty());
}

// Every parameter needs a name element, a description element and a label attribute. The second
// parameter case lies inside a group, so an error below the root must also drop the tree. Its
// group has no label, yet the message concerns only the missing description. In the last case the
// label is a child element, which does not stand in for the attribute.
TEST_F(VornaAdvancedParametersFile, FailuresDropTheWholeTree)
{
    const struct
    {
        std::string text;
        std::string message;
    } cases[] = {
        {"<other/>", "element 'vornaAdvancedParametersSpecification' is missing"},
        {"<vornaAdvancedParametersSpecification><parameter label=\"l\"><description/></parameter>"
         "</vornaAdvancedParametersSpecification>",
         "element 'name' is missing"},
        {"<vornaAdvancedParametersSpecification><group><parameter label=\"l\"><name/></parameter></group>"
         "</vornaAdvancedParametersSpecification>",
         "element 'description' is missing"},
        {"<vornaAdvancedParametersSpecification><parameter><label>l</label><name/><description/></parameter>"
         "</vornaAdvancedParametersSpecification>",
         "cannot access to attribute 'label' on element 'parameter'"},
    };
    for (const auto& item : cases)
    {
        SCOPED_TRACE(item.text);
        std::unique_ptr<CStorageXmlException> exception;
        EXPECT_EQ(P_load(item.text, exception), nullptr);
        // Stops before the dereference below, which needs an exception to exist.
        ASSERT_NE(exception, nullptr);
        EXPECT_EQ(exception->F_getMessage(), item.message);
    }
    std::unique_ptr<CStorageXmlException> exception;
    EXPECT_EQ(Storage_Xml::F_loadVornaAdvancedParametersSpecification("/nonexistent/advanced.xml", exception),
              nullptr);
    ASSERT_NE(exception, nullptr);
    // For a missing file only the presence of a reason is required, not its wording.
    EXPECT_FALSE(exception->F_getMessage().empty());
}

} // namespace

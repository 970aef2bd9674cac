// Items of the GUI project file whose reading and writing must agree.

#include "storage_xml/project/tests/project_storage_support.h"

#include <fstream>
#include <sstream>

namespace
{

using namespace ProjectStorageTest;
using namespace Business_Inertial;
using TInput = Business_UserInterface_Text::CNumericalInput<double>;

// The binary mode keeps the bytes as they are on disk, so two results can be compared exactly. A
// file that cannot be opened gives an empty string.
std::string F_content(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

TEST_F(CFolderTest, FailedSaveLeavesTheFormerFileAndSaysWhy)
{
    auto project = WriterProjects::makeFullProject(m_folder.string());
    const std::string path = P_save(*project, "job.tkprjx");
    const std::string former = F_content(path);
    // Parameters are looked up by the sensor's address, so this must refer to the project's own
    // object and not to a copy.
    const auto& gps = *project->F_getAidingSensors()[0];
    std::unique_ptr<Storage_Xml::CStorageXmlException> error;
    Business_Project::CAdaptorLibrary library;
    // The sensor's parameters are gone: the writer refuses the sensor.
    project->F_getVornaParameters().F_removeAidingSensorParameters(&gps);
    EXPECT_FALSE(Storage_Xml::F_saveProjectFile(*project, path, library, error));
    ASSERT_NE(error, nullptr);
    EXPECT_NE(error->F_getMessage().find("'GPS1'"), std::string::npos) << error->F_getMessage();
    // The former content was read before the second save, so equality here means that the refused
    // save changed no byte.
    EXPECT_EQ(F_content(path), former);
    // The one entry is job.tkprjx itself: a partly written file left beside it would make the
    // count 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()), 1);
}

TEST_F(CFolderTest, SensorOnARemovedMountIsWrittenOnTheVehicleAndReopens)
{
    auto project = WriterProjects::makeFullProject(m_folder.string());
    project->P_setGyroStabilizedMount(nullptr);
    const auto loaded = P_load(P_save(*project, "job.tkprjx"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->F_getAidingSensors()[0]->F_getMountingLocation(), CAidingSensor::s_locationVehicle);
}

TEST_F(CFolderTest, TypedTextsKeepTheirFormAndTheFileItsFullStop)
{
    auto project = WriterProjects::makeFullProject(m_folder.string());
    // The position depends on the order in which makeFullProject adds its sensors. The cast throws
    // on another kind of sensor, and the label check catches another range meter.
    auto& range = dynamic_cast<CRangeMeter&>(*project->F_getAidingSensors()[5]);
    ASSERT_EQ(range.F_getLabel(), "RANGE");
    // The typed text and its value are given apart. The file must hold "12.5" whatever the
    // separator, and a load with "," must give back the text "12,5" with the value 12.5.
    range.F_getLeverArm().P_setXv1(TInput("12,5", 12.5));
    // A text that is no number is saved as typed and comes back as an invalid input, not as zero
    // and not as a failed load.
    range.F_getLeverArm().P_setXv2(TInput("abc"));
    project->F_getIns().P_setEquipment(42);
    project->F_getVornaParameters().P_setAlgorithm(
        Business_Processing_Ins::CVornaProcessingParameters::s_algorithmBasic);
    Business_Project::CAdaptorLibrary comma;
    comma.P_setDecimalSeparator(",");
    const std::string path = P_save(*project, "job.tkprjx", comma);
    const std::string text = F_content(path);
    EXPECT_NE(text.find("xv1=\"12.5\" xv2=\"abc\""), std::string::npos);
    EXPECT_NE(text.find("<ins equipment=\"42\""), std::string::npos);
    // With the basic algorithm set above, the attribute is left out of the file, and the loaded
    // output then reads as false.
    EXPECT_EQ(text.find("intermediateTrajectory"), std::string::npos);

    // The separator must match the one the texts were typed with, as it decides the form of the
    // loaded texts. The null message lets P_load report a failure itself.
    const auto loaded = P_load(path, nullptr, ",");
    ASSERT_NE(loaded, nullptr);
    const auto& leverArm = dynamic_cast<const CRangeMeter&>(*loaded->F_getAidingSensors()[5]).F_getLeverArm();
    EXPECT_EQ(leverArm.F_getXv1().F_getText(), "12,5");
    EXPECT_DOUBLE_EQ(leverArm.F_getXv1().F_getValue(), 12.5);
    EXPECT_EQ(leverArm.F_getXv2().F_getText(), "abc");
    EXPECT_FALSE(leverArm.F_getXv2().F_isValid());
    EXPECT_EQ(loaded->F_getIns().F_getEquipment(), 42);
    EXPECT_FALSE(loaded->F_getOutputs()[0]->F_isIntermediateTrajectory());
}

TEST_F(CFolderTest, LongPathsAreKeptWhole)
{
    fs::path deep = m_folder;
    // Twelve names of 40 characters, each with its separator, add 12 * 41 = 492 characters to the
    // folder's path, well past a 260-character buffer.
    for (int level = 0; level < 12; ++level)
        deep /= std::string(40, static_cast<char>('a' + level));
    // Only the paths inside the project are long: P_save still writes the job file directly in
    // m_folder.
    auto project = WriterProjects::makeMinimalProject(deep.string());
    const auto loaded = P_load(P_save(*project, "job.tkprjx"));
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->F_getResultFile(), nullptr);
    EXPECT_EQ(loaded->F_getResultFile()->F_getPath(), (deep / "result.qdf").string());
}

} // namespace

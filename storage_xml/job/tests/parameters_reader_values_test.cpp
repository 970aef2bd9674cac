// Value conversions, keyword tables, paths and the rules across items of the parameters file.
#include "storage_xml/job/tests/parameters_reader_support.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{

using namespace ParametersReaderTest;

// The strings are pasted unescaped into the XML, so a test can write malformed values. Attribute
// strings must start with a space because they follow the element name directly. Left at its
// defaults, the job is one the reader accepts, so a test changes just the part it is about.
struct _S_job
{
    std::string m_rootAttributes;
    std::string m_files;
    std::string m_insAttributes;
    std::string m_sensors;
    std::string m_processingAttributes;
    std::string m_processing;
    std::string m_gnss;
    std::string m_rest;
    // The one part that is not empty by default, since its element is written in each job.
    std::string m_roughMisalignment = "front-left-top";

    std::string F_text() const
    {
        // The order of the pieces is fixed here: files, ins, sensors, insProcessing, GNSS, then
        // m_rest. Outputs and advanced parameters have no string of their own and go through
        // m_rest. The output file has the identifier "output", which the path test uses as its
        // substitution key.
        return "<?xml version=\"1.0\"?>\n<pelkorInsParameters" + m_rootAttributes + ">\n" + m_files +
               "<outputFile id=\"output\" path=\"result.qdf\"/>\n<ins" + m_insAttributes +
               "><roughMisalignment>" + m_roughMisalignment +
               "</roughMisalignment><fineMisalignment heading=\"0\" roll=\"0\" pitch=\"0\"/></ins>\n" +
               m_sensors + "<insProcessing" + m_processingAttributes +
               "><initialConditions><position mode=\"automatic\"/></initialConditions>" + m_processing +
               "</insProcessing>\n" + m_gnss + m_rest + "</pelkorInsParameters>\n";
    }
};

// The job written as folder/job/parameters.xml and read.
struct _S_jobRead : _S_read
{
    // Held as a member so that the folder object lives as long as the read whose paths are
    // compared with it.
    CTemporaryFolder m_folder;
    std::string m_path;

    explicit _S_jobRead(const _S_job& job, const std::string& roverOverride = {},
                        const Storage_Xml::TPathSubstitutions& files = {},
                        const Storage_Xml::TPathSubstitutions& stations = {})
    {
        // The job lies one level below the temporary folder, so a path that climbs with ".." still
        // ends in a folder the test can name.
        m_path = m_folder.F_write("job/parameters.xml", job.F_text());
        P_read(*this, m_path, roverOverride, files, stations);
    }
    // The folder of the parameters file, not the temporary root; the root is m_folder.F_folder().
    std::string F_folder() const { return (m_folder.F_folder() / "job").string(); }
    // One line per message with its level in front, meant to be streamed into a failed
    // expectation.
    std::string F_messages() const
    {
        std::string text;
        for (const auto& [level, message] : m_notifier.m_messages)
            text += std::to_string(level) + ": " + message + "\n";
        return text;
    }
};

const std::string c_gps = "<leverArm xv1=\"0\" xv2=\"0\" xv3=\"0\"/>";
const std::string c_gnss = "<gnssProcessing><rover path=\"rover.sbf\"/></gnssProcessing>";

// The attributes need their leading space; the content lands after the lever arm, inside the gps
// element.
std::string F_gps(const std::string& attributes, const std::string& content = {})
{
    return "<gps" + attributes + ">" + c_gps + content + "</gps>\n";
}

// A read that must succeed: the dump line; a refused one: nullopt, with one error message.
std::optional<std::string> F_value(const _S_job& job, const std::string& line)
{
    // The two outcomes stay distinct: a refused file gives nullopt, while an accepted file whose
    // dump has no such line gives an empty string. Comparing with "" therefore also proves that
    // the file was accepted.
    _S_jobRead read(job);
    if (read.m_parameters == nullptr)
    {
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a
        // function that returns one.
        EXPECT_EQ(read.m_notifier.m_messages.size(), 1u) << read.F_messages();
        return std::nullopt;
    }
    // An accepted file must also be silent, so a stray message fails the test even when the value
    // is right.
    EXPECT_TRUE(read.m_notifier.m_messages.empty()) << read.F_messages();
    return read.F_line(line);
}

// Each row is read as a job of its own through F_value, which also checks the number of messages.
// Rows that expect a refusal may leave the line name empty, since F_value returns before it looks
// the name up.
TEST(ParametersReaderValues, KeywordTables)
{
    struct _S_case
    {
        const char* m_description;
        _S_job m_job;
        const char* m_line;
        // nullopt means that the whole file must be refused, not that the line is absent.
        std::optional<std::string> m_expected;
    };
    const auto ins = [](const std::string& attributes)
    {
        _S_job job;
        job.m_insAttributes = attributes;
        return job;
    };
    // The content follows the initial conditions. For zupt, carModel alone keeps the mode form
    // with mode=0 and both settings at -1. Once both settings are given, the pair decides the
    // mode: on/on gives 5, on/off 9, off/on 3 and off/off 0, with modeForm=false. A pair of
    // default and on has no mode and refuses the file.
    const auto processing = [](const std::string& attributes, const std::string& content = {})
    {
        _S_job job;
        job.m_processingAttributes = attributes;
        job.m_processing = content;
        return job;
    };
    const auto rough = [](const std::string& text)
    {
        _S_job job;
        job.m_roughMisalignment = text;
        return job;
    };
    // The label is fixed to NAV, which is why the rows look up "output[NAV]". Lever arm and
    // misalignment are filled in so that just the attributes vary.
    const auto output = [](const std::string& attributes)
    {
        _S_job job;
        job.m_rest = "<output label=\"NAV\"" + attributes +
                     "><leverArm xv1=\"0\" xv2=\"0\" xv3=\"0\"/><misalignment heading=\"0\" roll=\"0\" "
                     "pitch=\"0\"/></output>";
        return job;
    };
    // The job has a single gps, so its values are found under "sensor[0]".
    const auto sensor = [](const std::string& attributes, const std::string& content = {})
    {
        _S_job job;
        job.m_sensors = F_gps(attributes, content);
        return job;
    };
    // A keyword and its number end in the same dump value, as fog-90 and 1 do. Limits differ by
    // attribute: gyro keeps 99 and equipment 37, but roughMisalignment refuses 24 and gpsId
    // refuses 5. Letter case matters for fog-90, which is refused as FOG-90, while the userSpeed
    // flag takes "No". The altitude keyword live is stored as -1, yet the text "-1" is refused, so
    // an internal value is not automatically a legal input.
    const _S_case cases[] = {
        {"gyro number", ins(" gyro=\"1\""), "ins.gyro", "1"},
        {"gyro keyword", ins(" gyro=\"fog-90\""), "ins.gyro", "1"},
        {"gyro any number", ins(" gyro=\"99\""), "ins.gyro", "99"},
        {"gyro in capitals", ins(" gyro=\"FOG-90\""), "ins.gyro", std::nullopt},
        {"gyro negative", ins(" gyro=\"-1\""), "ins.gyro", std::nullopt},
        {"equipment beyond the table", ins(" equipment=\"37\""), "ins.equipment", "37"},
        {"equipment alias", ins(" equipment=\"imu-wyndals\""), "ins.equipment", "10"},
        {"vehicle type", ins(" vehicleType=\"Amphibious\""), "ins.vehicleType", "3"},
        {"accelerometer alias", ins(" accelerometer=\"pavek-3000\""), "ins.accelerometer", "4"},
        {"compatibility: the first name decides", ins(" Mirtel2_5compat=\"false\" Brexa2_5compat=\"true\""),
         "ins.compatibilitySwitch", "false"},
        {"compatibility: the second name", ins(" Brexa2_5compat=\"on\""), "ins.compatibilitySwitch", "true"},
        {"rough misalignment number", rough("12"), "ins.roughMisalignment", "12"},
        {"rough misalignment beyond the table", rough("24"), "ins.roughMisalignment", std::nullopt},
        {"altitude mode keyword", processing("", "<altitudeMode mode=\"live\"/>"), "filter.altitudeMode",
         "open .. open mode=-1"},
        {"altitude mode negative number", processing("", "<altitudeMode mode=\"-1\"/>"), "", std::nullopt},
        {"navigation mode", processing("", "<navigationMode mode=\"Travel lock\"/>"), "filter.navigationMode",
         "open .. open mode=5"},
        {"navigation mode in lower case", processing("", "<navigationMode mode=\"travel lock\"/>"), "",
         std::nullopt},
        {"calibration without mode", processing("", "<calibDptSensor/>"), "filter.calibrationMode",
         "open .. open mode=0"},
        // The filter starts an open ZUPT period at time 0.
        {"zupt with carModel only", processing("", "<zupt carModel=\"on\"/>"), "filter.zupt",
         "0 ticks .. open mode=0 carModel=-1 zuptAuto=-1 modeForm=true"},
        // The settings stand for the mode the GUI's writers give that way; a pair they never give is refused.
        {"zupt settings car-model", processing("", "<zupt carModel=\"on\" zuptAuto=\"on\"/>"), "filter.zupt",
         "0 ticks .. open mode=5 carModel=1 zuptAuto=1 modeForm=false"},
        {"zupt settings tr-zupt", processing("", "<zupt carModel=\"on\" zuptAuto=\"off\"/>"), "filter.zupt",
         "0 ticks .. open mode=9 carModel=1 zuptAuto=0 modeForm=false"},
        {"zupt settings automatic", processing("", "<zupt carModel=\"off\" zuptAuto=\"on\"/>"), "filter.zupt",
         "0 ticks .. open mode=3 carModel=0 zuptAuto=1 modeForm=false"},
        {"zupt settings none", processing("", "<zupt carModel=\"off\" zuptAuto=\"off\"/>"), "filter.zupt",
         "0 ticks .. open mode=0 carModel=0 zuptAuto=0 modeForm=false"},
        {"zupt settings default", processing("", "<zupt carModel=\"default\" zuptAuto=\"default\"/>"),
         "filter.zupt", "0 ticks .. open mode=-1 carModel=-2 zuptAuto=-2 modeForm=false"},
        {"zupt settings mixed with default", processing("", "<zupt carModel=\"default\" zuptAuto=\"on\"/>"),
         "", std::nullopt},
        {"application absent", processing(""), "filter.application", "-1"},
        {"application civil", processing(" application=\"civil\""), "filter.application", "0"},
        {"saturation none", processing(" saturation=\"none\""), "filter.saturation", "0"},
        {"system beyond the table", processing(" system=\"12\""), "filter.system", "12"},
        {"water method and type", processing("", "<water method=\"average-density\" type=\"salty\"/>"),
         "filter.waterDensity", "999.972"},
        {"water type unknown", processing("", "<water type=\"brackish\"/>"), "", std::nullopt},
        {"heave yes", output(" heave=\"yes\""), "output[NAV].heave", "1"},
        {"heave both by number", output(" heave=\"2\""), "output[NAV].heave", "2"},
        {"heave in capitals", output(" heave=\"TRUE\""), "", std::nullopt},
        {"flag in another case", output(" userSpeed=\"No\""), "output[NAV].userSpeed", "false"},
        {"flag that is no flag", output(" userSpeed=\"y\""), "", std::nullopt},
        {"operating mode by number", sensor("", "<operatingMode mode=\"2\"/>"), "sensor[0].operatingMode",
         "open .. open mode=2 axis=0"},
        {"operating mode in capitals", sensor("", "<operatingMode mode=\"Off\"/>"), "", std::nullopt},
        {"gps identifier keyword", sensor(" gpsId=\"gps3\""), "sensor[0].gnssReceiverId", "3"},
        {"gps identifier number", sensor(" gpsId=\"3\""), "sensor[0].gnssReceiverId", "3"},
        {"gps identifier beyond 4", sensor(" gpsId=\"5\""), "", std::nullopt},
        {"gps identifier in capitals", sensor(" gpsId=\"GPS1\""), "", std::nullopt},
        {"gps without identifier", sensor(""), "sensor[0].gnssReceiverId", "0"},
    };
    // The rows share one expectation, so the description is what tells which of them failed.
    // EXPECT lets the remaining rows run.
    for (const _S_case& testCase : cases)
        EXPECT_EQ(F_value(testCase.m_job, testCase.m_line), testCase.m_expected) << testCase.m_description;
}

TEST(ParametersReaderValues, GpsIdentifiersAreGivenForAllReceiversOrNone)
{
    // An empty string stands for a gps without the attribute. A single identifier or none at all
    // is accepted; {"2", ""} is refused because one receiver has an identifier and the other has
    // not. The pair 3 and 4 is refused with the same message as a repeated identifier, although 1,
    // 2 and 3 together are accepted.
    const std::pair<std::vector<const char*>, bool> cases[] = {
        {{"1", "1"}, false},     {{"2", ""}, false},       {{"", ""}, true}, {{"3", "4"}, false},
        {{"1", "2", "3"}, true}, {{"gps1", "gpsm"}, true}, {{"gps2"}, true},
    };
    for (const auto& [identifiers, accepted] : cases)
    {
        _S_job job;
        std::string description;
        for (const char* identifier : identifiers)
        {
            // The first character is tested so that an empty string leaves the attribute out
            // instead of writing gpsId="".
            job.m_sensors +=
                F_gps(*identifier != 0 ? std::string(" gpsId=\"") + identifier + "\"" : std::string());
            description += std::string("[") + identifier + "]";
        }
        _S_jobRead read(job);
        EXPECT_EQ(read.m_parameters != nullptr, accepted) << description;
        // Accepted sets have no message to look at, so the checks below are for refused ones.
        if (accepted)
            continue;
        // ASSERT protects the index into the messages that follows; when it fails it ends the
        // whole test, including the sets still to come.
        ASSERT_EQ(read.m_notifier.m_messages.size(), 1u) << description << read.F_messages();
        EXPECT_EQ(read.m_notifier.m_messages[0].second,
                  "Gps Id reused, or partially filled in configuration file");
    }
}

TEST(ParametersReaderValues, PathsAreTakenFromTheParametersFolder)
{
    _S_job job;
    // Each file has another form of path. Backslashes become slashes, and "." and ".." are folded:
    // "..\other\.\b.qdf" starts in the job folder, climbs to the temporary root and ends as
    // other/b.qdf there. An absolute path ignores the job folder but is folded as well, so
    // /abs/dir/../c.qdf becomes /abs/c.qdf.
    job.m_files =
        "<inputFile id=\"a\" path=\"data\\a.qdf\"/><inputFile id=\"b\" path=\"..\\other\\.\\b.qdf\"/>"
        "<inputFile id=\"c\" path=\"/abs/dir/../c.qdf\"/><inputFile id=\"d\" path=\"./d.qdf\"/>"
        "<inputFile id=\"e\" path=\"e.qdf\"/>";
    job.m_gnss = "<gnssProcessing><rover path=\"gnss\\rover.sbf\"/>"
                 "<baseStation path=\"base\\s1.sbf\" label=\"one\" id=\"S1\"/>"
                 "<baseStation path=\"s2.sbf\" label=\"two\" id=\"S2\"/></gnssProcessing>";
    // Files are substituted by their identifier and stations by theirs, in two separate maps. The
    // empty rover override leaves the rover path of the file in force, as the check on gnss.rover
    // shows.
    _S_jobRead read(job, {}, {{"e", "relative/e2.qdf"}, {"output", "/results/out.qdf"}},
                    {{"S2", "stations/s2b.sbf"}});
    ASSERT_NE(read.m_parameters, nullptr) << read.F_messages();
    const std::string folder = read.F_folder();
    // Two different folders: the parent is the temporary root, while the folder above is "job"
    // inside it.
    const std::string parent = read.m_folder.F_folder().string();
    EXPECT_EQ(read.F_line("inputFile[a].path"), folder + "/data/a.qdf");
    EXPECT_EQ(read.F_line("inputFile[b].path"), parent + "/other/b.qdf");
    EXPECT_EQ(read.F_line("inputFile[c].path"), "/abs/c.qdf");
    EXPECT_EQ(read.F_line("inputFile[d].path"), folder + "/d.qdf");
    // A substitution is used as it is given.
    EXPECT_EQ(read.F_line("inputFile[e].path"), "relative/e2.qdf");
    EXPECT_EQ(read.F_line("outputFile.path"), "/results/out.qdf");
    EXPECT_EQ(read.F_line("gnss.rover"), folder + "/gnss/rover.sbf");
    EXPECT_EQ(read.F_line("gnss.baseStation[S1].path"), folder + "/base/s1.sbf");
    EXPECT_EQ(read.F_line("gnss.baseStation[S2].path"), "stations/s2b.sbf");

    // The same job is read again, this time with a rover override, which replaces the path in the
    // file and is not joined to any folder.
    _S_jobRead overridden(job, "/override/rover.sbf");
    EXPECT_EQ(overridden.F_line("gnss.rover"), "/override/rover.sbf");
}

TEST(ParametersReaderValues, TheFolderOfARelativeParametersPathStartsAtTheCurrentDirectory)
{
    const std::string current = std::filesystem::current_path().string();
    // The folder "sub" is cancelled by the ".." after it, "." is dropped and the file name is cut
    // off, which leaves "job" below the current directory. The test creates none of these folders,
    // so the result rests on the text of the path. An absolute path, as in the next check, does
    // not depend on the current directory.
    EXPECT_EQ(Storage_Xml::CParametersFileReading::F_parametersFolderOf("job/./sub/../p.xml"),
              current + "/job");
    EXPECT_EQ(Storage_Xml::CParametersFileReading::F_parametersFolderOf("/jobs/a/../b/p.xml"), "/jobs/b");
}

TEST(ParametersReaderValues, TimeOffsetsAreRoundedToTicksHalfAwayFromZero)
{
    // A second has 10000000 ticks. -0.00000005 s is -0.5 tick and goes to -1, 0.00000004 s is 0.4
    // tick and goes to 0, and 1.5e-7 s is 1.5 ticks and goes to 2. Blanks around the number are
    // accepted and a decimal comma is not. 1e300 s would be 1e307 ticks, far more than a 64-bit
    // count can hold, and is refused.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"-0.00000005", "-1 ticks"}, {"0.00000004", "0 ticks"}, {"1.5e-7", "2 ticks"},
        {"1.5", "15000000 ticks"},   {" 2 ", "20000000 ticks"}, {"1,5", std::nullopt},
        {"1e300", std::nullopt}};
    for (const auto& [text, expected] : cases)
    {
        _S_job job;
        job.m_files = std::string("<inputFile id=\"f\" path=\"f.qdf\" timeOffset=\"") + text + "\"/>";
        EXPECT_EQ(F_value(job, "inputFile[f].timeOffset"), expected) << text;
    }
}

TEST(ParametersReaderValues, AtMostFiftyGnssCommands)
{
    const auto commands = [](int count)
    {
        // The comment line, the blank line and the trailing comments are there to show that they
        // do not count; if they did, fifty commands would already exceed the limit.
        std::string text = "  # the list\n\n";
        for (int i = 0; i < count; ++i)
            text += "\t command " + std::to_string(i) + "  # comment\n";
        _S_job job;
        job.m_gnss =
            "<gnssProcessing><rover path=\"r.sbf\"/><commands>" + text + "</commands></gnssProcessing>";
        return job;
    };
    // The limit is tested from both sides: 50 commands are accepted and 51 refuse the whole file
    // rather than being cut to 50.
    _S_jobRead fifty(commands(50));
    ASSERT_NE(fifty.m_parameters, nullptr) << fifty.F_messages();
    EXPECT_EQ(fifty.m_parameters->F_getGnssProcessingParameters().F_getCommands()->F_getCommands().size(),
              50u);
    // F_line returns the first match, hence command 0. The tab, the blanks and the trailing
    // comment of the source line are gone.
    EXPECT_EQ(fifty.F_line("gnss.command"), "command 0");

    _S_jobRead fiftyOne(commands(51));
    EXPECT_EQ(fiftyOne.m_parameters, nullptr);
    ASSERT_EQ(fiftyOne.m_notifier.m_messages.size(), 1u);
    // Just the quoted element name is checked, so the rest of the wording may change.
    EXPECT_NE(fiftyOne.m_notifier.m_messages[0].second.find("'commands'"), std::string::npos);

    // The command itself is fine here; an unreadable flag on the element is enough to refuse the
    // file.
    _S_job unreadable;
    unreadable.m_gnss =
        "<gnssProcessing><rover path=\"r.sbf\"/><commands continueOnErrors=\"maybe\">a</commands>"
        "</gnssProcessing>";
    EXPECT_EQ(F_value(unreadable, "gnss.commands"), std::nullopt);
}

TEST(ParametersReaderValues, ElevationMaskLimits)
{
    // Both limits belong to the range: 90 and -90 are accepted, 91 and -91 are not. The value is a
    // whole number, so 10.5 is refused although it lies within the range. Blanks around it do no
    // harm.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"90", "90"},         {"-90", "-90"},        {" 0 ", "0"},
        {"91", std::nullopt}, {"-91", std::nullopt}, {"10.5", std::nullopt}};
    for (const auto& [text, expected] : cases)
    {
        _S_job job;
        job.m_gnss = std::string("<gnssProcessing><rover path=\"r.sbf\"/><elevationMask>") + text +
                     "</elevationMask></gnssProcessing>";
        EXPECT_EQ(F_value(job, "gnss.elevationMask"), expected) << text;
    }
}

TEST(ParametersReaderValues, PeriodBounds)
{
    // The mode is fixed to none, which the dump shows as mode=0, so just the bounds vary.
    const auto zupt = [](const std::string& attributes)
    {
        _S_job job;
        job.m_processing = "<zupt" + attributes + " mode=\"none\"/>";
        return job;
    };
    // A bound before the time reference is kept as it is.
    EXPECT_EQ(F_value(zupt(" from=\"-1\" to=\"5\""), "filter.zupt"),
              "-10000000 ticks .. 50000000 ticks mode=0 carModel=-1 zuptAuto=-1 modeForm=true");

    // Equal bounds are refused like reversed ones, so an accepted period is never empty.
    const std::pair<const char*, const char*> refused[] = {
        {" from=\"100\" to=\"50\"", "The 'from' value is greater or equal to the 'to' value."},
        {" from=\"50\" to=\"50\"", "The 'from' value is greater or equal to the 'to' value."},
        {" from=\"abc\"", "The 'from' member of the period is invalid."},
    };
    for (const auto& [attributes, violation] : refused)
    {
        // F_value cannot be used for these rows because it expects one message for a refusal, and
        // a bad period gives two: the violation first, then the element it was found in. Code that
        // reads the messages must keep that order.
        _S_jobRead read(zupt(attributes));
        EXPECT_EQ(read.m_parameters, nullptr) << attributes;
        ASSERT_EQ(read.m_notifier.m_messages.size(), 2u) << read.F_messages();
        EXPECT_EQ(read.m_notifier.m_messages[0].second, violation);
        // Then where it was.
        EXPECT_NE(read.m_notifier.m_messages[1].second.find("'zupt'"), std::string::npos)
            << read.F_messages();
    }
}

TEST(ParametersReaderValues, AntennaOffsets)
{
    const auto rover = [](const std::string& attributes)
    {
        _S_job job;
        job.m_gnss = "<gnssProcessing><rover path=\"r.sbf\"><antenna name=\"A\"" + attributes +
                     "/></rover></gnssProcessing>";
        return job;
    };
    // Offsets that are not given read as 0. The dump puts three numbers after the antenna name,
    // and the next check shows that offsetN is the second of them.
    EXPECT_EQ(F_value(rover(""), "gnss.roverAntenna"), "A 0 0 0");
    EXPECT_EQ(F_value(rover(" offsetN=\"0.5\""), "gnss.roverAntenna"), "A 0 0.5 0");
    // An offset that is present but unreadable is not treated as absent: it refuses the file, and
    // the message names the attribute.
    _S_jobRead unreadable(rover(" offsetN=\"north\""));
    EXPECT_EQ(unreadable.m_parameters, nullptr);
    ASSERT_EQ(unreadable.m_notifier.m_messages.size(), 1u);
    EXPECT_NE(unreadable.m_notifier.m_messages[0].second.find("'offsetN'"), std::string::npos);
}

TEST(ParametersReaderValues, RefusedFilesAndStations)
{
    const auto files = [](const std::string& text)
    {
        _S_job job;
        job.m_files = text;
        return job;
    };
    const auto gnss = [](const std::string& text)
    {
        _S_job job;
        job.m_gnss = text;
        return job;
    };
    // Each row departs from the default job in one place, so its refusal can be put down to that
    // place. The first row writes "Internal" with a capital, whereas the engine's source is
    // written "internal" further down, so changing the case does not free the reserved identifier.
    const std::pair<const char*, _S_job> cases[] = {
        {"the GNSS engine's identifier", files("<inputFile id=\"Internal\" path=\"a.qdf\"/>")},
        {"an identifier used twice",
         files("<inputFile id=\"a\" path=\"a.qdf\"/><inputFile id=\"a\" path=\"b.qdf\"/>")},
        {"an empty identifier", files("<inputFile id=\"\" path=\"a.qdf\"/>")},
        {"a UTC origin in another form",
         files("<inputFile id=\"a\" path=\"a.qdf\" utcOrigin=\"05/03/2024 10:00\"/>")},
        {"a channel offset that is no number",
         files("<inputFile id=\"a\" path=\"a.qdf\"><channelOffset name=\"C\">x"
               "</channelOffset></inputFile>")},
        {"two stations whose identifiers differ by case",
         gnss("<gnssProcessing><rover path=\"r\"/><baseStation path=\"a\" label=\"a\" id=\"ABC\"/>"
              "<baseStation path=\"b\" label=\"b\" id=\"abc\"/></gnssProcessing>")},
        {"a station position without longitude",
         gnss("<gnssProcessing><rover path=\"r\"/><baseStation path=\"a\" label=\"a\" id=\"A\"><position>"
              "<latitude>1</latitude><altitude>2</altitude></position></baseStation></gnssProcessing>")},
        {"the GNSS engine as source without GNSS processing",
         []
         {
             // m_gnss stays empty, so the source refers to an engine that the job does not run.
             // The lambda is called on the spot because the helpers above fill just the files or
             // the GNSS section.
             _S_job job;
             job.m_sensors = F_gps("", "<dataSource path=\"internal.gnssEngine\"/>");
             return job;
         }()},
        {"a data source of no input file",
         []
         {
             _S_job job;
             // The default job declares no input file, so "nofile" cannot match one.
             job.m_sensors = F_gps("", "<dataSource path=\"nofile.GPS\"/>");
             return job;
         }()},
        {"a platform location without a mount",
         []
         {
             _S_job job;
             // The location refers to a mount, and no gyroStabilizedMount element is written for
             // it.
             job.m_sensors = F_gps(" location=\"gyro-stabilized-platform\"");
             return job;
         }()},
        {"a water profile that says nothing",
         []
         {
             _S_job job;
             job.m_processing = "<water><profile/></water>";
             return job;
         }()},
        {"an advanced parameter that is no number",
         []
         {
             _S_job job;
             job.m_rest = "<advancedParameters><parameter name=\"a\" value=\"x\"/></advancedParameters>";
             return job;
         }()},
        {"a root UTC origin in another form",
         []
         {
             _S_job job;
             // The time stands before the date here; a bad origin on the root refuses the file
             // just as one on an input file does.
             job.m_rootAttributes = " utcOrigin=\"10:00:00 2024-03-05\"";
             return job;
         }()},
    };
    for (const auto& [description, job] : cases)
    {
        _S_jobRead read(job);
        EXPECT_EQ(read.m_parameters, nullptr) << description;
        // One fault must give exactly one message, so a refusal passed up through several levels
        // may not be reported again on the way.
        EXPECT_EQ(read.m_notifier.m_messages.size(), 1u) << description << "\n" << read.F_messages();
    }
}

TEST(ParametersReaderValues, SectionsThatAreNotTaken)
{
    // A mount in no use is not read, however malformed, and puts no sensor on the platform.
    _S_job mount;
    // The lever arm has no coordinates at all, so reading this element would have a reason to
    // fail; enabled="no" has to be honoured before its content is looked at.
    mount.m_sensors = F_gps("") + "<gyroStabilizedMount enabled=\"no\"><bodyLeverArm/></gyroStabilizedMount>";
    EXPECT_EQ(F_value(mount, "sensor[0].location"), "0");
    EXPECT_EQ(F_value(mount, "mount"), "none");

    // GNSS processing off needs no rover and adds no GNSS engine file.
    _S_job gnssOff;
    gnssOff.m_gnss = "<gnssProcessing enabled=\"false\"/>";
    EXPECT_EQ(F_value(gnssOff, "gnss.enabled"), "false");
    // The empty string, and not nullopt, is the point: the file was accepted and the dump has no
    // such line.
    EXPECT_EQ(F_value(gnssOff, "inputFile[internal].path"), "");

    // insProcessing is read, processing only in its place.
    _S_job both;
    // F_text has already written an insProcessing without an algorithm, so this job holds both
    // elements. The expected 1 is therefore the value for an absent attribute, and the gyrocompass
    // given here must leave no trace.
    both.m_rest = "<processing algorithm=\"gyrocompass\"><initialConditions><position mode=\"automatic\"/>"
                  "</initialConditions></processing>";
    EXPECT_EQ(F_value(both, "filter.algorithm"), "1");

    // A DVL element without tracks adds no sensor.
    _S_job dvl;
    // The read succeeds without a message; the missing line shows that no sensor was created.
    dvl.m_sensors = "<dvl label=\"D\"/>";
    EXPECT_EQ(F_value(dvl, "sensor[0].type"), "");
}

} // namespace

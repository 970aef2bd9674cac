// The INS configuration log of a decoded segment: its insConfiguration elements, one per distinct
// configuration, their values, and the messages of a segment without a log.
#include "capturing_notifier.h"
#include "report_check.h"
#include "telegram_fixtures.h"
#include "test_files.h"

#include "decoder/pelkor_decode_config_file.h"
#include "decoder/pelkor_records.h"
#include "decoder/qdf_generator.h"
#include "platform/xml_document.h"

#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <map>

using namespace PelkorTest;
using Application_PelkorDecode::CQdfGenerator;
using Application_PelkorDecode::E_decodingResult;

namespace
{

// Three 32-bit values as 12 bytes, the most significant byte first whatever the host's order:
// F_bits(12.5f) is 0x41480000 and gives 41 48 00 00.
T_bytes F_word(std::uint32_t a, std::uint32_t b, std::uint32_t c)
{
    T_bytes bytes;
    for (std::uint32_t word : {a, b, c})
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<std::uint8_t>(word >> shift));
    return bytes;
}

// Keeps the bit pattern; a plain conversion to an integer would turn 12.5f into 12.
std::uint32_t F_bits(float value)
{
    return std::bit_cast<std::uint32_t>(value);
}

// A cycle of parameters 0 to last, zero-filled but for the given values and the identification
// the handler needs (equipment 13, generation III).
T_bytes F_cycle(std::uint8_t last, std::map<std::uint8_t, T_bytes> values = {})
{
    // emplace does nothing when the key is present, so a value given by the caller wins over these
    // defaults. A default whose id is above last is simply not sent, as 42 in a cycle that ends at
    // 34.
    values.emplace(29, T_bytes{3});
    values.emplace(30, T_bytes{13, 2, 3, 4, 5});
    values.emplace(42, T_bytes{2});
    T_bytes bytes;
    for (std::uint8_t id = 0; id <= last; ++id)
    {
        // A parameter without a value still gets its frame, with as many zero bytes as the
        // protocol gives that id, so the cycle has no gap.
        const auto found = values.find(id);
        P_append(bytes,
                 F_configuration(
                     id, found != values.end()
                             ? found->second
                             : T_bytes(Communication_Protocol_Pelkor::F_getConfigurationValueSize(id), 0)));
    }
    return bytes;
}

// The frames of a byte stream with their offsets.
std::vector<std::pair<T_bytes, std::uint64_t>> F_frames(const T_bytes& bytes)
{
    std::vector<std::pair<T_bytes, std::uint64_t>> frames;
    // The second byte of a frame is its whole length, so adding it leads to the next frame. The
    // bound on at + 1 makes sure that byte can be read.
    for (std::size_t at = 0; at + 1 < bytes.size(); at += bytes[at + 1])
        frames.emplace_back(T_bytes(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                    bytes.begin() + static_cast<std::ptrdiff_t>(at + bytes[at + 1])),
                            at);
    return frames;
}

class QdfInsConfiguration : public testing::Test
{
  protected:
    // Decodes the configurations followed by an IMU log, because the INS handler needs IMU frames
    // besides the equipment and the generation. A failed ASSERT here ends only this helper; the
    // test that called it goes on.
    void P_decode(const T_bytes& configurations)
    {
        T_bytes log = configurations;
        P_append(log, F_imuLog(10, 1000000, 300, 100.0, 0, 0, 0, 0));
        CQdfGenerator generator(m_settings, m_notifier, Tools_DateTime::CDateTime(), 65535, 0, false, true);
        ASSERT_TRUE(generator.F_open({}, F_path("run.qdf")));
        for (const auto& [frame, offset] : F_frames(log))
            generator.F_parse(frame.data(), frame.size(), static_cast<std::uint32_t>(offset), 0);
        // The tests read the files after the close, when the generator has finished the segment
        // and its report.
        generator.P_close(E_decodingResult::succeeded);
    }
    std::string F_path(const std::string& name) const { return (m_folder.F_folder() / name).string(); }
    // Compares the whole text and ignores the level of the message.
    bool F_reported(const std::string& text) const
    {
        for (const auto& message : m_notifier.m_messages)
            if (message.second == text)
                return true;
        return false;
    }
    // An absent attribute leaves the string untouched, so "(none)" tells it apart from an empty
    // one.
    static std::string F_attribute(const Platform::CXmlElement& element, const char* name)
    {
        std::string value = "(none)";
        element.F_getAttribute(name, value);
        return value;
    }

    CTempDirectory m_folder;
    CCapturingNotifier m_notifier;
    Application_PelkorDecode_Configuration::CPelkorDecodeConfigFile m_settings;
};

} // namespace

// Three cycles give two elements. The second cycle repeats the first and adds nothing; the third
// differs and, holding ids 0 to 42, is complete without a following frame to close it.
TEST_F(QdfInsConfiguration, DistinctConfigurationsAreLoggedWithTheirValues)
{
    T_bytes log = F_cycle(34);
    P_append(log, F_cycle(34)); // the same again: not logged twice
    // A different one that holds every parameter: logged at the end although nothing closes it.
    P_append(log, F_cycle(42, {{0, {24}},
                               {1, F_word(F_bits(0.1f), F_bits(0.2f), F_bits(0.3f))},
                               {24, F_word(1u << 30, static_cast<std::uint32_t>(-(1 << 30)), F_bits(12.5f))},
                               {31, {'S', 'N', '4', '2', 0, 'x', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
                               {39, {255}},
                               {40, {5}}}));
    P_decode(log);
    Platform::CXmlDocument document;
    std::string error;
    ASSERT_TRUE(document.F_loadFile(F_path("run-ins.conf.xml"), error)) << error;
    const auto configurations = document.F_getRoot().F_getChildren("insConfiguration");
    ASSERT_EQ(configurations.size(), 2u) << F_readFile(F_path("run.log.xml"));
    // The elements stand in the order of the log, so index 1 is the cycle with the chosen values
    // and index 0 the zero-filled one.
    const Platform::CXmlElement identification = configurations[1].F_getFirstChild("systemIdentification");
    EXPECT_EQ(F_attribute(identification, "generation"), "III");
    EXPECT_EQ(F_attribute(identification, "equipment"), "vesker");
    EXPECT_EQ(F_attribute(identification, "mechanics"), "orvik");
    EXPECT_EQ(F_attribute(identification, "vehicleDynamics"), "rail");
    EXPECT_EQ(F_attribute(identification, "embeddedGps"), "(none)");
    // The 16 bytes are read as text up to the first zero, so the 'x' behind it must not appear.
    EXPECT_EQ(F_attribute(identification, "serialNumber"), "SN42");
    EXPECT_EQ(F_attribute(identification, "timeSynchro"), "pps");
    EXPECT_EQ(F_attribute(configurations[0].F_getFirstChild("systemIdentification"), "vehicleDynamics"),
              "(none)");

    const Platform::CXmlElement system = configurations[1].F_getFirstChild("systemConfiguration");
    EXPECT_EQ(system.F_getFirstChild("roughMisalignment").F_getText(), "24");
    const Platform::CXmlElement fine = system.F_getFirstChild("fineMisalignment");
    // The three words are radians in the order roll, a second angle, heading: 0.3 is the third.
    // The log holds degrees, about 17.19 here, with enough digits to give the same float when read
    // back.
    EXPECT_EQ(std::stof(F_attribute(fine, "heading")), 0.3f * 57.29578f);
    EXPECT_EQ(std::stof(F_attribute(fine, "roll")), 0.1f * 57.29578f);
    const Platform::CXmlElement position = system.F_getFirstChild("initialPosition");
    // Angles are signed counts with 2^31 for 180 degrees, so 2^30 is 90 and its negative -90. The
    // altitude beside them is a plain float.
    EXPECT_EQ(position.F_getFirstChild("latitude").F_getText(), "90.000000000000");
    EXPECT_EQ(position.F_getFirstChild("longitude").F_getText(), "-90.000000000000");
    EXPECT_EQ(position.F_getFirstChild("altitude").F_getText(), "12.500");
    EXPECT_EQ(configurations[1].F_getChildren("gps").size(), 3u);
    // A parameter sent as zeros is logged with its zero value rather than left out.
    EXPECT_EQ(configurations[1].F_getChildren("emLog")[0].F_getFirstChild("scaleFactor").F_getText(),
              "0.000000");

    // The report names the log by its file name alone, without the folder.
    const std::string report = F_readFile(F_path("run.log.xml"));
    EXPECT_NE(report.find("conf=\"run-ins.conf.xml\""), std::string::npos) << report;
}

TEST_F(QdfInsConfiguration, ASegmentWithoutACompleteCycleHasNoLog)
{
    // The time synchronisation the handler needs, before a cycle that is complete but neither
    // closed nor holding every parameter.
    T_bytes log = F_configuration(42, {2});
    // The ids run from 0 to 40, so 41 is never sent, and no new cycle follows to close this one.
    // Compare the cycle to 42 in the test above, which is logged at the end.
    P_append(log, F_cycle(40));
    P_decode(log);
    EXPECT_FALSE(std::filesystem::exists(F_path("run-ins.conf.xml")));
    EXPECT_TRUE(F_reported(
        "this data segment is too short to retrieve the whole configuration information of the INS device."))
        << F_readFile(F_path("run.log.xml"));
    // With no log written, the report must not point to one either.
    const std::string report = F_readFile(F_path("run.log.xml"));
    EXPECT_EQ(report.find("conf="), std::string::npos) << report;
}

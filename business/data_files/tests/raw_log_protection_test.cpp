#include "business/data_files/raw_log_protection.h"
#include "platform/tests/support/temporary_folder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
using Storage::E_rawLogProtection;
using T_bytes = std::vector<std::uint8_t>;

// A telegram as the INS writes it: "$", its length, id, version, payload, the big-endian sum of the
// bytes before it (the signed variant when asked).
T_bytes F_frame(std::uint8_t id, std::uint8_t version, std::size_t length, std::uint16_t key = 0,
                bool signedSum = false)
{
    T_bytes frame(length, 0);
    frame[0] = '$';
    frame[1] = static_cast<std::uint8_t>(length);
    frame[2] = id;
    frame[3] = version;
    if (length >= 12)
    {
        frame[10] = static_cast<std::uint8_t>(key >> 8);
        frame[11] = static_cast<std::uint8_t>(key);
    }
    // Sensor bytes above 0x7F make the two sums differ.
    for (std::size_t i = 12; i + 2 < length; ++i)
        frame[i] = static_cast<std::uint8_t>(0x90 + i);
    int sum = 0;
    for (std::size_t i = 0; i + 2 < length; ++i)
        sum += signedSum ? static_cast<std::int8_t>(frame[i]) : frame[i];
    frame[length - 2] = static_cast<std::uint8_t>((static_cast<unsigned>(sum) >> 8) & 0xFF);
    frame[length - 1] = static_cast<std::uint8_t>(static_cast<unsigned>(sum) & 0xFF);
    return frame;
}

void P_append(T_bytes& log, const T_bytes& part)
{
    log.insert(log.end(), part.begin(), part.end());
}

T_bytes F_fogAcc(std::uint16_t key)
{
    return F_frame(0, 0x10, 58, key);
}

class RawLogProtection : public ::testing::Test
{
  protected:
    void SetUp() override { m_dir = m_temporary.F_folder(); }

    std::string F_write(const std::string& name, const T_bytes& bytes)
    {
        const std::filesystem::path path = m_dir / name;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    Test_Support::CTemporaryFolder m_temporary{"raw_log_protection"};
    std::filesystem::path m_dir;
};

TEST_F(RawLogProtection, TheTelegramsTellTheProtection)
{
    struct S_case
    {
        const char* name;
        T_bytes log;
        E_rawLogProtection expected;
    };
    std::vector<S_case> cases;

    // One key field all along, between navigation telegrams, damaged bytes and a bad frame whose key
    // differs (not a frame: it is skipped).
    T_bytes plain;
    for (int i = 0; i < 200; ++i)
    {
        P_append(plain, F_fogAcc(0));
        P_append(plain, F_frame(5, 0x11, 22, 0, true));
        if (i == 50)
            P_append(plain, {'$', 0x03, 0xFF, '$', '$'});
        if (i == 60)
        {
            T_bytes bad = F_fogAcc(7);
            bad.back() ^= 0x01;
            P_append(plain, bad);
        }
    }
    cases.push_back({"one key field", plain, E_rawLogProtection::unprotected});

    // The key field of the internal-key telegrams changes (Imu 0x00 with the signed sum, Imu2 0x11).
    T_bytes internal;
    for (int i = 0; i < 40; ++i)
        P_append(internal, F_frame(12, 0x00, 87, 0x1234, true));
    P_append(internal, F_frame(17, 0x11, 42, 0x4321));
    cases.push_back({"internal key", internal, E_rawLogProtection::protectedLog});

    // External key: a key block, or a key-indexed IMU telegram.
    T_bytes keyBlock;
    P_append(keyBlock, F_frame(12, 0x10, 43, 9));
    P_append(keyBlock, F_frame(22, 0x10, 31));
    cases.push_back({"key block", keyBlock, E_rawLogProtection::protectedLog});
    cases.push_back({"key index", F_frame(17, 0x20, 41), E_rawLogProtection::protectedLog});

    // No IMU telegram: nothing to tell (a USBL log, a text file).
    T_bytes usbl;
    for (int i = 0; i < 20; ++i)
        P_append(usbl, F_frame(0x81, 0x01, 16));
    cases.push_back({"no IMU telegram", usbl, E_rawLogProtection::unknown});
    const std::string text = "$GPGGA,120000.00,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";
    cases.push_back({"text", T_bytes(text.begin(), text.end()), E_rawLogProtection::unknown});
    cases.push_back({"empty", {}, E_rawLogProtection::unknown});

    // The key changes far beyond the first chunk read, in a frame cut by the chunk's end.
    T_bytes late;
    while (late.size() < 200000)
        P_append(late, F_fogAcc(3));
    P_append(late, F_fogAcc(4));
    cases.push_back({"late change", late, E_rawLogProtection::protectedLog});

    for (const S_case& test : cases)
    {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(Storage::F_detectRawLogProtection(F_write("log.bin", test.log)), test.expected);
    }
    EXPECT_EQ(Storage::F_detectRawLogProtection((m_dir / "missing.log").string()),
              E_rawLogProtection::unknown);
}

// The scan stops after as many keyed telegrams as the decoder would hold before giving up, or after
// its byte budget: a key change later than that is not seen.
TEST_F(RawLogProtection, TheScanIsBounded)
{
    T_bytes log;
    for (int i = 0; i < 30; ++i)
        P_append(log, F_fogAcc(1));
    P_append(log, F_fogAcc(2));
    const std::string path = F_write("bounded.log", log);
    EXPECT_EQ(Storage::F_detectRawLogProtection(path), E_rawLogProtection::protectedLog);
    Storage::S_rawLogScanLimits limits;
    limits.keyedTelegrams = 20;
    EXPECT_EQ(Storage::F_detectRawLogProtection(path, limits), E_rawLogProtection::unprotected);
    limits = Storage::S_rawLogScanLimits();
    limits.bytes = 58 * 10;
    EXPECT_EQ(Storage::F_detectRawLogProtection(path, limits), E_rawLogProtection::unprotected);
}

// The logs of one recording: any protected one decides; an unknown one does not count.
TEST_F(RawLogProtection, SeveralLogs)
{
    const std::string plain = F_write("plain.log", F_fogAcc(0));
    const std::string usbl = F_write("usbl.log", F_frame(0x81, 0x01, 16));
    T_bytes changing = F_fogAcc(1);
    P_append(changing, F_fogAcc(2));
    const std::string enciphered = F_write("enciphered.log", changing);
    EXPECT_EQ(Storage::F_detectRawLogProtection(std::vector<std::string>{usbl, plain}),
              E_rawLogProtection::unprotected);
    EXPECT_EQ(Storage::F_detectRawLogProtection(std::vector<std::string>{plain, enciphered}),
              E_rawLogProtection::protectedLog);
    EXPECT_EQ(Storage::F_detectRawLogProtection(std::vector<std::string>{usbl}), E_rawLogProtection::unknown);
}
} // namespace

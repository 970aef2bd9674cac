/*
 * Builds small files and SQLite databases in a temporary folder and checks which type the
 * detection reports for them. The fixture's helpers compose contents and return a path; F_detect
 * turns a path into a type and expects the call itself to succeed. An unrecognised content is
 * therefore a successful answer of E_unknownDataFile, while a false return is kept for paths that
 * cannot be opened, which the last test checks without F_detect. Most accepted contents are paired
 * with a near miss, so the pairs together mark where the rules change.
 */
#include "business/data_files/data_file_type.h"
#include "platform/tests/support/temporary_folder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

using Storage::E_dataFileType;

class DataFileType : public ::testing::Test
{
  protected:
    void SetUp() override { m_dir = m_temporary.F_folder(); }

    std::string F_write(const std::string& name, const std::string& content)
    {
        const std::filesystem::path path = m_dir / name;
        // Binary mode keeps the line ends as given: the cases mix CR LF and LF, and text mode
        // would alter them on Windows. The stream closes when the function returns, so the content
        // is on disk before a caller reads the path.
        std::ofstream out(path, std::ios::binary);
        out << content;
        return path.string();
    }

    // A database with the tables of a water profile and the given number of profiles.
    std::string F_database(const std::string& name, int profiles, const char* recordTable = nullptr)
    {
        const std::string path = (m_dir / name).string();
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        std::string sql =
            "CREATE TABLE WATER_PROFILE (WATER_PROFILE_ID INTEGER PRIMARY KEY, LABEL TEXT, DATE_TIME TEXT,"
            " LATITUDE REAL, LONGITUDE REAL, COMMENT TEXT);";
        // A caller's recordTable replaces the whole CREATE statement, so a test can change the
        // column order or leave WATER_RECORD out altogether.
        sql +=
            recordTable != nullptr
                ? recordTable
                : "CREATE TABLE WATER_RECORD (WATER_PROFILE_ID INTEGER, CONDUCTIVITY REAL, TEMPERATURE REAL,"
                  " PRESSURE REAL, SALINITY REAL, DENSITY REAL, SPEED_OF_SOUND REAL);";
        // The inserts give no WATER_PROFILE_ID, so SQLite numbers the rows from 1. The record
        // inserted below with id 1 thus belongs to the first profile, if there is one.
        for (int i = 0; i < profiles; ++i)
            sql += "INSERT INTO WATER_PROFILE (LABEL) VALUES ('cast " + std::to_string(i) + "');";
        // Without this test the insert would fail on a database that has no WATER_RECORD table,
        // and the EXPECT on sqlite3_exec would report the helper instead of the detection.
        if (sql.find("TABLE WATER_RECORD") != std::string::npos)
            sql += "INSERT INTO WATER_RECORD (WATER_PROFILE_ID) VALUES (1);";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        return path;
    }

    E_dataFileType F_detect(const std::string& path)
    {
        // Starts from a real type, so a detection that returns true without setting the result
        // shows up as a wrong type in the cases that expect another one.
        E_dataFileType type = Storage::E_qdfDataFile;
        EXPECT_TRUE(Storage::F_detectDataFileType(path, type)) << path;
        return type;
    }

    static std::string F_lines(const std::string& line, int count, const char* end = "\r\n")
    {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += line + end;
        return text;
    }

    // n SBF blocks of 16 bytes each.
    static std::string F_sbf(int blocks, bool breakSecond = false)
    {
        // Two stray bytes put the first block at offset 2, so the blocks cannot be found by
        // looking at the start of the file alone. With three blocks they begin at 2, 18 and 34.
        std::string text = "xx";
        for (int i = 0; i < blocks; ++i)
        {
            std::string block(16, '\0');
            block[0] = (breakSecond && i == 1) ? '#' : '$';
            block[1] = '@';
            // The low byte of the block length, which SBF stores little-endian at offsets 6 and 7.
            // It equals the block size, so adding it to a block's start leads to the next '$'.
            block[6] = 16;
            text += block;
        }
        return text;
    }

    Test_Support::CTemporaryFolder m_temporary{"data_file_type"};
    std::filesystem::path m_dir;
};

TEST_F(DataFileType, EachKindWithANearMiss)
{
    const std::string filler = F_lines("some text", 20);
    std::string framed(40, 'x');
    framed[3] = '$';
    // The length counts from the '$' itself: 3 + 10 = 13, where the next '$' stands. framedMiss
    // breaks only that second '$'.
    framed[4] = 10;
    framed[13] = '$';
    std::string framedMiss = framed;
    framedMiss[13] = '#';
    std::string framedShort(14, 'x');
    // The chain is consistent here as well, 3 + 3 = 6, so only the length value can cause the
    // rejection.
    framedShort[3] = '$';
    framedShort[4] = 3; // a length must be above 3
    framedShort[6] = '$';

    // The unterminated last "garbage" counts as a line: 8 of 10 lines fit and are accepted, while
    // 7 of 10 in pd6Miss are not.
    const std::string pd6Ok =
        F_lines(":BS,+00001,+00002,-00003,A", 8, "\n") + F_lines("garbage", 1, "\n") + "garbage";
    const std::string pd6Miss =
        F_lines(":BS,+00001,+00002,-00003,A", 7, "\n") + F_lines("garbage", 2, "\n") + "garbage";
    // With a final line break the empty read after it counts: 8 of 11.
    const std::string pd6FinalBreak = F_lines(":WI,1,2,3", 8, "\n") + F_lines("garbage", 2, "\n");

    struct Case
    {
        const char* name;
        std::string content;
        E_dataFileType type;
    };
    const Case cases[] = {
        {"qdf", std::string("QDF\x01\x02", 5), Storage::E_qdfDataFile},
        {"qdf-miss", "QD", Storage::E_unknownDataFile},
        {"gps", "$GPGGA,1\r\n" + filler + "$GPZDA,2\r\n$GPGST,3\r\n", Storage::E_gpsNmeaFile},
        {"gps-miss", "$GPGGA,1\r\n$GPGST,3\r\n" + F_lines("x", 100) + "$GPZDA,2\r\n",
         Storage::E_unknownDataFile},
        // RMC sentences alone, of any talker, carry the fixes the NMEA import reads.
        {"rmc", F_lines("$GNRMC,120000.00,A,4807.038,N,01131.000,E,010.0,084.4,070321,003.1,W,D*7A", 20),
         Storage::E_gpsNmeaFile},
        {"rmc-late", filler + "$GPRMC,120000.00,A,4807.038,N,01131.000,E,,,070321,,*00\r\n",
         Storage::E_gpsNmeaFile},
        {"rmc-miss", F_lines("x", 100) + "$GNRMC,120000.00,A\r\n", Storage::E_unknownDataFile},
        {"rmc-not-a-talker", F_lines("GPRMC,1", 5) + "$1RMC,1\r\n$GPRMCX,1\r\n", Storage::E_unknownDataFile},
        {"usbl", F_lines("noise", 150) + "$PTSAG,#1\r\n", Storage::E_usblNmeaFile},
        {"usbl-miss", F_lines("noise", 200) + "$PTSAG,#1\r\n", Storage::E_unknownDataFile},
        {"gnss", filler + "% program   : RTKPOST ver.2.4.3\r\n", Storage::E_gnssProcessedFile},
        {"gnss-miss", filler + "% program : RTKPOST ver.2.4.3\r\n", Storage::E_unknownDataFile},
        {"gnss2", "Program:     Inertial Explorer 8.7\r\n", Storage::E_gnssProcessedFile},
        {"framed", framed, Storage::E_dollarFramedFile},
        {"framed-miss", framedMiss, Storage::E_unknownDataFile},
        {"framed-short", framedShort, Storage::E_unknownDataFile},
        {"pd6", pd6Ok, Storage::E_rdiPd6File},
        {"pd6-miss", pd6Miss, Storage::E_unknownDataFile},
        {"pd6-final-break", pd6FinalBreak, Storage::E_unknownDataFile},
        {"pd6-bad-kind", F_lines(":XX,1,2,3", 10, "\n"), Storage::E_unknownDataFile},
        {"ins", F_lines("IMU___: 1 2 3", 8, "\n") + "GPS   : 4\nx\n", Storage::E_insTelegramLogFile},
        {"ins-long", F_lines("NAV___:" + std::string(900, '1'), 9, "\n") + "x",
         Storage::E_insTelegramLogFile},
        {"ins-miss", F_lines("IMU   ;1", 10, "\n"), Storage::E_unknownDataFile},
        {"sbf", F_sbf(3), Storage::E_sbfOrWaterProfileFile},
        {"sbf-two", F_sbf(2), Storage::E_unknownDataFile},
        {"sbf-second-broken", F_sbf(3, true), Storage::E_unknownDataFile},
        {"sbf-tiny", "$@", Storage::E_unknownDataFile},
        {"empty", "", Storage::E_unknownDataFile},
    };
    // The case name is also the file name. It has no extension, so the answer has to come from the
    // content.
    for (const Case& c : cases)
        EXPECT_EQ(F_detect(F_write(c.name, c.content)), c.type) << c.name;
}

TEST_F(DataFileType, WaterProfileDatabases)
{
    EXPECT_EQ(F_detect(F_database("one.db", 1)), Storage::E_sbfOrWaterProfileFile);
    EXPECT_EQ(F_detect(F_database("two.db", 2)), Storage::E_unknownDataFile);
    EXPECT_EQ(F_detect(F_database("none.db", 0)), Storage::E_unknownDataFile);
    // Same columns as the default table, but with TEMPERATURE and CONDUCTIVITY swapped: the order
    // of the columns matters, not just their presence.
    EXPECT_EQ(F_detect(F_database("columns.db", 1,
                                  "CREATE TABLE WATER_RECORD (WATER_PROFILE_ID INTEGER, TEMPERATURE REAL,"
                                  " CONDUCTIVITY REAL, PRESSURE REAL, SALINITY REAL, DENSITY REAL,"
                                  " SPEED_OF_SOUND REAL);")),
              Storage::E_unknownDataFile);
    EXPECT_EQ(F_detect(F_database("records.db", 1, "CREATE TABLE OTHER (A INTEGER);")),
              Storage::E_unknownDataFile);
}

TEST_F(DataFileType, AHotJournalIsLeftAsItIs)
{
    // A copy taken while a write transaction was under way: the journal is hot.
    const std::string live = F_database("live.db", 1);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(live.c_str(), &db), SQLITE_OK);
    // A cache of one page forces SQLite to write changed pages to the database file before any
    // commit, which makes the journal necessary for recovery. The transaction stays open, with the
    // only profile deleted in it.
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA cache_size=1; BEGIN; DELETE FROM WATER_PROFILE;"
                           " INSERT INTO WATER_RECORD (WATER_PROFILE_ID) SELECT 2 FROM WATER_RECORD;"
                           " INSERT INTO WATER_RECORD (WATER_PROFILE_ID) SELECT 2 FROM WATER_RECORD;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Each pass doubles the table. The one original row has become 4 above, and nine more
    // doublings give 2048, far more than the small cache holds.
    for (int i = 0; i < 9; ++i)
        ASSERT_EQ(sqlite3_exec(db, "INSERT INTO WATER_RECORD (WATER_PROFILE_ID) SELECT 2 FROM WATER_RECORD;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
    const std::string copy = (m_dir / "copy.db").string();
    ASSERT_TRUE(std::filesystem::exists(live + "-journal"));
    // Both copies must be made before the ROLLBACK, which ends the transaction and removes the
    // live journal. SQLite pairs a journal with its database by name, so the copy needs the same
    // "-journal" suffix.
    std::filesystem::copy_file(live, copy);
    std::filesystem::copy_file(live + "-journal", copy + "-journal");
    sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(db);

    const auto size = std::filesystem::file_size(copy);
    const auto journalSize = std::filesystem::file_size(copy + "-journal");
    // The type is not compared here, as the file holds a half-done transaction; what counts is
    // that the journal and both sizes stay unchanged.
    F_detect(copy);
    ASSERT_TRUE(std::filesystem::exists(copy + "-journal"));
    EXPECT_EQ(std::filesystem::file_size(copy + "-journal"), journalSize);
    EXPECT_EQ(std::filesystem::file_size(copy), size);

    // The journal was hot indeed: a writing connection rolls it back.
    ASSERT_EQ(sqlite3_open(copy.c_str(), &db), SQLITE_OK);
    // Opening alone does not touch the file. The first read makes SQLite find the hot journal and
    // roll it back.
    EXPECT_EQ(sqlite3_exec(db, "SELECT count(*) FROM WATER_PROFILE;", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    EXPECT_FALSE(std::filesystem::exists(copy + "-journal"));
    // The rollback has restored the deleted profile, so the copy again holds exactly one.
    EXPECT_EQ(F_detect(copy), Storage::E_sbfOrWaterProfileFile);
}

TEST_F(DataFileType, UnopenableFilesFailTheDetection)
{
    E_dataFileType type = Storage::E_qdfDataFile;
    const std::string missing = (m_dir / "missing.db").string();
    EXPECT_FALSE(Storage::F_detectDataFileType(missing, type));
    EXPECT_EQ(type, Storage::E_unknownDataFile);
    EXPECT_FALSE(std::filesystem::exists(missing)); // nothing is created
    // Set again because the first call has already changed it to unknown; otherwise the check
    // below would prove nothing.
    type = Storage::E_qdfDataFile;
    EXPECT_FALSE(Storage::F_detectDataFileType(m_dir.string(), type)); // a folder
    EXPECT_EQ(type, Storage::E_unknownDataFile);
}

} // namespace

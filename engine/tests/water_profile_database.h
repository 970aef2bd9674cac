#pragma once

// A water-profile database for the jobs of the tests, as the GUI's profile files name them.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>

namespace Engine_Test
{

// A database of one profile of three levels (0, 10 and 50 bar).
inline void P_writeWaterProfile(const std::string& path)
{
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &database), SQLITE_OK);
    for (const char* statement :
         {"CREATE TABLE WATER_PROFILE (WATER_PROFILE_ID INTEGER)", "INSERT INTO WATER_PROFILE VALUES (1)",
          "CREATE TABLE WATER_RECORD (WATER_PROFILE_ID INTEGER, CONDUCTIVITY REAL, TEMPERATURE REAL, "
          "PRESSURE REAL, SALINITY REAL, DENSITY REAL, SPEED_OF_SOUND REAL)",
          "INSERT INTO WATER_RECORD VALUES (1, 4.2, 15, 0, 35, 1025, 1500)",
          "INSERT INTO WATER_RECORD VALUES (1, 4.2, 12, 100000, 35, 1026, 1495)",
          "INSERT INTO WATER_RECORD VALUES (1, 4.2, 10, 500000, 35, 1027, 1490)"})
        ASSERT_EQ(sqlite3_exec(database, statement, nullptr, nullptr, nullptr), SQLITE_OK) << statement;
    sqlite3_close(database);
}

} // namespace Engine_Test

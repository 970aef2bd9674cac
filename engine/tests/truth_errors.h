#pragma once

// The sample mission's programs run as children by the tests, and the errors of result channels
// against the mission's truth as compare_with_truth gives them.
#include "engine/tests/engine_test_support.h"
#include "foundation/tests/process_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

namespace Engine_Test
{

// Runs a program to its end and answers what it wrote to its standard output.
inline std::string F_run(const std::vector<std::string>& arguments)
{
    Process_Test::CChild child(arguments);
    std::string output, error;
    EXPECT_EQ(child.F_finish(output, error, std::chrono::minutes(10)), 0) << output << error;
    return output;
}

// One epoch's error of a solution, as compare_with_truth writes it with --epochs.
struct _S_epochError
{
    std::string solution;
    double time = 0.0;                        // s
    double north = 0.0, east = 0.0, up = 0.0; // m
    double northSd = 0.0, eastSd = 0.0;       // m, the packet's own
};

// Runs compare_with_truth on the solutions (NAME=FILE.qdf:CHANNEL) from FROM seconds, no outage, and
// reads back the error of every epoch compared.
inline std::vector<_S_epochError> F_epochErrors(const CTemporaryFolder& folder, const std::string& from,
                                                const std::vector<std::string>& solutions)
{
    const std::string errors = folder.F_path("errors.csv");
    std::vector<std::string> command{
        COMPARE_WITH_TRUTH_PROGRAM, "--epochs", errors, folder.F_path("truth.csv"), from, "0", "0"};
    command.insert(command.end(), solutions.begin(), solutions.end());
    F_run(command);
    std::vector<_S_epochError> all;
    std::istringstream lines(F_readText(errors));
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line))
    {
        std::istringstream fields(line);
        std::string cell;
        _S_epochError error;
        std::getline(fields, error.solution, ',');
        // time, north, east, up, heading, speed north, speed east, north SD, east SD
        double values[9] = {};
        for (double& value : values)
            if (std::getline(fields, cell, ','))
                value = std::stod(cell);
        error.time = values[0];
        error.north = values[1];
        error.east = values[2];
        error.up = values[3];
        error.northSd = values[7];
        error.eastSd = values[8];
        all.push_back(error);
    }
    return all;
}

} // namespace Engine_Test

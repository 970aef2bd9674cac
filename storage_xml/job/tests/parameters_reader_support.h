/*
 * P_read runs the loader on one file and leaves both outcomes, the parameters and the messages, in
 * an _S_read, which tests then query as dump text. F_line gives the same empty string for a
 * refused read and for a missing name, so a test that must tell them apart checks m_parameters as
 * well. F_isValidAgainstSchema bypasses the reader and asks an external xmllint.
 */
#pragma once

#include "platform/tests/support/temporary_folder.h"
#include "storage_xml/job/parameters_dump.h"
#include "storage_xml/job/pelkor_ins_parameters_reader.h"
#include "storage_xml/project/tests/project_loader_test_support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace ParametersReaderTest
{

using ProjectLoaderTest::CRecordingNotifier;
using ProjectLoaderTest::F_contentOf;

inline const std::string c_dataFolder = TEST_DATA_DIR;
inline const std::string c_fixturePath = c_dataFolder + "/parameters_full.xml";
inline const std::string c_schemaPath = c_dataFolder + "/../../schema/pelkor-ins-parameters.xsd";

using Test_Support::CTemporaryFolder;

// One read with its messages.
struct _S_read
{
    // Null when the loader refused the file; the reason is then in m_notifier.
    std::unique_ptr<Business_Processing_Ins::CPelkorInsParameters> m_parameters;
    CRecordingNotifier m_notifier;

    std::string F_dump() const
    {
        return m_parameters ? Storage_Xml::F_dumpParameters(*m_parameters) : std::string();
    }
    // The one line of the dump that starts with the name, empty when there is none.
    std::string F_line(const std::string& name) const
    {
        const std::string dump = F_dump();
        // With " = " in the prefix, asking for "ins.gyro" cannot match a longer name that merely
        // begins the same way.
        const std::string prefix = name + " = ";
        for (std::size_t at = 0; at < dump.size();)
        {
            const std::size_t end = dump.find('\n', at);
            const std::string line = dump.substr(at, end - at);
            if (line.compare(0, prefix.size(), prefix) == 0)
                return line.substr(prefix.size());
            // A last line without a newline gives npos; moving to the size ends the loop.
            at = end == std::string::npos ? dump.size() : end + 1;
        }
        return {};
    }
};

inline void P_read(_S_read& read, const std::string& path, const std::string& roverOverride = {},
                   const Storage_Xml::TPathSubstitutions& files = {},
                   const Storage_Xml::TPathSubstitutions& stations = {})
{
    read.m_parameters =
        Storage_Xml::F_loadPelkorInsParameters(path, roverOverride, files, stations, read.m_notifier);
}

// True when xmllint finds the file valid against the engine's schema.
inline bool F_isValidAgainstSchema(const std::string& path)
{
    const std::string command =
        "xmllint --noout --schema '" + c_schemaPath + "' '" + path + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

} // namespace ParametersReaderTest

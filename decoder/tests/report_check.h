#pragma once

// Checks of a saved decoding report: xmllint against the report's schema, and the file's bytes.

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace PelkorTest
{

// xmllint's verdict on the file against the report's schema: empty when valid, else its output.
inline std::string F_schemaErrors(const std::string& path)
{
    const std::string command =
        "xmllint --noout --nonet --schema '" DECODE_LOG_SCHEMA "' '" + path + "' 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "re");
    if (pipe == nullptr)
        return "xmllint cannot be started";
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        output += buffer;
    const int status = ::pclose(pipe);
    return status == 0 ? std::string() : output.empty() ? std::string("xmllint failed") : output;
}

inline std::string F_readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

} // namespace PelkorTest

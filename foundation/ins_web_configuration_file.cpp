#include "foundation/ins_web_configuration_file.h"
#include "platform/file_stream.h"

#include "foundation/text_conversion.h"

#include <vector>

namespace Storage
{
namespace
{

bool F_startsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

// Reads one line of the file as a text stream would give it: without its LF, nor the CR before it.
bool F_readTextLine(std::istream& stream, std::string& line)
{
    if (!std::getline(stream, line))
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

// lines[0] is line 1. A version label sits at its own line or two lines further.
bool F_hasLabel(const std::vector<std::string>& lines, std::size_t lineNumber, const char* label)
{
    return F_startsWith(lines[lineNumber - 1], label) || F_startsWith(lines[lineNumber + 1], label);
}

} // namespace

bool CInsWebConfigurationFile::F_load(const std::string& path)
{
    m_settings.clear();
    Platform::CInputFileStream stream(path, std::ios::binary);
    if (!stream)
        return false;

    std::vector<std::string> header(9);
    for (std::string& line : header)
        if (!F_readTextLine(stream, line))
            return false;
    if (!F_startsWith(header[0], "Settings") || !F_startsWith(header[1], "--------") ||
        !F_hasLabel(header, 4, "Version Loader DSP") || !F_hasLabel(header, 5, "Version Firmware DSP") ||
        !F_hasLabel(header, 6, "Version Loader CINT") || !F_hasLabel(header, 7, "Version Firmware CINT"))
        return false;

    std::string line;
    while (F_readTextLine(stream, line))
    {
        const std::size_t equal = line.find('=');
        if (equal == std::string::npos || equal == 0)
            continue;
        m_settings[line.substr(0, equal)] = line.substr(equal + 1);
    }
    return true;
}

bool CInsWebConfigurationFile::F_getListItem(const std::string& key, uint32_t index, std::string& item) const
{
    const auto found = m_settings.find(key);
    if (found == m_settings.end())
        return false;
    const std::string& value = found->second;
    if (value.size() < 2 || value.front() != '[' || value.back() != ']')
        return false;
    const std::string list = value.substr(1, value.size() - 2);
    uint32_t current = 0;
    std::size_t position = 0;
    while (position <= list.size())
    {
        std::size_t comma = list.find(',', position);
        if (comma == std::string::npos)
            comma = list.size();
        if (comma > position)
        {
            if (current == index)
            {
                item = list.substr(position, comma - position);
                return true;
            }
            ++current;
        }
        position = comma + 1;
    }
    return false;
}

bool CInsWebConfigurationFile::F_getDouble(const std::string& key, uint32_t index, double& value) const
{
    std::string item;
    return F_getListItem(key, index, item) && Tools::F_textToDouble(item, value);
}

bool CInsWebConfigurationFile::F_getInt(const std::string& key, uint32_t index, int32_t& value) const
{
    std::string item;
    return F_getListItem(key, index, item) && Tools::F_textToInt(item, value);
}

bool CInsWebConfigurationFile::F_getVector(const std::string& key, uint32_t firstIndex,
                                           T_vector3& values) const
{
    for (uint32_t i = 0; i < 3; ++i)
        if (!F_getDouble(key, firstIndex + i, values[i]))
            return false;
    return true;
}

bool CInsWebConfigurationFile::F_getBoundedInt(const std::string& key, int32_t minimum, int32_t maximum,
                                               int32_t& value) const
{
    return F_getInt(key, 0, value) && value >= minimum && value <= maximum;
}

bool CInsWebConfigurationFile::F_getManualPosition(T_vector3& position) const
{
    return F_getVector("MANPOS", 0, position);
}

bool CInsWebConfigurationFile::F_getMesaCrt(T_vector3& values) const
{
    return F_getVector("MesaCrt", 0, values);
}

bool CInsWebConfigurationFile::F_getLeverArm(uint32_t index, T_vector3& leverArm) const
{
    return index <= 3 && F_getVector("LVA", 3 * index, leverArm);
}

bool CInsWebConfigurationFile::F_getMesaOrient(int32_t& orientation) const
{
    return F_getBoundedInt("MesaOrient", 0, 23, orientation);
}

bool CInsWebConfigurationFile::F_getCog(T_vector3& cog) const
{
    return F_getVector("COG", 0, cog);
}

bool CInsWebConfigurationFile::F_isSensorConnected(int32_t sensor, bool& connected) const
{
    static const char* const c_key = "ExtSToSerial";
    if (sensor < 0 || sensor > 14)
        return false;
    int32_t probe = 0;
    // The firmware generation shows in the length of the list; -1 marks a sensor it does not have.
    static const int8_t c_items16[15] = {0, 1, 2, 3, 4, 16, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    static const int8_t c_items13[15] = {0, 1, 2, 3, 4, -1, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    static const int8_t c_items12[15] = {0, 1, 2, 3, 4, -1, 5, 6, -1, 7, 8, 9, 10, 11, 12};
    static const int8_t c_items11[15] = {0, 1, 2, 3, 4, -1, 5, 6, -1, 7, 8, 9, 10, 11, -1};
    const int8_t* items = nullptr;
    if (F_getInt(c_key, 16, probe))
        items = c_items16;
    else if (F_getInt(c_key, 13, probe))
        items = c_items13;
    else if (F_getInt(c_key, 12, probe))
        items = c_items12;
    else if (F_getInt(c_key, 11, probe))
        items = c_items11;
    else
        return false;

    const int8_t item = items[sensor];
    if (item < 0)
    {
        connected = false;
        return true;
    }
    int32_t port = 0;
    if (!F_getInt(c_key, static_cast<uint32_t>(item), port))
        return false;
    connected = port != 0;
    return true;
}

bool CInsWebConfigurationFile::F_getSensorLeverArm(int32_t sensor, T_vector3& leverArm) const
{
    const char* key = nullptr;
    switch (sensor)
    {
    case E_gps:
        key = "GPSLVA";
        break;
    case E_gps2:
        key = "GPS2LVA";
        break;
    case E_depth:
        key = "DepthLVA";
        break;
    case E_dvl:
        key = "DVLLVA";
        break;
    case E_dvl2:
        key = "DVL2LVA";
        break;
    case E_emLog:
        key = "LEMLVA";
        break;
    case E_emLog2:
        key = "LEM2LVA";
        break;
    case E_lbl:
        key = "LBLLVA";
        break;
    case E_usbl0:
        key = "USBL0LVA";
        break;
    case E_usbl1:
        key = "USBL1LVA";
        break;
    case E_usbl2:
        key = "USBL2LVA";
        break;
    case E_odometer:
        key = "ODOLVA";
        break;
    default:
        return false;
    }
    return F_getVector(key, 0, leverArm);
}

bool CInsWebConfigurationFile::F_getCalibration(const std::string& key, double& misalignment1,
                                                double& misalignment2, double& misalignment3,
                                                double& scaleFactor) const
{
    return F_getDouble(key, 2, misalignment1) && F_getDouble(key, 0, misalignment2) &&
           F_getDouble(key, 1, misalignment3) && F_getDouble(key, 3, scaleFactor);
}

bool CInsWebConfigurationFile::F_getSensorCalibration(int32_t sensor, double& misalignment1,
                                                      double& misalignment2, double& misalignment3,
                                                      double& scaleFactor) const
{
    const char* key = nullptr;
    switch (sensor)
    {
    case E_dvl:
        key = "DVLCAL";
        break;
    case E_dvl2:
        key = "DVL2CAL";
        break;
    case E_emLog:
        key = "LEMCAL";
        break;
    case E_emLog2:
        key = "LEM2CAL";
        break;
    default:
        return false;
    }
    return F_getCalibration(key, misalignment1, misalignment2, misalignment3, scaleFactor);
}

bool CInsWebConfigurationFile::F_getOdometerCalibration(double& misalignment1, double& misalignment2,
                                                        double& misalignment3, double& scaleFactor) const
{
    return F_getCalibration("ODOCAL", misalignment1, misalignment2, misalignment3, scaleFactor);
}

bool CInsWebConfigurationFile::F_getDvlTam(double& first, double& second) const
{
    return F_getDouble("DVLTAM", 1, first) && F_getDouble("DVLTAM", 0, second);
}

bool CInsWebConfigurationFile::F_getModeDynamic(int32_t& mode) const
{
    return F_getBoundedInt("ModeDynamic", 0, 4, mode);
}

} // namespace Storage

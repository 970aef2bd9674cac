/*
 * Turns keys of an INI file into checked numbers. The accessors pass a section, a key and a
 * default text to one of two readers, which fetch the text and convert it; range checks follow in
 * the accessor. No parsed state is kept between calls, so two accessors may see different contents
 * if the file changes in between. Because the defaults of the vector keys are themselves valid
 * lists, an absent key there gives zeros and success, not a failure.
 */
#include "foundation/quellspan_configuration_file.h"

#include "foundation/text_conversion.h"
#include "platform/ini_file.h"

#include <cmath>

namespace Storage
{
namespace
{

// The profile reader's result buffer.
constexpr std::size_t c_bufferSize = 511;

} // namespace

std::string CQuellspanConfigurationFile::F_readString(const std::string& section, const std::string& key,
                                                      const std::string& defaultValue) const
{
    Platform::CIniFile ini;
    ini.F_load(m_path);
    return ini.F_getString(section, key, defaultValue, c_bufferSize);
}

// Empty parts do not count towards the total: with count 2, "1,,2" and "1,2," both give 1 and 2,
// while "1,2,3" and "1" fail. On failure the vector may hold the numbers read so far.
bool CQuellspanConfigurationFile::F_splitNumbers(const std::string& text, std::size_t count,
                                                 std::vector<double>& numbers)
{
    numbers.clear();
    std::size_t position = 0;
    // The bound includes the text's size, so an empty text or one ending in a comma takes one more
    // harmless turn; the last part sets position to size + 1, which ends the loop.
    while (position <= text.size())
    {
        std::size_t comma = text.find(',', position);
        if (comma == std::string::npos)
            comma = text.size();
        if (comma > position)
        {
            double value = 0.0;
            // The count is tested first, so a surplus part fails before it is converted.
            if (numbers.size() == count ||
                !Tools::F_textToDouble(text.substr(position, comma - position), value))
                return false;
            numbers.push_back(value);
        }
        position = comma + 1;
    }
    return numbers.size() == count;
}

bool CQuellspanConfigurationFile::F_readNumbers(const std::string& section, const std::string& key,
                                                const std::string& defaultValue, double* values,
                                                std::size_t count) const
{
    // Numbers are collected here first, so the caller's array keeps its old values when the text
    // is refused. The array must have room for count values.
    std::vector<double> numbers;
    if (!F_splitNumbers(F_readString(section, key, defaultValue), count, numbers))
        return false;
    for (std::size_t i = 0; i < count; ++i)
        values[i] = numbers[i];
    return true;
}

bool CQuellspanConfigurationFile::F_readInt(const std::string& section, const std::string& key,
                                            const std::string& defaultValue, int32_t& value) const
{
    return Tools::F_textToInt(F_readString(section, key, defaultValue), value);
}

bool CQuellspanConfigurationFile::F_getPosition(double& latitude, double& longitude, double& altitude) const
{
    double values[3];
    if (!F_readNumbers("System", "Position", "0,0,0", values, 3))
        return false;
    // The text's loop of "minus 360 while above 180" never ends on huge values; a remainder is exact.
    if (!std::isfinite(values[1]) || std::fabs(values[1]) > MAX_LONGITUDE_MAGNITUDE)
        return false;
    // The remainder keeps the sign of the longitude, so one correction by 360 is enough. 370 gives
    // 10, -190 stays -190 and becomes 170, 540 gives 180 and stays. Exactly -180 becomes 180, so
    // the result lies above -180 and up to 180.
    double wrapped = std::fmod(values[1], 360.0);
    if (wrapped > 180.0)
        wrapped -= 360.0;
    else if (wrapped <= -180.0)
        wrapped += 360.0;
    latitude = values[0];
    longitude = wrapped;
    altitude = values[2];
    return true;
}

bool CQuellspanConfigurationFile::F_getBias(T_vector3& bias) const
{
    return F_readNumbers("System", "bias", "0,0,0", bias.data(), bias.size());
}

bool CQuellspanConfigurationFile::F_getLeverArm(uint32_t index, T_vector3& leverArm) const
{
    static const char* const c_keys[4] = {"PriLvArm", "SecLvArmA", "SecLvArmB", "SecLvArmC"};
    // The index is tested before it reaches the key table, which has four entries.
    return index <= 3 && F_readNumbers("System", c_keys[index], "0,0,0", leverArm.data(), leverArm.size());
}

bool CQuellspanConfigurationFile::F_getAxisOrientation(int32_t& orientation) const
{
    // The number is stored before its range is tested, so an out-of-range one is in orientation
    // although the answer is false.
    return F_readInt("System", "Axisor", "0", orientation) && orientation >= 0 && orientation <= 23;
}

bool CQuellspanConfigurationFile::F_getType(int32_t& type) const
{
    // The default is deliberately no number, so an absent type is a failure and not a type 0.
    return F_readInt("Info", "Type", "unknown", type) && type > 0;
}

bool CQuellspanConfigurationFile::F_getCogLeverArm(T_vector3& leverArm) const
{
    return F_readNumbers("Cog", "LvArm", "0,0,0", leverArm.data(), leverArm.size());
}

bool CQuellspanConfigurationFile::F_isSensorConnected(int32_t sensor, bool& connected) const
{
    if (sensor < 0 || sensor > 9)
        return false;
    const std::string section = F_getSectionName(sensor);
    int32_t port = 0;
    if (!F_readInt(section, "Port", "0", port))
        return false;
    // Any port but 0 counts as connected, and so does a negative one; an absent port reads as 0.
    connected = port != 0;
    if (!connected && (sensor == E_gps || sensor == E_odometer))
    {
        // Repeaters of type 15 take these two inputs from elsewhere: the section alone tells.
        int32_t type = 0;
        if (F_readInt("Info", "Type", "unknown", type) && type == 15)
        {
            Platform::CIniFile ini;
            ini.F_load(m_path);
            connected = ini.F_hasSection(section);
        }
    }
    return true;
}

bool CQuellspanConfigurationFile::F_getSensorLeverArm(int32_t sensor, T_vector3& leverArm) const
{
    // Codes without a section of their own would otherwise read the GPS's lever arm.
    if (sensor < 0 || sensor > 9)
        return false;
    return F_readNumbers(F_getSectionName(sensor), "LvArm", "0,0,0", leverArm.data(), leverArm.size());
}

bool CQuellspanConfigurationFile::F_getDvlMisalignment(T_vector4& misalignment) const
{
    // The key must keep this spelling: a key that is not found reads as four zeros and still
    // answers true.
    return F_readNumbers("Dvl", "Mesalign", "0,0,0,0", misalignment.data(), misalignment.size());
}

bool CQuellspanConfigurationFile::F_getOdometerMisalignment(T_vector4& misalignment) const
{
    return F_readNumbers("Odo", "Mesalign", "0,0,0,0", misalignment.data(), misalignment.size());
}

bool CQuellspanConfigurationFile::F_getCurrentModel(std::array<double, 2>& model) const
{
    return F_readNumbers("System", "ModeleCourrant", "0,0", model.data(), model.size());
}

std::string CQuellspanConfigurationFile::F_getSectionName(int32_t sensor)
{
    static const char* const c_sections[10] = {"Gps", "Gps2",  "Depth", "Dvl",   "LochEM",
                                               "Lbl", "Usbl0", "Usbl1", "Usbl2", "Odo"};
    // Code 0 and every code outside the table share the first entry, so callers that must refuse
    // unknown codes test the range before asking for the name.
    if (sensor < 1 || sensor > 9)
        return c_sections[0];
    return c_sections[sensor];
}

} // namespace Storage

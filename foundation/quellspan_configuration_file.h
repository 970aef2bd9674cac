#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Storage
{

// The configuration file of the QUELLSPAN data-repeater tool: an INI file whose values of several
// numbers are separated by ",". Each accessor reads the file again; a missing key reads as its
// default (zeros, or "unknown" for the type).
class CQuellspanConfigurationFile
{
  public:
    using T_vector3 = std::array<double, 3>;
    using T_vector4 = std::array<double, 4>;

    // Sensor codes; each has a section of its own.
    enum E_sensor : int32_t
    {
        E_gps = 0,
        E_gps2 = 1,
        E_depth = 2,
        E_dvl = 3,
        E_emLog = 4,
        E_lbl = 5,
        E_usbl0 = 6,
        E_usbl1 = 7,
        E_usbl2 = 8,
        E_odometer = 9,
    };

    // Absolute longitudes beyond this are corrupt values, not positions to bring into range.
    static constexpr double MAX_LONGITUDE_MAGNITUDE = 1.0e6;

    explicit CQuellspanConfigurationFile(const std::string& path) : m_path(path) {}

    const std::string& F_getPath() const { return m_path; }

    // The longitude is brought into -180..180 (a longitude of 370 reads as 10, -190 as 170); a
    // non-finite or absurd one fails.
    bool F_getPosition(double& latitude, double& longitude, double& altitude) const;
    bool F_getBias(T_vector3& bias) const;
    // Index 0 the primary lever arm, 1 to 3 the secondary ones A, B and C.
    bool F_getLeverArm(uint32_t index, T_vector3& leverArm) const;
    // 0 to 23.
    bool F_getAxisOrientation(int32_t& orientation) const;
    // Above 0.
    bool F_getType(int32_t& type) const;
    bool F_getCogLeverArm(T_vector3& leverArm) const;
    bool F_isSensorConnected(int32_t sensor, bool& connected) const;
    // False for a code outside 0 to 9.
    bool F_getSensorLeverArm(int32_t sensor, T_vector3& leverArm) const;
    bool F_getDvlMisalignment(T_vector4& misalignment) const;
    bool F_getOdometerMisalignment(T_vector4& misalignment) const;
    bool F_getCurrentModel(std::array<double, 2>& model) const;

    // The section of a sensor code; any code outside 1 to 9 gives "Gps".
    static std::string F_getSectionName(int32_t sensor);

    // Cuts a text at "," (empty parts skipped) into exactly count numbers.
    static bool F_splitNumbers(const std::string& text, std::size_t count, std::vector<double>& numbers);

  private:
    std::string F_readString(const std::string& section, const std::string& key,
                             const std::string& defaultValue) const;
    bool F_readNumbers(const std::string& section, const std::string& key, const std::string& defaultValue,
                       double* values, std::size_t count) const;
    bool F_readInt(const std::string& section, const std::string& key, const std::string& defaultValue,
                   int32_t& value) const;

    std::string m_path;
};

} // namespace Storage

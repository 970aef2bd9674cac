#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace Storage
{

// The text export of the INS web interface: a header of nine lines (title, rule, four version lines),
// then one "KEY=[item,item,...]" setting per line.
class CInsWebConfigurationFile
{
  public:
    using T_vector3 = std::array<double, 3>;

    // Sensor codes of the accessors that take a sensor.
    enum E_sensor : int32_t
    {
        E_input0 = 0,
        E_gps = 1,
        E_gps2 = 2,
        E_depth = 3,
        E_dvl = 4,
        E_dvl2 = 5,
        E_input6 = 6,
        E_emLog = 7,
        E_emLog2 = 8,
        E_lbl = 9,
        E_usbl0 = 10,
        E_usbl1 = 11,
        E_usbl2 = 12,
        E_odometer = 13,
        E_gyroStabilizedMount = 14,
    };

    // Empties the settings, then reads the file; false (settings left empty) when it does not open or
    // its header is not that of an export. A later line of a key overwrites an earlier one.
    bool F_load(const std::string& path);

    // Item number index (0 first) of the key's "[...]" list; empty items are skipped.
    bool F_getListItem(const std::string& key, uint32_t index, std::string& item) const;
    bool F_getDouble(const std::string& key, uint32_t index, double& value) const;
    bool F_getInt(const std::string& key, uint32_t index, int32_t& value) const;

    bool F_getManualPosition(T_vector3& position) const;
    bool F_getMesaCrt(T_vector3& values) const;
    // Index 0 the primary output lever arm, 1 to 3 the secondary ones.
    bool F_getLeverArm(uint32_t index, T_vector3& leverArm) const;
    // 0 to 23.
    bool F_getMesaOrient(int32_t& orientation) const;
    bool F_getCog(T_vector3& cog) const;
    // A sensor that the firmware generation of the file does not know answers true, not connected.
    bool F_isSensorConnected(int32_t sensor, bool& connected) const;
    bool F_getSensorLeverArm(int32_t sensor, T_vector3& leverArm) const;
    // DVLs and EM logs only.
    bool F_getSensorCalibration(int32_t sensor, double& misalignment1, double& misalignment2,
                                double& misalignment3, double& scaleFactor) const;
    bool F_getOdometerCalibration(double& misalignment1, double& misalignment2, double& misalignment3,
                                  double& scaleFactor) const;
    bool F_getDvlTam(double& first, double& second) const;
    // 0 to 4.
    bool F_getModeDynamic(int32_t& mode) const;

    const std::map<std::string, std::string>& F_getSettings() const { return m_settings; }

  private:
    bool F_getVector(const std::string& key, uint32_t firstIndex, T_vector3& values) const;
    bool F_getCalibration(const std::string& key, double& misalignment1, double& misalignment2,
                          double& misalignment3, double& scaleFactor) const;
    bool F_getBoundedInt(const std::string& key, int32_t minimum, int32_t maximum, int32_t& value) const;

    std::map<std::string, std::string> m_settings;
};

} // namespace Storage

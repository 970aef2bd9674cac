// Helpers of the configuration tests: a fixture that starts every test from a reset library, and a
// byte image of the whole state block to prove that a refused call changed nothing.
#ifndef VORNA_TESTS_CONFIG_TEST_SUPPORT_H
#define VORNA_TESTS_CONFIG_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "vorna/sensor_codes.h"
#include "vorna/vorna.h"
#include "vorna/vorna_state.h"

namespace config_test {

constexpr VORNA_SensorCode code(const char (&text)[5]) { return vorna_makeSensorCode(text); }

// The code of a four-character text.
inline VORNA_SensorCode codeOf(const std::string& text) {
  std::uint32_t value = 0;
  for (int k = 0; k < 4; ++k)
    value = (value << 8) | static_cast<unsigned char>(k < static_cast<int>(text.size()) ? text[k] : 0);
  return static_cast<VORNA_SensorCode>(value);
}

// The bytes of the whole state block.
inline std::vector<unsigned char> stateBytes() {
  const VornaState& s = vorna_state();
  const auto* first = reinterpret_cast<const unsigned char*>(&s);
  return std::vector<unsigned char>(first, first + sizeof(VornaState));
}

// Offset of the first byte that differs, or -1.
inline long firstDifference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return static_cast<long>(i);
  }
  return -1;
}

// Every code with a slot, the three accepted codes without one, and codes no export knows.
inline std::vector<VORNA_SensorCode> allCodes() {
  std::vector<VORNA_SensorCode> codes;
  for (int slot = 1; slot < kSensorSlotCount; ++slot) {
    const VORNA_SensorCode c = vorna_sensorCodeOfSlot(slot);
    if (c != 0 && slot != kSlotOdometerAlias) codes.push_back(c);
  }
  for (VORNA_SensorCode c : {code("gpa3"), code("igpa"), code("log3"), code("xxxx"), code("GPS1"),
                             code("lb10"), code("dflt"), VORNA_SensorCode{0}, VORNA_SensorCode{-1}}) {
    codes.push_back(c);
  }
  return codes;
}

inline std::string nameOf(VORNA_SensorCode c) {
  std::string name;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const char ch = static_cast<char>((static_cast<std::uint32_t>(c) >> shift) & 0xFF);
    name += ch >= 0x20 && ch < 0x7F ? ch : '?';
  }
  return name;
}

class ConfigTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(VORNA_PreInitialize(), 0); }
  void TearDown() override { VORNA_Terminate(); }

  VornaState& state = vorna_state();
};

}  // namespace config_test

#endif  // VORNA_TESTS_CONFIG_TEST_SUPPORT_H

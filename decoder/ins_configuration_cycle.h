#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace Application_PelkorDecode
{

// One configuration of the INS as its cycle of configuration telegrams delivers it: the date of
// the cycle's start (the internal date of the last IMU packet written, 0 before any) and the
// payload of each of the 43 parameters, as the telegram carries it (big-endian), when received.
struct _S_insConfiguration
{
    static constexpr std::size_t c_parameterCount = 43;
    std::int64_t m_timeStamp = 0;
    std::array<std::optional<std::vector<std::uint8_t>>, c_parameterCount> m_values;
};

// Parameters 0 to 34 present, and 35 to 42 all absent, 35 to 40 present alone, 35 to 41 present
// alone, or all present.
bool F_isConfigurationComplete(const _S_insConfiguration& record);
// Every value equal (both absent, or both present with the same bytes); the time stamps aside.
bool F_sameConfiguration(const _S_insConfiguration& a, const _S_insConfiguration& b);

// Gathers the configuration telegrams of a segment into cycles and decides which configurations
// are recorded: a cycle counts when the next parameter 0 closes it, a run of equal cycles is
// recorded once with the date of its first, and configurations are recorded in their order. At
// the end of the segment the last configuration is recorded, and so is a cycle still being
// gathered when it holds every parameter, since it cannot be mistaken for a cut one.
class CInsConfigurationCycle
{
  public:
    enum class E_taken
    {
        taken,
        badSize,      // shorter than 7 bytes, or a length that is not the parameter's size + 7
        badParameter, // a parameter above 42
    };

    // Takes one configuration telegram of length bytes. A refused telegram changes nothing.
    // Configurations that became final are appended to recorded; timeStamp dates a new cycle.
    E_taken F_take(const std::uint8_t* frame, std::size_t length, std::int64_t timeStamp,
                   std::vector<_S_insConfiguration>& recorded);
    // The end of the segment: appends the configurations still to be recorded and starts afresh.
    void P_finish(std::vector<_S_insConfiguration>& recorded);

    // A telegram was taken since the start or the last P_finish.
    bool F_isSeen() const { return m_seen; }

  private:
    void P_commit(bool isFinal, std::vector<_S_insConfiguration>& recorded);

    std::optional<_S_insConfiguration> m_current;
    std::optional<_S_insConfiguration> m_pending;
    bool m_seen = false;
};

} // namespace Application_PelkorDecode

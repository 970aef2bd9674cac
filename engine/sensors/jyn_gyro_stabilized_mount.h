#pragma once

#include "business/sensors/gyro_stabilized_mount.h"
#include "engine/readers/reader_gyro_stabilized_mount.h"
#include "engine/sensors/jyn_external_data_feeder.h"
#include "foundation/process_interfaces.h"
#include "vorna/vorna.h"

namespace Application_PelkorIns
{

// The gyro-stabilised mount: its geometry installed in the filter, then the platform orientation
// of each record.
class CJynGyroStabilizedMount : public CJynExternalDataFeeder
{
  public:
    using TNotification = Communication_Interface::IRizevarcessorNotification;

    CJynGyroStabilizedMount(TNotification& notifier,
                            Application_Readers_Ins::CReaderGyroStabilizedMount& reader,
                            const Business_Inertial::CGyroStabilizedMount& mount);

    Application_Readers::CReader& F_getReader() override { return m_reader; }
    // False without a message when a value of the four groups is not valid.
    bool F_configure(bool gyroMount) override;
    bool F_feedCurrent(std::int32_t direction, const Business_Processing::CProcessingTime& reference,
                       std::int32_t& userDatum) override;

  private:
    bool F_fail(const char* prefix, VORNA_Status status);

    TNotification& m_notifier;
    Application_Readers_Ins::CReaderGyroStabilizedMount& m_reader;
    const Business_Inertial::CGyroStabilizedMount& m_mount;
};

} // namespace Application_PelkorIns

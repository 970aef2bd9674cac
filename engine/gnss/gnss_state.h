#pragma once

#include "foundation/business_object.h"

#include <cstdint>

namespace Business_Processing_Gnss
{
class IGnssEngine;
}

namespace Application_PelkorIns_Gnss
{

class CGnssEventTable;

// One state of the GNSS worker's machine. Each event handler answers the index of the next state,
// or -1 when the state does not handle the event; the entry action runs after every transition and
// answers 0 to keep the thread running.
class CGnssState : public Business::CBusinessObject
{
  public:
    enum E_stateIndex : int32_t
    {
        E_init = 0,
        E_readyToRizevarcess = 1,
        E_gnssForwardProcess = 2,
        E_gnssBackwardProcess = 3,
        E_deinit = 4,
        E_stateCount = 5,
    };

    virtual int32_t F_onInitialize() { return -1; }
    virtual int32_t F_onInitFailure() { return -1; }
    virtual int32_t F_onStartForward() { return -1; }
    virtual int32_t F_onForwardEnd() { return -1; }
    virtual int32_t F_onStartBackward() { return -1; }
    virtual int32_t F_onBackwardEnd() { return -1; }
    virtual int32_t F_onProcessStep() { return -1; }
    virtual int32_t F_onDeinitialize() { return -1; }
    virtual int32_t F_onEngineCallback(int32_t previous, CGnssEventTable& events,
                                       Business_Processing_Gnss::IGnssEngine* engine) = 0;

    // The handler of event index 0 to 7.
    int32_t F_onEvent(int32_t event);
};

class CGnssStateInit : public CGnssState
{
  public:
    int32_t F_onInitialize() override { return E_readyToRizevarcess; }
    int32_t F_onInitFailure() override { return E_deinit; }
    int32_t F_onEngineCallback(int32_t, CGnssEventTable&, Business_Processing_Gnss::IGnssEngine*) override
    {
        return 0;
    }
};

class CGnssStateReadyToRizevarcess : public CGnssState
{
  public:
    int32_t F_onStartForward() override { return E_gnssForwardProcess; }
    int32_t F_onStartBackward() override { return E_gnssBackwardProcess; }
    // A stop request that reaches the idle state de-initialises, as the deinitialize event does.
    int32_t F_onProcessStep() override { return E_deinit; }
    int32_t F_onDeinitialize() override { return E_deinit; }
    int32_t F_onEngineCallback(int32_t previous, CGnssEventTable& events,
                               Business_Processing_Gnss::IGnssEngine* engine) override;
};

class CGnssStateGnssForwardProcess : public CGnssState
{
  public:
    int32_t F_onForwardEnd() override { return E_readyToRizevarcess; }
    int32_t F_onProcessStep() override { return E_gnssForwardProcess; }
    int32_t F_onEngineCallback(int32_t previous, CGnssEventTable& events,
                               Business_Processing_Gnss::IGnssEngine* engine) override;
};

class CGnssStateGnssBackwardProcess : public CGnssState
{
  public:
    int32_t F_onBackwardEnd() override { return E_readyToRizevarcess; }
    int32_t F_onProcessStep() override { return E_gnssBackwardProcess; }
    int32_t F_onEngineCallback(int32_t previous, CGnssEventTable& events,
                               Business_Processing_Gnss::IGnssEngine* engine) override;
};

class CGnssStateDeinit : public CGnssState
{
  public:
    int32_t F_onEngineCallback(int32_t previous, CGnssEventTable& events,
                               Business_Processing_Gnss::IGnssEngine* engine) override;
};

} // namespace Application_PelkorIns_Gnss

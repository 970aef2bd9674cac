// The steps of the run that the inputs, the filter initialisation, the outputs, the passes and the
// GNSS engine provide. Until each is built it fails with message 564 naming what is missing, so a
// run that reaches one ends with that reason.
#include "engine/pelkor_ins_worker_thread.h"

namespace Application_PelkorIns
{

bool CPelkorInsWorkerThread::F_gnssEngineIsAvailable()
{
    // Without the GNSS engine adapter there is no engine to load: message 608 tells so.
    return false;
}

bool CPelkorInsWorkerThread::F_checkParameters(TParameters& /*parameters*/)
{
    return F_reportMissingStep("parameter check");
}

bool CPelkorInsWorkerThread::F_openInputFiles(TParameters& /*parameters*/)
{
    return F_reportMissingStep("opening the input data files");
}

bool CPelkorInsWorkerThread::F_createReaders(TParameters& /*parameters*/)
{
    return F_reportMissingStep("data readers");
}

uint32_t CPelkorInsWorkerThread::F_countGnssEngineSensors(const TParameters& /*parameters*/)
{
    return 0;
}

bool CPelkorInsWorkerThread::F_searchUtcSynchronisation(TParameters& /*parameters*/, bool& /*originDefaulted*/)
{
    return F_reportMissingStep("UTC synchronisation search");
}

bool CPelkorInsWorkerThread::F_createSensorAdapters(TParameters& /*parameters*/)
{
    return F_reportMissingStep("aiding sensor adapters");
}

bool CPelkorInsWorkerThread::F_detectImuFrequency(TParameters& /*parameters*/, int32_t& /*equipmentType*/,
                                                  int32_t& /*sensorFrame*/, uint32_t& /*frequency*/)
{
    return F_reportMissingStep("IMU frequency detection");
}

bool CPelkorInsWorkerThread::F_checkVornaVersion()
{
    return F_reportMissingStep("VORNA version check");
}

bool CPelkorInsWorkerThread::F_initializeVorna(TParameters& /*parameters*/, int32_t /*equipmentType*/,
                                               int32_t /*sensorFrame*/, int32_t /*vehicleType*/,
                                               uint32_t /*frequency*/, int32_t& /*systemType*/)
{
    return F_reportMissingStep("VORNA initialisation");
}

bool CPelkorInsWorkerThread::F_hasDefaultZuptStatus(const TParameters& /*parameters*/, int32_t /*equipmentType*/,
                                                    int32_t /*systemType*/)
{
    return true;
}

bool CPelkorInsWorkerThread::F_prepareSmoothingData(TParameters& /*parameters*/)
{
    return F_reportMissingStep("smoothing data files");
}

bool CPelkorInsWorkerThread::F_checkGnssEngineVersion()
{
    return F_reportMissingStep("GNSS engine version check");
}

bool CPelkorInsWorkerThread::F_startGnssWorker(int32_t /*dynamicsMode*/, bool /*closeCoupling*/)
{
    return F_reportMissingStep("GNSS engine worker");
}

bool CPelkorInsWorkerThread::F_prepareSigilCollector(double /*span*/, double /*rate*/)
{
    return F_reportMissingStep("SIGIL data collector");
}

bool CPelkorInsWorkerThread::F_readFirstImuTime(Business_Processing::CProcessingTime& /*time*/)
{
    // Message 581 names what failed.
    return false;
}

bool CPelkorInsWorkerThread::F_readLastImuTime(Business_Processing::CProcessingTime& /*time*/)
{
    // Message 582 names what failed.
    return false;
}

bool CPelkorInsWorkerThread::F_loadGnssFiles(TParameters& /*parameters*/)
{
    return F_reportMissingStep("GNSS file loading");
}

bool CPelkorInsWorkerThread::F_checkRoverFile()
{
    return F_reportMissingStep("GNSS rover file check");
}

bool CPelkorInsWorkerThread::F_areGnssTimesConsistent(const Tools_DateTime::CDateTime& /*utcStart*/,
                                                      const Tools_DateTime::CDateTime& /*utcEnd*/)
{
    return true;
}

bool CPelkorInsWorkerThread::F_prepareRoverFile(const Tools_DateTime::CDateTime& /*utcStart*/,
                                                const Tools_DateTime::CDateTime& /*utcEnd*/,
                                                bool /*bothEndsUndefined*/)
{
    return F_reportMissingStep("GNSS rover file preparation");
}

bool CPelkorInsWorkerThread::F_mergeBaseStations(TParameters& /*parameters*/, const std::string& /*mergedPath*/)
{
    return F_reportMissingStep("GNSS base station merge");
}

bool CPelkorInsWorkerThread::F_createOutputs(TParameters& /*parameters*/, uint32_t /*frequency*/,
                                             bool /*originDefaulted*/)
{
    return F_reportMissingStep("output files");
}

bool CPelkorInsWorkerThread::F_startFromEnd(TParameters& /*parameters*/)
{
    return F_reportMissingStep("start processing from end");
}

bool CPelkorInsWorkerThread::F_runForwardPass(TParameters& /*parameters*/, int32_t /*equipmentType*/,
                                              int32_t /*systemType*/, bool& /*aborted*/,
                                              const Business_Processing::CProcessingTime& /*start*/,
                                              const Business_Processing::CProcessingTime& /*end*/)
{
    return F_reportMissingStep("forward pass");
}

bool CPelkorInsWorkerThread::F_hasBackwardTemporaryFile()
{
    return false;
}

bool CPelkorInsWorkerThread::F_switchBackwardData()
{
    return F_reportMissingStep("backward data switch");
}

bool CPelkorInsWorkerThread::F_runSmoothingPass(TParameters& /*parameters*/, bool& /*aborted*/)
{
    return F_reportMissingStep("smoothing pass");
}

bool CPelkorInsWorkerThread::F_writeHeave(TParameters& /*parameters*/)
{
    return F_reportMissingStep("heave output");
}

void CPelkorInsWorkerThread::P_stopGnssEngine()
{
}

void CPelkorInsWorkerThread::P_abandonGnssMerge()
{
}

void CPelkorInsWorkerThread::P_deleteRunObjects()
{
}

} // namespace Application_PelkorIns

#pragma once

// The state of one analysis run, shared by the worker's source files.

#include "analyser/trackscan_worker_thread.h"
#include "business/templates/udt_field_data_source.h"

#include <memory>
#include <vector>

namespace Application_Trackscan
{

struct CTrackscanWorkerThread::_S_analysis
{
    explicit _S_analysis(CTrackscanWorkerThread& worker);

    Business_DataIO::CUdtInputFiles m_inputs;
    // Declared after the input files: it reads their channels and goes first.
    Business_DataIO::CUdtDataEngine m_engine;
    Business_DataIO::CUdtUserDefinedTemplate m_template;
    Business_DataIO::CUdtRecord* m_record = nullptr;
    // The record's data-source fields that the engine reads, in record order.
    std::vector<const Business_DataIO::CUdtFieldDataSource*> m_boundFields;
    // For each bound field, whether it is an IMU value of the IMU check.
    std::vector<bool> m_imuMeasurements;
};

} // namespace Application_Trackscan

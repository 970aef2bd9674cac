#pragma once

#include "business/data_model/adaptor_library.h"

namespace PelkorIns::Business_Project
{

// The engine's adaptor library: the GUI's kinds without "temperature".
class CAdaptorLibrary : public ::Business_Project::CAdaptorLibrary
{
  public:
    CAdaptorLibrary() : ::Business_Project::CAdaptorLibrary(E_build::E_engine) {}
};

} // namespace PelkorIns::Business_Project

// Exports that fill the records a caller completes before VORNA_Initialize.
#include <cmath>
#include <cstring>

#include "vorna/geodesy.h"
#include "vorna/vorna.h"
#include "vorna/vorna_state.h"

namespace {

// One row of the system-model table.
struct SystemModelRow {
  // Number a caller passes to VORNA_InitializeInitStructure; findModel looks rows up by it.
  std::int32_t model;
  std::int32_t systemType;
  std::int32_t applicationType;
  std::int32_t imuKind;
  std::int32_t noiseClass;
  std::int32_t platformMount;
  // Number kept in the configuration for this model. It equals model except in two rows: 24 is
  // stored as 6 and 36 as 32.
  std::int32_t storedModel;
};

constexpr SystemModelRow kSystemModels[] = {
    {1, 2, 0, 1, 1, 0, 1},   {2, 2, 0, 1, 2, 0, 2},   {3, 0, 0, 1, 2, 0, 3},   {4, 0, 0, 1, 1, 0, 4},
    {5, 0, 0, 1, 2, 0, 5},   {6, 1, 1, 2, 3, 0, 6},   {7, 1, 0, 1, 1, 1, 7},   {8, 1, 0, 1, 2, 0, 8},
    {9, 1, 0, 1, 2, 0, 9},   {10, 0, 0, 1, 1, 0, 10}, {11, 1, 0, 1, 2, 0, 11}, {12, 0, 0, 1, 1, 1, 12},
    {13, 3, 0, 1, 2, 0, 13}, {14, 4, 0, 1, 2, 0, 14}, {15, 3, 0, 1, 1, 0, 15}, {16, 1, 0, 1, 1, 0, 16},
    {17, 0, 0, 6, 4, 0, 17}, {18, 4, 0, 6, 4, 0, 18}, {19, 1, 0, 6, 4, 1, 19}, {20, 1, 1, 2, 3, 0, 20},
    {21, 3, 1, 1, 1, 0, 21}, {22, 3, 1, 1, 2, 0, 22}, {23, 3, 1, 1, 2, 0, 23}, {24, 1, 1, 2, 3, 0, 6},
    {25, 1, 0, 6, 4, 0, 25}, {26, 1, 0, 6, 4, 1, 26}, {27, 1, 1, 2, 6, 0, 27}, {28, 1, 0, 6, 4, 0, 28},
    {29, 1, 0, 1, 2, 0, 29}, {30, 3, 1, 6, 4, 0, 30}, {31, 1, 0, 1, 1, 0, 31}, {36, 0, 0, 9, 1, 0, 32},
};

// Linear search that hands out a pointer into the constant table, so the result stays valid and is
// not to be freed. Numbers without a row, such as 32 to 35, give null.
const SystemModelRow* findModel(std::int32_t model) {
  for (const auto& row : kSystemModels) {
    if (row.model == model) return &row;
  }
  return nullptr;
}

// Fallback 0 covers system type 0 as well as unlisted values. Model 13 has system type 3 and so
// gets vehicle type 1; model 14 has system type 4 and gets 3.
std::int32_t vehicleTypeOfSystemType(std::int32_t systemType) {
  switch (systemType) {
    case 1:
    case 2: return 2;
    case 3:
    case 5: return 1;
    case 4: return 3;
    default: return 0;
  }
}

}  // namespace

extern "C" {

// Besides filling the caller's record, this writes the requested and stored model numbers into the
// library state, so with several records the last call decides what the configuration holds.
VORNA_API VORNA_Status VORNA_InitializeInitStructure(VORNA_InitStructure* init, int32_t systemModel) {
  if (init == nullptr) {
    return VORNA_STATUS_BAD_PARAMETER;
  }
  VornaState& state = vorna_state();
  // The clearing has to come before the defaults below. It also supplies the zero classes of a
  // model that has no row.
  std::memset(init, 0, sizeof(*init));
  init->imuRate = 100;
  init->reserved1 = 1;
  init->systemModel = systemModel;
  init->smoothingFactor = 0.01;
  state.configuration.systemTypeRequested = systemModel;

  const SystemModelRow* row = findModel(systemModel);
  if (row != nullptr) {
    init->systemType = row->systemType;
    init->applicationType = row->applicationType;
    init->imuKind = row->imuKind;
    init->noiseClass = row->noiseClass;
    init->platformMount = row->platformMount;
    state.configuration.systemModel = row->storedModel;
  } else {
    // An unlisted model is not an error: the call still returns OK, with system type, IMU kind and
    // noise class left at 0.
    state.configuration.systemModel = 0;
  }
  // Derived after the row is copied, because it reads the system type just stored in the record.
  init->vehicleType = vehicleTypeOfSystemType(init->systemType);
  init->altitudeMode = init->applicationType == 1 ? 1 : 0;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_InitializeExtendedInitStructure(VORNA_ExtendedInitStructure* extended) {
  if (extended == nullptr) {
    return VORNA_STATUS_BAD_PARAMETER;
  }
  // These are the current uncertainties, not the load values. After a VORNA_Initialize they are
  // those of that run, until VORNA_PreInitialize restores them.
  const InitialUncertainty& u = vorna_state().libraryConstants.initialUncertainty;
  std::memset(extended, 0, sizeof(*extended));
  // The library keeps this value as an angle and the record holds metres; at load the product is
  // 50 m. storeInitialUncertainties divides by the same axis.
  extended->horizontalPositionSd = u.horizontalPosition * vorna_earth::kSemiMajorAxis;
  extended->altitudeSd = u.altitude;
  for (int k = 0; k < 3; ++k) extended->velocitySd[k] = u.velocity[k];
  extended->levelSd = u.level;
  // One of the two terms is zero, at load and after storeInitialUncertainties, so the root gives
  // back the other one: 60 deg and 0 give 60 deg.
  extended->headingSd =
      std::sqrt(u.headingAligned * u.headingAligned + u.headingNotAligned * u.headingNotAligned);
  extended->extraSd1 = u.extraSd1;
  extended->extraSd2 = u.extraSd2;
  extended->headingAlignment = 1;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_InitializeZuptDescriptor(VORNA_ZuptDescriptor* descriptor) {
  if (descriptor == nullptr) {
    return VORNA_STATUS_BAD_PARAMETER;
  }
  std::memset(descriptor, 0, sizeof(*descriptor));
  descriptor->mode = 2;
  descriptor->noiseSd = 0.0001;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_PrepareSigilDataInitialize(VORNA_PrepareSigilData* data) {
  if (data == nullptr) {
    return VORNA_STATUS_BAD_PARAMETER;
  }
  std::memset(data, 0, sizeof(*data));
  // A copy of the period at the time of the call; a later VORNA_Initialize with another IMU rate
  // does not reach a record already filled.
  data->imuPeriod = vorna_state().configuration.imuPeriod;
  return VORNA_STATUS_OK;
}

}  // extern "C"

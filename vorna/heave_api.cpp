// Heave exports: the module's geometry and its published records.
#include "vorna/core/vector3.h"
#include "vorna/heave_module.h"
#include "vorna/vorna.h"
#include "vorna/vorna_state.h"

namespace {

// Guards the index into the published records; the getters below call it before touching them.
bool isHeavePoint(int32_t point) { return point >= 0 && point < kHeavePointCount; }

}  // namespace

extern "C" {

VORNA_API VORNA_Status VORNA_SetCenterOfGravity(const double* centre) {
  HeaveModuleState* h = vorna_state().heap.heaveModule.get();
  // The pointer is tested before the module, so a null argument gives BAD_PARAMETER even before
  // initialisation.
  if (centre == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  if (h == nullptr) return VORNA_STATUS_BAD_INITIALIZATION;  // the module exists from VORNA_Initialize on
  // The centre is kept twice: as given for the lever arms in leverInLevel, and negated as the arm
  // that transferToCentreOfGravity uses. Both copies have to change together, or the specific
  // force and the point positions would refer to different centres.
  for (int i = 0; i < 3; ++i) {
    h->centreOfGravity[i] = centre[i];
    h->centreRecord.negatedCentreOfGravity[i] = -centre[i];
  }
  h->centreOfGravity[3] = 0.0;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetCenterOfGravity(double* centre) {
  const HeaveModuleState* h = vorna_state().heap.heaveModule.get();
  if (centre == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  if (h == nullptr) return VORNA_STATUS_BAD_INITIALIZATION;
  vorna_copy3(h->centreOfGravity, centre);
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_SetHeaveLeverArm(int32_t index, const double* leverArm) {
  HeaveModuleState* h = vorna_state().heap.heaveModule.get();
  if (leverArm == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  if (h == nullptr) return VORNA_STATUS_BAD_INITIALIZATION;
  // An index outside the stored arms is accepted and changes nothing; the status does not tell the
  // caller.
  if (index < 0 || index >= kHeaveLeverArmCount) return VORNA_STATUS_OK;  // point 4 is the IMU itself
  vorna_copy3(leverArm, h->leverArms[index]);
  h->leverArms[index][3] = 0.0;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetHeaveLeverArm(int32_t index, double* leverArm) {
  const HeaveModuleState* h = vorna_state().heap.heaveModule.get();
  if (leverArm == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  if (h == nullptr) return VORNA_STATUS_BAD_INITIALIZATION;
  // Here an index outside the range falls back to arm 0, again with an OK status.
  if (index < 0 || index >= kHeaveLeverArmCount) index = 0;
  vorna_copy3(h->leverArms[index], leverArm);
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetRealTimeHeave(int32_t point, double* values) {
  if (!isHeavePoint(point)) return VORNA_STATUS_BAD_PARAMETER;
  if (values == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  // The order is vertical, x and y displacement, then the three rates in the same order.
  // vorna_heavePublish leaves them at zero while the heave is not valid.
  const HeaveRecord& r = vorna_state().heave.published[point][kRealTimeHeave];
  for (int i = 0; i < 6; ++i) values[i] = r.v[i];
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetDelayedHeave(int32_t point, double* values) {
  if (!isHeavePoint(point)) return VORNA_STATUS_BAD_PARAMETER;
  if (values == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  const HeaveRecord& r = vorna_state().heave.published[point][kDelayedHeave];
  // The caller's array needs room for seven values. Only heave [0], its rate [3] and the deviation
  // field [6] carry data; the rest become 0.
  for (int i = 0; i < 7; ++i) values[i] = 0.0;
  values[0] = r.v[0];
  values[3] = r.v[3];
  values[6] = r.v[6];
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetRealTimeHeave_Delayed(int32_t point, double* values) {
  if (!isHeavePoint(point)) return VORNA_STATUS_BAD_PARAMETER;
  if (values == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  const HeaveRecord& r = vorna_state().heave.published[point][kDelayedRealTimeHeave];
  // Same layout as the delayed heave, but elements 1, 2, 4 and 5 are not written and keep what the
  // caller had there.
  values[0] = r.v[0];
  values[3] = r.v[3];
  values[6] = r.v[6];
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_SetHeaveComputation(int32_t enabled) {
  if (enabled != 0 && enabled != 1) return VORNA_STATUS_BAD_PARAMETER;
  // The configuration stores the opposite sense, so a 0 there means the computation is on.
  vorna_state().configuration.heaveComputationOff = enabled == 0 ? 1 : 0;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetHeaveComputation(int32_t* enabled) {
  if (enabled == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  *enabled = vorna_state().configuration.heaveComputationOff != 0 ? 0 : 1;
  return VORNA_STATUS_OK;
}

VORNA_API VORNA_Status VORNA_GetHeaveStatus(int32_t* status) {
  if (status == nullptr) return VORNA_STATUS_BAD_PARAMETER;
  // Without a module the answer is the not-valid bit; with one, the other status bits are masked
  // out.
  const HeaveModuleState* h = vorna_state().heap.heaveModule.get();
  *status = h == nullptr ? kHeaveNotValid : (h->status & kHeaveNotValid);
  return VORNA_STATUS_OK;
}

}  // extern "C"

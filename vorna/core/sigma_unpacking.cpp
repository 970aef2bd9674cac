#include "vorna/core/sigma_unpacking.h"

void vorna_unpackSigmaColumns(const double* sigmaPoints, const MatrixSize& size,
                              const std::uint8_t* stateGroupEstimated, std::int32_t errorModel,
                              std::uint16_t sigmaPointCount, SigmaPointQuantities& out) {
  static constexpr std::uint8_t kNone[kStateGroupCount] = {};
  SigmaUnpackInputs in{};
  in.sigmaPoints = sigmaPoints;
  in.size.rows = size.rows;
  in.size.columns = sigmaPointCount < size.columns ? sigmaPointCount : size.columns;
  in.columnStride = size.rows;
  in.consideredGroups = kNone;
  in.estimatedGroups = stateGroupEstimated;
  in.positionForm = errorModel;
  in.noiseBlocks = kNone;
  in.stateCount = static_cast<std::uint16_t>(size.rows);
  in.singleColumn = false;
  vorna_unpackSigmaPoints(in, out);
}

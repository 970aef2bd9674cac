#pragma once

#include "foundation/business_object.h"

#include <string>

namespace Business_DataIO
{

class CUdtDataSource;
class CUdtSpatialReference;
class CUdtVariable;

// Transforms the X, Y (and Z) fields of a data source from one spatial reference to another into
// record variables. Z is optional on both sides.
class CUdtCoordinateTransformation : public Business::CBusinessObject
{
  public:
    CUdtCoordinateTransformation(const CUdtSpatialReference& source, const CUdtSpatialReference& target,
                                 const CUdtDataSource& dataSource, const std::string& sourceX,
                                 const std::string& sourceY, const std::string& sourceZ,
                                 const CUdtVariable& targetX, const CUdtVariable& targetY,
                                 const CUdtVariable* targetZ)
        : m_source(&source), m_target(&target), m_dataSource(&dataSource), m_sourceX(sourceX),
          m_sourceY(sourceY), m_sourceZ(sourceZ), m_targetX(&targetX), m_targetY(&targetY), m_targetZ(targetZ)
    {
    }

    const CUdtSpatialReference& F_getSourceReference() const { return *m_source; }
    const CUdtSpatialReference& F_getTargetReference() const { return *m_target; }
    const CUdtDataSource& F_getDataSource() const { return *m_dataSource; }
    const std::string& F_getSourceX() const { return m_sourceX; }
    const std::string& F_getSourceY() const { return m_sourceY; }
    const std::string& F_getSourceZ() const { return m_sourceZ; }
    const CUdtVariable& F_getTargetX() const { return *m_targetX; }
    const CUdtVariable& F_getTargetY() const { return *m_targetY; }
    // Null when the transformation has no Z output.
    const CUdtVariable* F_getTargetZ() const { return m_targetZ; }

  private:
    const CUdtSpatialReference* m_source;
    const CUdtSpatialReference* m_target;
    const CUdtDataSource* m_dataSource;
    std::string m_sourceX;
    std::string m_sourceY;
    std::string m_sourceZ;
    const CUdtVariable* m_targetX;
    const CUdtVariable* m_targetY;
    const CUdtVariable* m_targetZ;
};

} // namespace Business_DataIO

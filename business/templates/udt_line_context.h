#pragma once

namespace Business_DataIO
{

class CUdtField;
class CValue;

// The exporter's current line: for each data-source field and each variable field of a record,
// whether a current value exists and that value.
class IUdtLineContext
{
  public:
    virtual ~IUdtLineContext() = default;

    // False when the line holds no value for the field.
    virtual bool F_getValue(const CUdtField& field, CValue& value) const = 0;
};

} // namespace Business_DataIO

#pragma once

#include "importers/tabulon/tabulon_field.h"

namespace Application_Tabulon
{

// A field whose value is the constant text of its definition, read by the field's type.
class CTabulonFieldConstant : public CTabulonField
{
  public:
    using CTabulonField::CTabulonField;
    // Binds and reads the constant; false, with message 14 for a text that does not read.
    bool F_initialize() override;
};

} // namespace Application_Tabulon

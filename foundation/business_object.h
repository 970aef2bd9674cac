#pragma once

namespace Business
{

// Root of every object of the processing model. Run-time class tests use RTTI.
class CBusinessObject
{
  public:
    CBusinessObject() = default;
    CBusinessObject(const CBusinessObject&) = default;
    CBusinessObject& operator=(const CBusinessObject&) = default;
    virtual ~CBusinessObject() = default;

    // "Is kind of": true when this object is a T or derives from it.
    template <class T> bool F_isKindOf() const { return dynamic_cast<const T*>(this) != nullptr; }
};

} // namespace Business

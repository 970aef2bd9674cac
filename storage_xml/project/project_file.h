#pragma once

namespace Storage_Xml
{

// The engine's base of project-file readers.
class CProjectFile
{
  public:
    virtual ~CProjectFile() = default;

  protected:
    CProjectFile() = default;
    CProjectFile(const CProjectFile&) = default;
    CProjectFile& operator=(const CProjectFile&) = default;
};

} // namespace Storage_Xml

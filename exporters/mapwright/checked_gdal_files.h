#pragma once

#include <string>

namespace Application_Mapwright
{

// The files of a data set that GDAL writes under one folder, each write checked.
//
// Several of GDAL's vector writers (GeoJSON, KML, GML among them) do not look at what their writes
// answer: on a full disk they close a file cut at the last block that fitted and report nothing.
// GDAL is therefore given the data set's path under a file handler of this program's own (the
// prefix "/vsichecked/"), which hands every operation to GDAL's own file access and remembers the
// first write, flush, truncation or close under the folder that failed, with the system's text.
// A folder may also go under a name of the handler's own, a number, for the writers that parse the
// paths they are given (the archives': a folder "x.zip", a name holding ".ods" or ".xlsx" is taken
// for an archive), so that no name of the user's reaches their parsing.
//
// The handler is installed in GDAL once per process; the folders watched are looked up under a lock,
// so that an object may live on any thread. One object per folder.
class CCheckedGdalFiles
{
  public:
    // Watches the files under folder (an absolute path) until the object is destroyed.
    explicit CCheckedGdalFiles(std::string folder);
    ~CCheckedGdalFiles();
    CCheckedGdalFiles(const CCheckedGdalFiles&) = delete;
    CCheckedGdalFiles& operator=(const CCheckedGdalFiles&) = delete;

    // The name under which GDAL writes the file of that (absolute) path.
    static std::string F_checkedPath(const std::string& path);
    // The name under which GDAL writes and reads the file of that name in the folder, free of the
    // folder's own path.
    std::string F_aliasPath(const std::string& name) const;

    // The first failure of a file under the folder: its path and the system's text of the failure.
    // False when every operation so far succeeded.
    bool F_getFailure(std::string& path, std::string& text) const;

  private:
    std::string m_folder;
    std::string m_alias;
};

} // namespace Application_Mapwright

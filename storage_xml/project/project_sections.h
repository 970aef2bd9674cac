#pragma once

#include "storage_xml/project/project_image.h"

namespace Storage_Xml
{

class CCormalInsProjectFile;

// Reads the sections of the project (the context's current node is its root) in their fixed
// order into the image, handing each record to its conversion; false at the first refusal.
bool F_readProjectSections(CProjectImage& image, CCormalInsProjectFile& context);

} // namespace Storage_Xml

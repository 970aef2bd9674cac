#pragma once

#include <string>

namespace Storage_Xml
{

// Applies the XSL style sheet to the XML file and writes the result to the output file (created or
// truncated). False when the XML file or the style sheet does not load, the transformation fails
// or the output cannot be written; a failed write removes the partial file it had written (never
// a device or a link named as the output). The sheet may read local files but neither reach the network nor
// write files (Platform::CXsltStyleSheet).
bool F_transformToFile(const std::string& xmlPath, const std::string& styleSheetPath,
                       const std::string& outputPath);

} // namespace Storage_Xml

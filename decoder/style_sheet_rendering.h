#pragma once

#include <string>

namespace Application_PelkorDecode
{

// Renders a configuration log (xmlPath) into its HTML page (htmlPath) with the style sheet of the
// settings. A relative style-sheet path is taken from the decoder program's folder, not from the
// current folder. When no style sheet exists there nothing happens; the rendering never reports
// and never stops the decoding, and a rendering that fails leaves no HTML file. True when the page
// was written.
bool P_resolveStyleSheetPath(const std::string& htmlPath, const std::string& xmlPath,
                             const std::string& styleSheetPath);

// The style sheet that P_resolveStyleSheetPath reads for that setting; empty for an empty one.
std::string F_styleSheetFile(const std::string& styleSheetPath);
// True when that setting names a style sheet that exists, so that a page is to be rendered.
bool F_hasStyleSheet(const std::string& styleSheetPath);

} // namespace Application_PelkorDecode

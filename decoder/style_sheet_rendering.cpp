/*
 * Turns the style-sheet setting into a path, checks that a file is there, and only then runs the
 * XML transformation of the log.
 */
#include "decoder/style_sheet_rendering.h"

#include "decoder/program_path.h"
#include "storage_xml/dom/xml_transform.h"

#include <filesystem>

namespace Application_PelkorDecode
{

std::string F_styleSheetFile(const std::string& styleSheetPath)
{
    std::filesystem::path sheet(styleSheetPath);
    if (!sheet.empty() && sheet.is_relative())
    {
        // With the program folder /opt/dec, the setting ../xsl/log.xsl becomes /opt/xsl/log.xsl;
        // an absolute or empty setting is left as it is.
        const std::string folder = F_getProgramFolder();
        if (!folder.empty())
            sheet = (std::filesystem::path(folder) / sheet).lexically_normal();
    }
    return sheet.string();
}

bool F_hasStyleSheet(const std::string& styleSheetPath)
{
    const std::filesystem::path sheet(F_styleSheetFile(styleSheetPath));
    // With the error code passed in, a path that cannot be examined counts as no style sheet
    // instead of throwing.
    std::error_code error;
    return !sheet.empty() && std::filesystem::is_regular_file(sheet, error);
}

bool P_resolveStyleSheetPath(const std::string& htmlPath, const std::string& xmlPath,
                             const std::string& styleSheetPath)
{
    if (!F_hasStyleSheet(styleSheetPath))
        return false;
    return Storage_Xml::F_transformToFile(xmlPath, F_styleSheetFile(styleSheetPath), htmlPath);
}

} // namespace Application_PelkorDecode

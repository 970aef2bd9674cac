/*
 * Supplies the output back-end's destructor and the default list of written files, which is the
 * output path alone.
 */
#include "decoder/output_generator.h"

namespace Application_PelkorDecode
{

COutputGenerator::~COutputGenerator() = default;

std::vector<std::string> COutputGenerator::F_getOutputPaths(const std::string& output,
                                                            const std::vector<std::string>&) const
{
    return {output};
}

} // namespace Application_PelkorDecode

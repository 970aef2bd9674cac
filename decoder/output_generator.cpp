#include "decoder/output_generator.h"

namespace Application_PelkorDecode
{

COutputGenerator::~COutputGenerator() = default;

} // namespace Application_PelkorDecode

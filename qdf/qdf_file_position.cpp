/*
 * Takes a file's current position as a plain number, 0 when closed.
 */
#include "qdf/qdf_file_position.h"

#include "qdf/qdf_file.h"

namespace Storage_Qdf
{

CQdfFilePosition::CQdfFilePosition(const CQdfFile& file)
    : m_position(file.F_isOpen() ? file.F_getPosition() : 0)
{
}

} // namespace Storage_Qdf

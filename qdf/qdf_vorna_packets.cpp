/*
 * Turns a status code into fixed text through a plain switch; negative codes also fall to the
 * default.
 */
#include "qdf/qdf_vorna_packets.h"

namespace Storage_Qdf_Vorna
{

std::string F_statusName(std::int32_t status)
{
    switch (status)
    {
    case 0:
        return "ok";
    case 1:
        return "error";
    case 2:
        return "bad parameter";
    case 3:
        return "bad initialization";
    default:
        return "unknown status";
    }
}

} // namespace Storage_Qdf_Vorna

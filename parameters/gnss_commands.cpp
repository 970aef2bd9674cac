/*
 * Appends GNSS engine commands in call order; the 50th is taken, the 51st refused.
 */
#include "parameters/gnss_commands.h"

namespace PelkorIns::Business_Processing_Ins
{

bool CGnssCommands::F_addCommand(const std::string& command)
{
    if (m_commands.size() >= s_maxCommands)
        return false;
    m_commands.push_back(command);
    return true;
}

} // namespace PelkorIns::Business_Processing_Ins

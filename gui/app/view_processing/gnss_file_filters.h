#pragma once

// The file dialogs' filters of the GNSS processing's files, in the Qt file dialog's syntax: the
// processing grid, the wizard and the parameters-file import offer the same kinds.
namespace Application_CormalIns_View_Processing
{
// A rover's observations: SBF, or RINEX.
inline constexpr const char* c_roverFileFilter =
    "Input data file (*.sbf *.??_ *.log *.??o *.obs *.rnx);;Septentrio binary file (*.sbf *.??_);;RINEX "
    "observation file (*.??o *.obs *.rnx);;Log files (*.log);;All files (*)";
// A base station's observations.
inline constexpr const char* c_baseStationFileFilter =
    "Input data file (*.sbf *.??_ *.??o *.obs *.rnx);;Septentrio binary files (*.sbf *.??_);;RINEX "
    "observation "
    "file (*.??o *.obs *.rnx);;All files (*)";
} // namespace Application_CormalIns_View_Processing

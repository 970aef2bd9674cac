#pragma once

namespace Business
{

// Options passed by reference through a whole check walk.
struct _S_checkOptions
{
    // True when the processing view shows the advanced filter parameters; the engine passes false.
    bool m_advancedParameters = false;
};

} // namespace Business

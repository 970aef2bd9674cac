#pragma once

#include "business/rules/numerical_input.h"
#include "business/time/processing_time.h"
#include "business/time/processing_time_adaptor.h"
#include "business/time/user_processing_period.h"
#include "platform/xml_element.h"
#include "storage_xml/project/cormal_ins_project_file.h"

#include <string>

// Processing times and validity periods of a GUI project file ("from" and "to" attributes).
namespace Storage_Xml
{

using TProcessingTimeInput =
    Business_UserInterface_Text::CNumericalInput<Business_Processing::CProcessingTime>;

// A new end of a period: empty text, not set, the undefined time, valid.
TProcessingTimeInput F_newProcessingTimeInput();

// Reads the attribute with the processing-time adaptor: (text, set, time, valid) when it reads,
// (text, set, not valid) when it does not. A set text gets the file's decimal separator in place
// of the adaptor's. False only when the attribute is absent.
bool F_readProcessingTimeAttribute(const Platform::CXmlElement& node, const std::string& name,
                                   const Business_Project::CProcessingTimeAdaptor& adaptor,
                                   const std::string& fileDecimalSeparator, TProcessingTimeInput& value);

// The trace fragment of a processing-time value: its text when set, then, when it is valid, its
// tick count when the time is defined.
void P_traceTimeInput(const TProcessingTimeInput& value);

// Reads "from" and "to" of the context's current node into the period, checks it with the engine's
// period rules and sends every violation to the context's notifier as an error. An absent end is
// open; a typed end keeps its signed time; an end that does not read stays not valid, so that the
// check reports it. Answers the check's result.
bool F_readPeriod(CCormalInsProjectFile& context, Business_Processing::CUserProcessingPeriod& period);

} // namespace Storage_Xml

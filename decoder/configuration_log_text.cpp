#include "decoder/configuration_log_text.h"

#include "decoder/pelkor_records.h"
#include "foundation/date_time_adaptor.h"
#include "storage_xml/dom/xml_document_functions.h"

#include <charconv>
#include <map>

namespace Application_PelkorDecode::ConfigurationLog
{

using Platform::CXmlElement;

std::string F_general(double value, int precision)
{
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, precision);
    return std::string(text, result.ptr);
}

std::string F_floatText(float value)
{
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

CXmlElement F_text(const CXmlElement& parent, const char* name, const std::string& text)
{
    const CXmlElement element = Storage_Xml::F_appendChildElement(parent, name);
    Storage_Xml::F_setNodeText(element, text);
    return element;
}

std::string F_isoDate(const Tools_DateTime::CDateTime& date, int decimals)
{
    Business_UserInterface_Text::CDateTimeAdaptor adaptor;
    adaptor.P_initIso(decimals);
    std::string text;
    adaptor.F_format(date, text, decimals);
    return text;
}

void P_writeSoundVelocityProfile(const CXmlElement& configuration,
                                 const std::vector<std::vector<std::uint8_t>>& records)
{
    namespace P = Communication_Protocol_Pelkor;
    std::map<float, float> profile;
    for (const std::vector<std::uint8_t>& entry : records)
    {
        if (entry.empty())
            continue;
        P::_S_usblSvpInterfaceV01 layer;
        P::P_decode(entry.data(), layer);
        profile[layer.depth] = layer.soundVelocity;
    }
    if (profile.empty())
        return;
    const CXmlElement element = Storage_Xml::F_appendChildElement(configuration, "soundVelocityProfile");
    const auto write = [&](float depth, float velocity)
    {
        const CXmlElement interface = Storage_Xml::F_appendChildElement(element, "interface");
        Storage_Xml::F_setAttribute(interface, "depth", F_floatText(depth));
        Storage_Xml::F_setAttribute(interface, "soundVelocity", F_floatText(velocity));
    };
    // A run of one velocity keeps only its first and last interface.
    const std::pair<const float, float>* previous = nullptr;
    bool heldBack = false;
    for (const auto& layer : profile)
    {
        if (previous == nullptr)
            write(layer.first, layer.second);
        else if (layer.second == previous->second)
            heldBack = true;
        else
        {
            if (heldBack)
                write(previous->first, previous->second);
            heldBack = false;
            write(layer.first, layer.second);
        }
        previous = &layer;
    }
    if (heldBack)
        write(previous->first, previous->second);
}

} // namespace Application_PelkorDecode::ConfigurationLog

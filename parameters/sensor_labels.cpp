#include "parameters/sensor_labels.h"

#include "business/sensors/dvl.h"

#include <set>
#include <string_view>

namespace PelkorIns
{

namespace
{

constexpr std::size_t c_maxLabelLength = Business_Inertial::CAidingSensor::c_maxLabelLength;

// Base letters of U+00C0 to U+00FF and of U+0100 to U+017F ("_" where there is no letter).
constexpr std::string_view c_latin1 = "AAAAAAACEEEEIIIIDNOOOOO_OUUUUYTsaaaaaaaceeeeiiiidnooooo_ouuuuyty";
constexpr std::string_view c_latinExtendedA =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiIiJjKkkLlLlLlLlLlNnNnNnnNn"
    "OoOoOoOoRrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";
static_assert(c_latin1.size() == 0x40 && c_latinExtendedA.size() == 0x80);

bool F_isLabelCharacter(char32_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

char F_fold(char32_t c)
{
    if (F_isLabelCharacter(c))
        return static_cast<char>(c);
    if (c >= 0xC0 && c < 0x100)
        return c_latin1[c - 0xC0];
    if (c >= 0x100 && c < 0x180)
        return c_latinExtendedA[c - 0x100];
    return '_';
}

// The next character of UTF-8 text; a byte that starts no valid sequence is one character of its
// own (it cannot be folded anyway).
char32_t F_nextCharacter(const std::string& text, std::size_t& at)
{
    const auto lead = static_cast<unsigned char>(text[at++]);
    std::size_t length = 0;
    char32_t c = lead;
    if (lead >= 0xC2 && lead < 0xE0)
        length = 1, c = lead & 0x1F;
    else if (lead >= 0xE0 && lead < 0xF0)
        length = 2, c = lead & 0x0F;
    else if (lead >= 0xF0 && lead < 0xF5)
        length = 3, c = lead & 0x07;
    else if (lead >= 0x80)
        return 0xFFFD;
    std::size_t next = at;
    for (std::size_t i = 0; i < length; ++i, ++next)
    {
        if (next >= text.size() || (static_cast<unsigned char>(text[next]) & 0xC0) != 0x80)
            return 0xFFFD;
        c = (c << 6) | (static_cast<unsigned char>(text[next]) & 0x3F);
    }
    at = next;
    return c;
}

const ::Business_Inertial::CDvl* F_asDvl(const Business_Inertial::CAidingSensor& sensor)
{
    return dynamic_cast<const ::Business_Inertial::CDvl*>(&sensor.F_getSensor());
}

} // namespace

std::string F_cleanSensorLabel(const std::string& label)
{
    std::string clean;
    for (std::size_t at = 0; at < label.size() && clean.size() < c_maxLabelLength;)
        clean += F_fold(F_nextCharacter(label, at));
    return clean;
}

bool F_isLaterTrackOfDvl(const Business_Processing_Ins::CPelkorInsParameters& parameters, std::size_t index)
{
    const auto& sensors = parameters.F_getAidingSensors();
    const ::Business_Inertial::CDvl* dvl = F_asDvl(*sensors[index]);
    if (dvl == nullptr || dvl->F_getPartner() == nullptr)
        return false;
    for (std::size_t i = 0; i < index; ++i)
        if (&sensors[i]->F_getSensor() == dvl->F_getPartner())
            return true;
    return false;
}

void P_cleanSensorLabels(Business_Processing_Ins::CPelkorInsParameters& parameters)
{
    const auto& sensors = parameters.F_getAidingSensors();
    std::vector<std::string> cleaned;
    cleaned.reserve(sensors.size());
    for (const auto& sensor : sensors)
        cleaned.push_back(F_cleanSensorLabel(sensor->F_getSensor().F_getLabel()));
    // A number is free when no label of the list has it: a later sensor keeps the label it was given.
    const std::set<std::string> given(cleaned.begin(), cleaned.end());

    std::set<std::string> taken;
    for (std::size_t i = 0; i < sensors.size(); ++i)
    {
        Business_Inertial::CAidingSensor& sensor = *sensors[i];
        if (F_isLaterTrackOfDvl(parameters, i))
        {
            // One sensor with its first track, whose label it takes as it stands: the replacement
            // is the first track's alone, told once.
            const std::string& first = F_asDvl(sensor)->F_getPartner()->F_getLabel();
            if (first != sensor.F_getSensor().F_getLabel())
                sensor.F_getSensor().P_setLabel(first);
            continue;
        }
        std::string label = cleaned[i];
        if (sensor.F_takesPartInLabelUniqueness() && !label.empty())
        {
            for (unsigned number = 2; taken.count(label) != 0; ++number)
            {
                const std::string suffix = "-" + std::to_string(number);
                const std::string numbered = cleaned[i].substr(0, c_maxLabelLength - suffix.size()) + suffix;
                if (taken.count(numbered) == 0 && given.count(numbered) == 0)
                    label = numbered;
            }
            taken.insert(label);
        }
        if (label != sensor.F_getSensor().F_getLabel())
            sensor.P_replaceLabel(label);
    }
}

} // namespace PelkorIns

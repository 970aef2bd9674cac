/*
 * Maps message ids to the engine's English texts and fills in their placeholder. Formatting first
 * looks the text up by id, then passes it with the insert to the platform's formatter. The table
 * is constant and shared by both methods, which keep no state of their own.
 */
#include "parameters/pelkor_ins_message_catalogue.h"

#include "platform/format_message.h"

#include <algorithm>
#include <iterator>

namespace PelkorIns
{

namespace
{

// Pairs an id with its text. The pointer refers to a string literal, so nothing has to be freed
// and it stays valid for the whole run.
struct _S_text
{
    uint32_t m_id;
    const char* m_text;
};

// An id added to MessageId needs an entry here too, otherwise its text comes back empty. The
// numbering has gaps, for example 9005, 9006 and 9028. Entries are in ascending order for the
// reader only, as the lookup does not rely on it. Texts with "%1" or "%2" expect inserts from the
// caller.
const _S_text s_texts[] = {
    {9000, "Heading value not valid."},
    {9001, "Roll value not valid."},
    {9002, "Pitch value not valid."},
    {9003, "Wrong misalignement values."},
    {9004, "Data source not valid."},
    {9007, "Wrong lever arm values"},
    {9008, "XV1 value not valid."},
    {9009, "XV2 value not valid."},
    {9010, "XV3 value not valid."},
    {9011, "Wrong processing parameters."},
    {9012, "Wrong period values."},
    {9013, "The 'from' value is greater or equal to the 'to' value."},
    {9014, "Horizontal accuracy not valid."},
    {9015, "Vertical accuracy not valid."},
    {9016, "Latitude value not valid."},
    {9017, "Longitude value not valid."},
    {9018, "Altitude value not valid."},
    {9019, "Heading accuracy value not valid."},
    {9020, "Roll/pitch accuracy value not valid."},
    {9021, "North speed value not valid."},
    {9022, "East speed value not valid."},
    {9023, "Up speed value not valid."},
    {9024, "North speed deviation value not valid."},
    {9025, "East speed deviation value not valid."},
    {9026, "Up speed deviation value not valid."},
    {9027, "Wrong initial conditions values."},
    {9029, "Wrong modeling values."},
    {9030, "Sigma value not valid."},
    {9031, "Time value not valid."},
    {9032, "Distance value not valid."},
    {9033, "Smooting time value not valid."},
    {9034, "Wrong ZUPT values."},
    {9035, "Wrong altitude mode values."},
    {9037, "Wrong output rate values."},
    {9038, "Frequency value not valid."},
    {9039, "Wrong synchronized output values."},
    {9040, "Wrong GPS aiding sensor values."},
    {9042, "Wrong operation mode values."},
    {9043, "Wrong userSd values."},
    {9044, "Wrong minimumSd values."},
    {9045, "Wrong bias values."},
    {9046, "Scalefactor value not valid."},
    {9047, "XS1 value not valid."},
    {9048, "XS2 value not valid."},
    {9049, "XS3 value not valid."},
    {9050, "Wrong depth aiding sensor values."},
    {9051, "Wrong range meter aiding sensor values."},
    {9052, "Wrong USBL aiding sensor values."},
    {9053, "Wrong EMLOG aiding sensor values."},
    {9054, "Wrong DMI aiding sensor values."},
    {9055, "Wrong DVL aiding sensor values."},
    {9057, "The 'from' member of the period is invalid."},
    {9058, "The 'to' member of the period is invalid."},
    {9059, "Wrong channel label"},
    {9060, "Wrong user label"},
    {9061, "Wrong output label : %1"},
    {9062, "Invalid GNSS base station Id"},
    {9063, "Wrong generic speed sensor values."},
    {9064,
     "Wrong sensor label : %1. The length could not exceed 8 characters or contains invalid characters."},
    {9065, "Duplicated sensor label : %1."},
    {9066, "sensor label '%1' has been replaced by '%2'"},
    {9067, "Wrong navigation mode values."},
    {9068, "Wrong calibration mode values."},
    {9069, "Gps Id reused, or partially filled in configuration file"},
    {9070, "%1 m out of range: a lever arm member lies within 1000 m either way."},
    {9071, "%1 deg out of range: an angle lies within 360 deg either way."},
};

} // namespace

// Searches from the top and takes the first match, so a second entry under the same id would never
// be returned. An unknown id is no error: 9005 gives an empty string.
std::string CPelkorInsMessageCatalogue::F_getText(uint32_t id)
{
    const auto found = std::find_if(std::begin(s_texts), std::end(s_texts),
                                    [id](const _S_text& entry) { return entry.m_id == id; });
    // The end test comes first because the end position must not be dereferenced. The empty
    // std::string also makes the whole expression a string, so the caller receives its own copy of
    // the text.
    return found != std::end(s_texts) ? found->m_text : std::string();
}

// Fills one insert: id 9065 with "DVL1" gives "Duplicated sensor label : DVL1." The text of 9066
// needs two inserts, so its caller fetches it with F_getText and formats it directly. An unknown
// id hands the formatter an empty text.
std::string CPelkorInsMessageCatalogue::F_format(uint32_t id, const std::string& insert)
{
    return Platform::F_formatMessage(F_getText(id), {insert});
}

} // namespace PelkorIns

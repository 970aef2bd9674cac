// Compares navigation results with the sample mission's truth and prints a table of the position
// and heading errors:
//
//   compare_with_truth [--epochs EPOCHS.csv] TRUTH.csv FROM OUTAGE_START OUTAGE_END NAME=FILE.qdf:CHANNEL...
//
// With --epochs, every compared epoch's error is written to EPOCHS.csv as
// "name,time,north,east,up,heading,speedNorth,speedEast,northSd,eastSd,speedNorthSd,speedEastSd,headingSd"
// (s, m, deg, m/s; the deviations the packet's "northingSd", "eastingSd", "speedNorthSd", "speedEastSd"
// and "headingSd", nan without them), for checks of single epochs such as those just after an outage or a
// fix. Epochs before FROM (s, the file's dates) are left out, such as the alignment. Each result row gives
// the horizontal error's RMS and maximum over all epochs, then outside and then inside the outage, the
// heading error's RMS and maximum, and the vertical error's. The channel's packets must have the fields
// "latitude" and "longitude" (degrees, doubles) and may have "heading" (degrees) and "ellipsoidHeight" or
// "altitude" (metres).
#include "qdf/qdf_channel.h"
#include "qdf/qdf_field_def.h"
#include "qdf/qdf_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Reads the truth table once, then takes each NAME=FILE:CHANNEL argument in turn. F_compare walks
// the channel's packets, shifts their dates to the truth's clock, interpolates the truth at that
// time and collects the differences, which F_rms and F_max turn into table cells. Fields are
// looked up by name in the packet definition, so channels with different layouts share the same
// code. A result that cannot be compared costs exit status 1 but not the remaining rows, whereas
// unusable arguments or truth end the run with 2.
constexpr double c_degree = std::numbers::pi / 180.0;
constexpr double c_ticksPerSecond = 1.0e7;
constexpr double c_truthOriginSeconds = 10 * 3600.0; // the sample's UTC origin is 10:00:00

struct _S_truthRow
{
    double t, latitude, longitude, heading, height, speedNorth, speedEast;
};

struct _S_epochError
{
    double t, north, east, up, heading, speedNorth, speedEast, northSd, eastSd, speedNorthSd, speedEastSd,
        headingSd;
};

// Each horizontal error is in all and in exactly one of outside and inside. Heading errors keep
// their sign and vertical ones are absolute; F_rms and F_max give the same answer either way.
// Heading and vertical stay empty when the channel lacks the field.
struct _S_errors
{
    std::vector<double> all, outside, inside, heading, vertical;
    std::vector<_S_epochError> epochs;
};

// Accepts the text only when all of it is one number: "12.5" passes, while "12.5m", " 12.5" and an
// empty cell fail. from_chars ignores the locale, so the decimal separator is a point everywhere.
bool F_parse(const std::string& text, double& value)
{
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// Rows must be in ascending time, because F_truthAt finds its place by binary search.
std::optional<std::vector<_S_truthRow>> F_readTruth(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    // Drops the heading line without looking at it; a file with no line at all is refused here.
    if (!std::getline(in, line))
        return std::nullopt;
    std::vector<_S_truthRow> rows;
    while (std::getline(in, line))
    {
        std::vector<double> values;
        std::stringstream stream(line);
        std::string cell;
        while (std::getline(stream, cell, ','))
        {
            double value = 0.0;
            if (!F_parse(cell, value))
                return std::nullopt;
            values.push_back(value);
        }
        // A blank line yields no cells and so refuses the whole file, as does one cell that is not
        // a number.
        if (values.size() < 8)
            return std::nullopt;
        // The struct has heading before height, so column 7 goes ahead of column 3. Column 6 must
        // be a number but is not kept.
        rows.push_back({values[0], values[1], values[2], values[7], values[3], values[4], values[5]});
    }
    if (rows.size() < 2)
        return std::nullopt;
    return rows;
}

double F_wrapDegrees(double angle)
{
    angle = std::fmod(angle, 360.0);
    if (angle > 180.0)
        angle -= 360.0;
    if (angle < -180.0)
        angle += 360.0;
    return angle;
}

// The truth at t, linear between its rows (10 Hz), or false outside them.
bool F_truthAt(const std::vector<_S_truthRow>& truth, double t, _S_truthRow& out)
{
    // With t inside the table, lower_bound below must find a row, so its result can be used
    // without a check for the end.
    if (t < truth.front().t || t > truth.back().t)
        return false;
    const auto next = std::lower_bound(truth.begin(), truth.end(), t,
                                       [](const _S_truthRow& row, double time) { return row.t < time; });
    // Only a t equal to the first row's time gets here; there is no earlier row to interpolate
    // from.
    if (next == truth.begin())
    {
        out = *next;
        return true;
    }
    const _S_truthRow& a = *(next - 1);
    const _S_truthRow& b = *next;
    // lower_bound gives a.t < t <= b.t, so the divisor cannot be zero. Between rows at 10.0 and
    // 10.1, t = 10.025 gives a weight of 0.25.
    const double w = (t - a.t) / (b.t - a.t);
    // Heading takes the short way round: from 359 to 1 the wrapped step is 2, so halfway is 360
    // rather than 180. The value may leave 0 to 360, which does no harm because F_compare wraps
    // the difference.
    out = {t,
           a.latitude + w * (b.latitude - a.latitude),
           a.longitude + w * (b.longitude - a.longitude),
           a.heading + w * F_wrapDegrees(b.heading - a.heading),
           a.height + w * (b.height - a.height),
           a.speedNorth + w * (b.speedNorth - a.speedNorth),
           a.speedEast + w * (b.speedEast - a.speedEast)};
    return true;
}

// Type 7 is read as an 8-byte double and type 6 as a 4-byte float. Another type, or a field that
// runs past the end of the packet, gives nan. memcpy is used because a field's offset need not be
// aligned.
double F_field(const std::vector<std::uint8_t>& payload, std::uint32_t offset, std::uint8_t type)
{
    if (type == 7 && offset + 8 <= payload.size())
    {
        double value = 0.0;
        std::memcpy(&value, payload.data() + offset, 8);
        return value;
    }
    if (type == 6 && offset + 4 <= payload.size())
    {
        float value = 0.0F;
        std::memcpy(&value, payload.data() + offset, 4);
        return value;
    }
    return std::nan("");
}

struct _S_fieldPlace
{
    std::uint32_t offset = 0;
    std::uint8_t type = 0;
};

// Answers nothing when the definition lacks the name, which lets callers tell an absent optional
// field from one whose value is nan.
std::optional<_S_fieldPlace> F_findField(const Storage_Qdf::CQdfPacketDef& definition,
                                         const std::string& name)
{
    std::uint16_t index = 0;
    _S_fieldPlace place;
    if (!definition.F_getFieldIndex(name, index) || !definition.F_getFieldOffset(index, place.offset))
        return std::nullopt;
    place.type = definition.F_getFieldDef(index)->F_getType();
    return place;
}

// Seconds from 00:00 of the UTC origin of the file, from its first UTC packet; 10:00:00 when absent.
double F_fileOriginSeconds(Storage_Qdf::CQdfFile& file)
{
    Storage_Qdf::CQdfChannel* utc = file.F_getChannelByName("UTC");
    if (!utc)
        return c_truthOriginSeconds;
    const Storage_Qdf::CQdfPacketDef& definition = utc->F_getPacketDef();
    const auto hour = F_findField(definition, "utcHour");
    const auto minute = F_findField(definition, "utcMinute");
    const auto second = F_findField(definition, "utcSecond");
    const auto date = F_findField(definition, "date");
    std::vector<std::uint8_t> payload(65536);
    std::uint32_t count = 0;
    Storage_Qdf::_S_qdfPacketHead head;
    if (!hour || !minute || !second || !date ||
        !utc->F_readNextPacket(payload.data(), static_cast<std::uint32_t>(payload.size()), count, &head))
        return c_truthOriginSeconds;
    // Cuts the buffer to the bytes actually read, so the size checks below test the packet and not
    // the 65536-byte buffer.
    payload.resize(count);
    std::int64_t ticks = 0;
    std::memcpy(&ticks, payload.data() + date->offset, 8);
    // Hour and minute are single bytes, unlike the seconds, which go through F_field; one that
    // lies beyond the packet counts as 0.
    const double h = payload.size() > hour->offset ? payload[hour->offset] : 0;
    const double m = payload.size() > minute->offset ? payload[minute->offset] : 0;
    // Takes the packet's own date off its UTC time, leaving the UTC time of date zero. A packet
    // dated 5 s that says 10:00:05 gives 36005 - 5 = 36000.
    return h * 3600.0 + m * 60.0 + F_field(payload, second->offset, second->type) - ticks / c_ticksPerSecond;
}

// Answers an empty string on success and otherwise the reason for the failure. On failure errors
// may already hold some epochs, so the caller must not use it.
std::string F_compare(const std::vector<_S_truthRow>& truth, const std::string& path,
                      const std::string& channelName, double from, double outageStart, double outageEnd,
                      _S_errors& errors)
{
    Storage_Qdf::CQdfFile file(0, Storage_Qdf::E_qdfFileAccess::readOnly);
    if (!file.F_open(path, 0) || !file.F_readHeader())
        return "cannot read " + path;
    Storage_Qdf::CQdfChannel* channel = file.F_getChannelByName(channelName);
    if (!channel)
        return "no channel " + channelName + " in " + path;
    const Storage_Qdf::CQdfPacketDef& definition = channel->F_getPacketDef();
    const auto date = F_findField(definition, "date");
    const auto latitude = F_findField(definition, "latitude");
    const auto longitude = F_findField(definition, "longitude");
    const auto heading = F_findField(definition, "heading");
    const auto speedNorth = F_findField(definition, "speedNorth");
    const auto speedEast = F_findField(definition, "speedEast");
    const auto northSd = F_findField(definition, "northingSd");
    const auto eastSd = F_findField(definition, "eastingSd");
    const auto speedNorthSd = F_findField(definition, "speedNorthSd");
    const auto speedEastSd = F_findField(definition, "speedEastSd");
    const auto headingSd = F_findField(definition, "headingSd");
    // The height above the ellipsoid of a result, or the altitude of a real-time navigation record.
    auto height = F_findField(definition, "ellipsoidHeight");
    if (!height)
        height = F_findField(definition, "altitude");
    if (!date || !latitude || !longitude)
        return "the channel " + channelName + " has no date, latitude or longitude";
    // Moves the file's dates onto the truth's time scale: with an origin of 10:05:00 the offset is
    // 300, and a packet dated 20 s is compared with the truth at 320 s.
    const double offset = F_fileOriginSeconds(file) - c_truthOriginSeconds;
    std::vector<std::uint8_t> payload(65536);
    std::uint32_t count = 0;
    Storage_Qdf::_S_qdfPacketHead head;
    while (
        channel->F_readNextPacket(payload.data(), static_cast<std::uint32_t>(payload.size()), count, &head))
    {
        // Copies just the bytes of this packet. The buffer is reused, so without the cut F_field
        // could read remains of a longer, earlier packet.
        const std::vector<std::uint8_t> packet(payload.begin(), payload.begin() + count);
        std::int64_t ticks = 0;
        if (date->offset + 8 > packet.size())
            continue;
        std::memcpy(&ticks, packet.data() + date->offset, 8);
        const double t = ticks / c_ticksPerSecond + offset;
        _S_truthRow reference;
        // from is on the truth's time scale too, since t already includes the offset. Epochs
        // outside the truth are passed over silently; if none is left, the last line of this
        // function reports it.
        if (t < from || !F_truthAt(truth, t, reference))
            continue;
        const double lat = F_field(packet, latitude->offset, latitude->type);
        const double lon = F_field(packet, longitude->offset, longitude->type);
        // Degrees become radians and then metres on a sphere of 6367 km radius: 0.00001 degrees of
        // latitude is about 1.11 m. Longitude also shrinks with the cosine of the latitude, so at
        // 60 degrees the same angle is about 0.56 m east.
        const double north = (lat - reference.latitude) * c_degree * 6367000.0;
        const double east =
            (lon - reference.longitude) * c_degree * 6367000.0 * std::cos(reference.latitude * c_degree);
        const double horizontal = std::hypot(north, east);
        // A latitude or longitude that F_field could not read arrives here as nan. It ends the
        // comparison, as a single nan would turn the whole RMS into nan.
        if (!std::isfinite(horizontal))
            return "a non-finite position at " + std::to_string(t) + " s";
        errors.all.push_back(horizontal);
        // The values must follow the member order of _S_epochError. Differences are result minus
        // truth, so a positive north means the result lies north of the truth. Fields the channel
        // lacks become nan, which keeps every row at the same number of columns.
        errors.epochs.push_back(
            {t, north, east,
             height ? F_field(packet, height->offset, height->type) - reference.height : std::nan(""),
             heading ? F_wrapDegrees(F_field(packet, heading->offset, heading->type) - reference.heading)
                     : std::nan(""),
             speedNorth ? F_field(packet, speedNorth->offset, speedNorth->type) - reference.speedNorth
                        : std::nan(""),
             speedEast ? F_field(packet, speedEast->offset, speedEast->type) - reference.speedEast
                       : std::nan(""),
             northSd ? F_field(packet, northSd->offset, northSd->type) : std::nan(""),
             eastSd ? F_field(packet, eastSd->offset, eastSd->type) : std::nan(""),
             speedNorthSd ? F_field(packet, speedNorthSd->offset, speedNorthSd->type) : std::nan(""),
             speedEastSd ? F_field(packet, speedEastSd->offset, speedEastSd->type) : std::nan(""),
             headingSd ? F_field(packet, headingSd->offset, headingSd->type) : std::nan("")});
        (t >= outageStart && t < outageEnd ? errors.inside : errors.outside).push_back(horizontal);
        // Only the size of the height error is kept here; the signed value is in the epoch's up.
        if (height)
            errors.vertical.push_back(
                std::fabs(F_field(packet, height->offset, height->type) - reference.height));
        if (heading)
            errors.heading.push_back(
                F_wrapDegrees(F_field(packet, heading->offset, heading->type) - reference.heading));
    }
    // Damage turns the whole result into a failure even when epochs were collected, so main prints
    // no row for it.
    if (file.F_isDamaged())
        return path + " is damaged";
    return errors.all.empty() ? "no epoch of " + channelName + " falls within the truth" : std::string();
}

// Gives "-" for no values, for instance when no epoch falls within the outage, and so avoids
// dividing by zero. Errors of 3 and 4 give the root of 12.5, printed as 3.5355.
std::string F_rms(const std::vector<double>& values, double scale)
{
    if (values.empty())
        return "-";
    double sum = 0.0;
    for (double v : values)
        sum += v * v;
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", std::sqrt(sum / static_cast<double>(values.size())) * scale);
    return text;
}

std::string F_max(const std::vector<double>& values, double scale)
{
    if (values.empty())
        return "-";
    double largest = 0.0;
    // The absolute value is needed for headings, which are signed: of -2.5 and 1 the largest is
    // 2.5.
    for (double v : values)
        largest = std::max(largest, std::fabs(v));
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", largest * scale);
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    std::FILE* epochs = nullptr;
    if (argc >= 3 && std::strcmp(argv[1], "--epochs") == 0)
    {
        epochs = std::fopen(argv[2], "w");
        if (!epochs)
        {
            std::fprintf(stderr, "compare_with_truth: cannot write %s\n", argv[2]);
            return 2;
        }
        std::fprintf(epochs,
                     "name,time,north,east,up,heading,speedNorth,speedEast,northSd,eastSd,speedNorthSd,"
                     "speedEastSd,headingSd\n");
        // Skips the option and its file name, so from here on argv[1] is the truth file with or
        // without --epochs. The option is recognised only as the first argument.
        argv += 2;
        argc -= 2;
    }
    double from = 0.0;
    double outageStart = 0.0;
    double outageEnd = 0.0;
    // Six is the smallest count: the program, the truth file, three times and one result.
    if (argc < 6 || !F_parse(argv[2], from) || !F_parse(argv[3], outageStart) || !F_parse(argv[4], outageEnd))
    {
        std::fprintf(stderr, "usage: compare_with_truth [--epochs EPOCHS.csv] TRUTH.csv FROM OUTAGE_START "
                             "OUTAGE_END NAME=FILE.qdf:CHANNEL...\n");
        return 2;
    }
    const auto truth = F_readTruth(argv[1]);
    if (!truth)
    {
        std::fprintf(stderr, "compare_with_truth: cannot read the truth file %s\n", argv[1]);
        return 2;
    }
    std::printf("%-12s %9s %9s %9s %9s %9s %9s %9s %9s %9s %9s\n", "solution", "hRMS m", "hMax m", "RMS out",
                "Max out", "RMS in", "Max in", "hdgRMS", "hdgMax", "vRMS", "vMax");
    std::printf("%-12s %9s %9s %9s %9s %9s %9s %9s %9s %9s %9s\n", "", "", "", "outage", "outage", "outage",
                "outage", "deg", "deg", "m", "m");
    int status = 0;
    for (int i = 5; i < argc; ++i)
    {
        const std::string argument = argv[i];
        // The name ends at the first '=' and the channel starts after the last ':', so the path
        // may contain colons itself: A=C:/r.qdf:NAV gives the name A, the path C:/r.qdf and the
        // channel NAV. A last colon before the '=' is refused.
        const auto equals = argument.find('=');
        const auto colon = argument.rfind(':');
        if (equals == std::string::npos || colon == std::string::npos || colon < equals)
        {
            std::fprintf(stderr, "compare_with_truth: bad result argument %s\n", argv[i]);
            return 2;
        }
        // New for each result, so errors of one file cannot run into the next row.
        _S_errors errors;
        const std::string failure =
            F_compare(*truth, argument.substr(equals + 1, colon - equals - 1), argument.substr(colon + 1),
                      from, outageStart, outageEnd, errors);
        if (!failure.empty())
        {
            std::fprintf(stderr, "compare_with_truth: %s\n", failure.c_str());
            status = 1;
            continue;
        }
        const std::string name = argument.substr(0, equals);
        if (epochs)
            for (const _S_epochError& e : errors.epochs)
                std::fprintf(epochs, "%s,%.3f,%.5f,%.5f,%.5f,%.5f,%.5f,%.5f,%.5f,%.5f,%.5f,%.5f,%.5f\n",
                             name.c_str(), e.t, e.north, e.east, e.up, e.heading, e.speedNorth, e.speedEast,
                             e.northSd, e.eastSd, e.speedNorthSd, e.speedEastSd, e.headingSd);
        std::printf("%-12s %9s %9s %9s %9s %9s %9s %9s %9s %9s %9s\n", name.c_str(),
                    F_rms(errors.all, 1.0).c_str(), F_max(errors.all, 1.0).c_str(),
                    F_rms(errors.outside, 1.0).c_str(), F_max(errors.outside, 1.0).c_str(),
                    F_rms(errors.inside, 1.0).c_str(), F_max(errors.inside, 1.0).c_str(),
                    F_rms(errors.heading, 1.0).c_str(), F_max(errors.heading, 1.0).c_str(),
                    F_rms(errors.vertical, 1.0).c_str(), F_max(errors.vertical, 1.0).c_str());
    }
    // Buffered rows may reach the disk only on closing, so a full disk can first show here; the
    // table has been printed by then, and only the exit status changes.
    if (epochs && std::fclose(epochs) != 0)
    {
        std::fprintf(stderr, "compare_with_truth: cannot write the epochs file\n");
        status = 1;
    }
    return status;
}

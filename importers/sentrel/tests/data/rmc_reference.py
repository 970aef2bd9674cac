"""The RMC sentences of an NMEA log as an independent parser (pynmea2) reads them.

One line per RMC fix (status A: a void fix gives no position) with a date and time: the UTC time
as seconds since 1970, the status, latitude and longitude in degrees, speed over ground in knots and
course over ground in degrees, each written with repr so that nothing is rounded, nan for a speed or
a course that the sentence does not give. Exit code 3 when pynmea2 is not installed.
"""
import datetime
import sys

try:
    import pynmea2
except ImportError:
    sys.exit(3)

with open(sys.argv[1], encoding="latin-1", newline="") as log:
    for line in log:
        try:
            message = pynmea2.parse(line[line.rfind("$"):].rstrip("\r\n"), check=True)
        except pynmea2.ParseError:
            continue
        if getattr(message, "sentence_type", None) != "RMC":
            continue
        if message.status != "A" or None in (message.datestamp, message.timestamp):
            continue
        knots = float("nan") if message.spd_over_grnd is None else message.spd_over_grnd
        course = float("nan") if message.true_course is None else message.true_course
        when = datetime.datetime.combine(message.datestamp, message.timestamp)
        when = when.replace(tzinfo=datetime.timezone.utc)
        print(message.talker, repr(when.timestamp()), message.status, repr(message.latitude),
              repr(message.longitude), repr(knots), repr(course))

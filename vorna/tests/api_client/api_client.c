/* A client of libvorna.so that knows only the public header. It drives two complete runs in one
 * process and checks that the second gives exactly what the first gave: nothing of a run may leak
 * into the next. Exit status 0 on success. */
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "vorna/vorna.h"

/* Everything a run returns, kept in one block so that main can compare two runs with a single
   memcmp. A new member is compared too, so it must not hold anything that differs between runs,
   such as a pointer or a time. */
typedef struct RunResult {
  /* In the order of the calls in runOnce; main requires 0 in all twelve. */
  VORNA_Status statuses[12];
  VORNA_InitStructure initDefaults;
  VORNA_ExtendedInitStructure extendedDefaults;
  VORNA_PrepareSigilData sigilDefaults;
  uint16_t kalmanCountBefore;
  uint16_t kalmanCountAfter;
  VORNA_InitStructure initStored;
  VORNA_ExtendedInitStructure extendedStored;
  int32_t apiVersion;
  VORNA_BaseVersion baseVersion;
  char version[32];
} RunResult;

static int failures = 0;

/* Records a failure and carries on, so one run reports all the checks that fail; main turns the
   count into the exit status. */
static void check(int condition, const char* what) {
  if (!condition) {
    fprintf(stderr, "FAILED: %s\n", what);
    ++failures;
  }
}

static void runOnce(RunResult* r) {
  VORNA_InitStructure init;
  VORNA_ExtendedInitStructure extended;
  /* Clears the padding between members and the unused tail of the version text as well, since
     memcmp reads those bytes too. */
  memset(r, 0, sizeof(*r));
  r->statuses[0] = VORNA_PreInitialize();
  r->kalmanCountBefore = VORNA_GetKalmanImuCount();
  r->statuses[1] = VORNA_InitializeInitStructure(&init, 6);
  r->statuses[2] = VORNA_InitializeExtendedInitStructure(&extended);
  r->statuses[3] = VORNA_PrepareSigilDataInitialize(&r->sigilDefaults);
  /* Taken before the fields are changed below. memcpy also carries over padding bytes, which a
     structure assignment need not do. */
  memcpy(&r->initDefaults, &init, sizeof(init));
  memcpy(&r->extendedDefaults, &extended, sizeof(extended));

  /* Inputs that would change the defaults of a later run if anything carried over. */
  init.imuRate = 1;
  init.latitude = 0.8;
  init.backwardRun = 1;
  extended.horizontalPositionSd = 2.0;
  extended.velocitySd[0] = 0.5;
  extended.levelSd = 0.001;
  extended.headingSd = 0.01; /* below 2 deg: no heading alignment */
  extended.stateGroupSwitches[0] = 1;
  extended.imuPreCorrection = 1;
  r->statuses[4] = VORNA_Initialize(&init, &extended);
  r->statuses[5] = VORNA_PostInitialize();
  r->kalmanCountAfter = VORNA_GetKalmanImuCount();
  r->statuses[6] = VORNA_GetInitParameters(&r->initStored);
  r->statuses[7] = VORNA_GetExtendedInitStructure(&r->extendedStored);
  r->statuses[8] = VORNA_GetApiVersion(&r->apiVersion);
  r->statuses[9] = VORNA_GetBaseVersion(&r->baseVersion);
  /* At most 31 characters are copied; the last byte stays zero from the memset, so the text is
     terminated even if it is cut. */
  strncpy(r->version, VORNA_GetVornaVersion(), sizeof(r->version) - 1);
  r->statuses[10] = VORNA_Terminate();
  r->statuses[11] = VORNA_Terminate(); /* a second call finds nothing to free */
}

/* The same two structures serve throughout: each bad value is put back before the next call, so
   every refusal has one cause. The final valid call shows that a refused one does not block a
   later initialisation. */
static void checkRefusals(void) {
  VORNA_InitStructure init;
  VORNA_ExtendedInitStructure extended;
  double x = 0.0, y = 0.0, z = 0.0, lat = 0.0, lon = 0.0, h = 0.0;
  VORNA_PreInitialize();
  VORNA_InitializeInitStructure(&init, 6);
  VORNA_InitializeExtendedInitStructure(&extended);
  check(VORNA_Initialize(NULL, &extended) == 3, "null init structure gives 3");
  check(VORNA_Initialize(&init, NULL) == 3, "null extended structure gives 3");
  init.platformMount = 7;
  check(VORNA_Initialize(&init, &extended) == 2, "invalid platform mount gives 2");
  init.platformMount = 0;
  extended.stateGroupSwitches[7] = 1; /* 30 beacon states: over the store's capacity */
  check(VORNA_Initialize(&init, &extended) == 2, "over-capacity layout gives 2");
  extended.stateGroupSwitches[7] = 0;
  check(VORNA_Initialize(&init, &extended) == 0, "valid initialisation gives 0");

  check(VORNA_LLAToECEF(0.0, 0.0, 0.0, &x, &y, &z) == 0, "LLA to ECEF status");
  /* On the equator at longitude zero, x is the equatorial radius of the WGS 84 ellipsoid and y and
     z vanish. */
  check(fabs(x - 6378137.0) < 1e-6 && fabs(y) < 1e-6 && fabs(z) < 1e-6, "equator at Greenwich");
  check(VORNA_ECEFToLLA(x, y, z, &lat, &lon, &h) == 0, "ECEF to LLA status");
  check(fabs(lat) < 1e-12 && fabs(lon) < 1e-12 && fabs(h) < 1e-6, "back to the origin");
  check(VORNA_ECEFToLLA(1.0, 2.0, 3.0, NULL, &lon, &h) == 2, "null output gives 2");
  check(VORNA_Terminate() == 0, "terminate");
}

/* Every user channel's packet, sized from its field definitions alone, fills; one byte more does not. */
static void checkUserPackets(void) {
  /* Bytes per element, indexed by the field's type code. */
  static const int32_t typeSizes[9] = {1, 2, 4, 1, 2, 4, 4, 8, 8};
  unsigned char payload[512];
  uint32_t index;
  /* The definition and packet calls used in this loop report success as 1, unlike the status
     calls, which give 0. */
  for (index = 0; index < (uint32_t)VORNA_GetUserChannelCount(); ++index) {
    VORNA_ChannelDef channel;
    VORNA_PacketDef packet;
    int32_t size = 0;
    int32_t field;
    check(VORNA_GetChannelDef(index, &channel) == 1, "channel definition");
    check(VORNA_GetPacketDef(channel.packetId, &packet) == 1, "packet definition");
    for (field = 0; field < packet.fieldCount; ++field) {
      VORNA_FieldDef def;
      check(VORNA_GetFieldDef(packet.packetId, (uint32_t)field, &def) == 1 && def.type < 9,
            "field definition");
      /* Fields are packed without alignment gaps: one element of type 1 and three of type 8 make 2
         + 24 = 26 bytes. */
      size += typeSizes[def.type] * def.count;
    }
    check(size <= (int32_t)sizeof(payload), "payload fits");
    check(VORNA_GetPacket(channel.channelId, payload, size) == 1, "a packet of its declared size fills");
    check(VORNA_GetPacket(channel.channelId, payload, size + 1) == 0, "a wrong size is refused");
  }
}

int main(void) {
  RunResult first;
  RunResult second;
  int i;
  runOnce(&first);
  runOnce(&second);

  for (i = 0; i < 12; ++i) {
    check(first.statuses[i] == 0, "every call of a run gives 0");
  }
  check(strcmp(first.version, "2.23.3:12") == 0, "version text");
  check(first.apiVersion == 12, "interface version");
  /* 5890 is 23 · 256 + 2, which with patch 3 agrees with the 2.23.3 of the version text. */
  check(first.baseVersion.majorMinor == 5890 && first.baseVersion.patch == 3, "base version");
  check(first.kalmanCountBefore == 100, "100 samples per Kalman cycle before initialisation");
  check(first.kalmanCountAfter == 1, "one sample per Kalman cycle at 1 Hz");
  check(first.initDefaults.systemType == 1 && first.initDefaults.applicationType == 1, "model 6 defaults");
  check(fabs(first.extendedDefaults.horizontalPositionSd - 50.0) < 1e-9, "50 m default position SD");
  check(fabs(first.sigilDefaults.imuPeriod - 0.01) < 1e-15, "default IMU period");
  /* Follows from the heading SD of 0.01 rad, about 0.57°, that runOnce sets. */
  check(first.initStored.alignmentState == 4, "alignment state forced to 4 without heading alignment");
  check(first.extendedStored.headingAlignment == 0, "heading alignment cleared");

  /* The checks above look at the first run alone; this one extends them to the second. */
  check(memcmp(&first, &second, sizeof(first)) == 0, "the second run repeats the first exactly");

  checkRefusals();
  checkUserPackets();
  if (failures == 0) {
    printf("vorna api client: all checks passed\n");
    return 0;
  }
  return 1;
}

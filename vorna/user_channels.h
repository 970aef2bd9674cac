// The user channels' definitions as the library itself uses them (the public lookups are in vorna.h).
#ifndef VORNA_USER_CHANNELS_H
#define VORNA_USER_CHANNELS_H

#include <cstdint>

#include "vorna/vorna.h"

// Payload size in bytes (the packet less its 8-byte date) of the channel whose id has these low 16
// bits; -1 for an id that is not a user channel.
int32_t vorna_userChannelPayloadSize(int32_t channelId);

#endif  // VORNA_USER_CHANNELS_H

/*
 * Hands out one SystemClock, built on first use and kept for the life of the process.
 */
#include "platform/clock.h"

const Clock &systemClock()
{
    static const SystemClock clock;
    return clock;
}

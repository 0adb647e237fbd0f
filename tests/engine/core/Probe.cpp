/*
 * Registers Probe so that scene files can name it.
 */
#include "Probe.h"

QUORVEL_COMPONENT(Probe);

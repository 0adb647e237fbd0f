/*
 * Expands the component macro for ContactProbe in one source file, not in the header.
 */
#include "ContactProbe.h"

#include "engine/data/ComponentRegistry.h"

QUORVEL_COMPONENT(ContactProbe);

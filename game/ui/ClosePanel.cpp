/*
 * Registers the panel closer, whose behaviour is defined inline in its class.
 */
#include "game/ui/ClosePanel.h"

#include "engine/data/ComponentRegistry.h"

QUORVEL_COMPONENT(ClosePanel);

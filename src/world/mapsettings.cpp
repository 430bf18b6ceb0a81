/*
 * Defines the one shared settings record, starting from the struct's defaults.
 */
#include "world/mapsettings.h"

CMapSettings g_MapSettings;

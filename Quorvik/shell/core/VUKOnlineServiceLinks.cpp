/*
 * Defines the interface's destructor out of line, so implementations share one compiled copy.
 */
#include "VUKOnlineServiceLinks.h"

VUKOnlineServiceLinks::~VUKOnlineServiceLinks() = default;

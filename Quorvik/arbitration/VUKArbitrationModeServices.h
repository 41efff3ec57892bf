#pragma once

#include "VUKArbitrationHelp.h"
#include "VUKKeyingModeServices.h"

// What the arbitration modes reach outside themselves besides what every
// keying mode does; every member may be left out.
struct VUKArbitrationModeServices : VUKKeyingModeServices {
    // The project's help pages (the online service's); none: no examples.
    VUKWikiAddress wiki;
};

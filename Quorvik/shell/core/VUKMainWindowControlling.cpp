/*
 * Defines the destructor out of line, which gives the abstract interface one home object file.
 */
#include "VUKMainWindowControlling.h"

VUKMainWindowControlling::~VUKMainWindowControlling() = default;

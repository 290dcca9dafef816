/* Umbrella header, as IPP has it. */
#pragma once
#include "ipps.h"

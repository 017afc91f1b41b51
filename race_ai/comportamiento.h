#pragma once
// Group behaviours (GComp) and the individual behaviours (IComp) they make for their member riders.
#include "race_ai/gcomp.h"
#include "race_ai/icomp.h"

#pragma once
// Group behaviours (GComp) and the individual behaviours (IComp) they make for their member riders.
#include "race_ai/formations/gcomp.h"
#include "race_ai/formations/icomp.h"

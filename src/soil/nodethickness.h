// The soil's node thickness is the rule shared by every layered material.
#pragma once

#include "model/nodethickness.h"

// Water equivalent of the snowpack: the ice and liquid water of every node, the water held back
// in the pack and the water on its way out through the outflow lag slots.
#pragma once

#include "control/model.h"

namespace talm {

// Water equivalent of the pack (m of water); 0 without snow nodes, whatever STORE and the lag
// slots still hold.
float snowWaterEquivalent(const Snow& snow, float RHOL);

}  // namespace talm

// The stop of a run whose freezing equilibrium of a soil node did not converge.
#pragma once

#include "properties/frozen.h"
#include "textio/streams.h"

namespace talm {

// Writes the messages of the failed iteration F as the run reports it: to the main output file
// (stream 21, when open) the stop message and the node's record for each of the two attempts,
// with the Newton steps of the second between them; then the stop message on the screen. Then
// stops the run with the abort sequence (throws Abort).
[[noreturn]] void stopOnFrozenFailure(const FrozenFailure& F, Streams& io);

}  // namespace talm

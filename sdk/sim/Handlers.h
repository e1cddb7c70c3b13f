#pragma once
// The behaviour of the virtual base station, one registration function per
// family of operations; registerBuiltinHandlers calls them all.

#include "sdk/sim/VirtualBus.h"

namespace sdk::sim {

void registerBuiltinHandlers(QHash<QString, CallHandler> &table);

} // namespace sdk::sim

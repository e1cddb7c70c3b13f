#include "sdk/sim/Handlers.h"

namespace sdk::sim {

void registerBuiltinHandlers(QHash<QString, CallHandler> &table)
{
    // Families of operations add their registration here.
    Q_UNUSED(table);
}

} // namespace sdk::sim

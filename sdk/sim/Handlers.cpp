/*
 * Fills one table of call handlers, keyed by "Class.Operation" names such as "HardwareTest.Start",
 * by calling each family's registration function in turn.
 */
#include "sdk/sim/Handlers.h"

namespace sdk::sim {

void registerBuiltinHandlers(QHash<QString, CallHandler> &table)
{
    // Families of operations add their registration here.
    registerQuestionsHandlers(table);
    // QHash::insert replaces an existing key, so if two families register the same operation, the
    // one registered later in this order wins.
    registerSignInHandlers(table);
    registerMessageHandlers(table);
    registerVoteHandlers(table);
    registerBaseManageHandlers(table);
    registerKeypadManageHandlers(table);
    registerHardwareHandlers(table);
    registerDeskHandlers(table);
    registerDownloadHandlers(table);
    registerExamHandlers(table);
    registerAssessHandlers(table);
    registerBatchHandlers(table);
    Q_UNUSED(table);
}

} // namespace sdk::sim

#pragma once
// The behaviour of the virtual base station, one registration function per
// family of operations; registerBuiltinHandlers calls them all.

#include "sdk/sim/VirtualBus.h"

namespace sdk::sim {

void registerBuiltinHandlers(QHash<QString, CallHandler> &table);
void registerQuestionsHandlers(QHash<QString, CallHandler> &table);
void registerSignInHandlers(QHash<QString, CallHandler> &table);
void registerMessageHandlers(QHash<QString, CallHandler> &table);
void registerVoteHandlers(QHash<QString, CallHandler> &table);
void registerBaseManageHandlers(QHash<QString, CallHandler> &table);
void registerKeypadManageHandlers(QHash<QString, CallHandler> &table);
void registerHardwareHandlers(QHash<QString, CallHandler> &table);
void registerDeskHandlers(QHash<QString, CallHandler> &table);
void registerDownloadHandlers(QHash<QString, CallHandler> &table);
void registerExamHandlers(QHash<QString, CallHandler> &table);
void registerAssessHandlers(QHash<QString, CallHandler> &table);
void registerBatchHandlers(QHash<QString, CallHandler> &table);

} // namespace sdk::sim

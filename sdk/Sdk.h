#pragma once
// Everything a user of the SDK needs: the 32 classes and their value types.

#include "sdk/SdkClasses.h"
#include "sdk/BaseConnectionCore.h"
#include "sdk/Error.h"
#include "sdk/Types.h"

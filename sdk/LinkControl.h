#pragma once
// Control messages of the link (wire::Kind::Control), in both directions.

#include <QtGlobal>

namespace sdk {

enum class Control : quint16 {
    Hello = 1,    // host -> base: [Text application, Text base list]
    Online = 2,   // base -> host: the addressed base station answers
    Busy = 3,     // base -> host: [Text application holding it]
    Bye = 4,      // host -> base: the host closes the link
    NotFound = 5, // base -> host: a requested base station does not exist
    Config = 6,   // host -> base: every link-wide property, in declaration order
    Dropped = 7,  // base -> host: [Int answers] the base stations dropped (their queue was full)
};

} // namespace sdk

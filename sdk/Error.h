#pragma once
// An SDK call the component refuses raises sdk::Error in the caller.

#include <QString>

#include <stdexcept>

namespace sdk {

class Error : public std::runtime_error {
public:
    explicit Error(const QString &message) : std::runtime_error(message.toStdString()) {}
};

} // namespace sdk

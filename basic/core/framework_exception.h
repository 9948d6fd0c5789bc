// The exception the framework throws when a caller breaks a contract. Its message is exactly the
// framework's text for the failure, e.g. "GetManager() is error! T:QORVA.Basic.TimeManager".
#pragma once

#include <stdexcept>
#include <string>

namespace QORVA::Basic {

class FrameworkException : public std::runtime_error {
public:
    explicit FrameworkException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace QORVA::Basic

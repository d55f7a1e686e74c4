#pragma once
// The small exception hierarchy errors are raised with. Each carries the message the
// caller is shown, an optional parameter name and an optional inner exception.
#include <exception>
#include <string>

namespace engine {

class Exception : public std::exception {
public:
    explicit Exception(std::string message, std::string paramName = {}, std::exception_ptr inner = nullptr)
        : message_(std::move(message)), paramName_(std::move(paramName)), inner_(std::move(inner)) {}

    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& Message() const { return message_; }
    const std::string& ParamName() const { return paramName_; }
    const std::exception_ptr& InnerException() const { return inner_; }
    // The short type name shown in logs ("InvalidOperationException").
    virtual std::string TypeName() const { return "Exception"; }

private:
    std::string message_;
    std::string paramName_;
    std::exception_ptr inner_;
};

#define ENGINE_EXCEPTION(Name, Base)                                  \
    class Name : public Base {                                        \
    public:                                                           \
        using Base::Base;                                             \
        std::string TypeName() const override { return #Name; }       \
    };

ENGINE_EXCEPTION(ArgumentException, Exception)
ENGINE_EXCEPTION(ArgumentNullException, ArgumentException)
ENGINE_EXCEPTION(ArgumentOutOfRangeException, ArgumentException)
ENGINE_EXCEPTION(InvalidOperationException, Exception)
ENGINE_EXCEPTION(InvalidCastException, Exception)
ENGINE_EXCEPTION(InvalidKeyException, Exception)
ENGINE_EXCEPTION(NotSupportedException, Exception)
ENGINE_EXCEPTION(NotImplementedException, Exception)
ENGINE_EXCEPTION(KeyNotFoundException, Exception)
ENGINE_EXCEPTION(FormatException, Exception)
ENGINE_EXCEPTION(NullReferenceException, Exception)
ENGINE_EXCEPTION(MissingReferenceException, Exception)
ENGINE_EXCEPTION(ObjectDisposedException, InvalidOperationException)
ENGINE_EXCEPTION(IOException, Exception)

#undef ENGINE_EXCEPTION

// Message of an exception pointer, or empty when there is none.
std::string MessageOf(const std::exception_ptr& e);

}  // namespace engine

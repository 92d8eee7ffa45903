#pragma once
// Errors of the script runtime as C++ exceptions.
#include <stdexcept>
#include <string>

namespace Veltra::Scripting {

// A misuse or a failed lookup: a missing type or method, a wrong argument, a handle of an unloaded
// domain, an image the runtime rejects.
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A managed exception that left a script method called from C++. what() is the exception's own
// ToString text: type, message, inner exceptions and the stack, with file:line when the domain was
// loaded with symbols.
class ScriptException : public ScriptError {
 public:
  ScriptException(std::string type, std::string message, std::string stackTrace, std::string text)
      : ScriptError(std::move(text)),
        type_(std::move(type)),
        message_(std::move(message)),
        stackTrace_(std::move(stackTrace)) {}

  // The full type name, nested types joined with '/': "System.InvalidOperationException".
  const std::string& Type() const noexcept { return type_; }
  const std::string& Message() const noexcept { return message_; }
  // The exception's StackTrace property: one "  at ..." line per frame, innermost first.
  const std::string& StackTrace() const noexcept { return stackTrace_; }

 private:
  std::string type_;
  std::string message_;
  std::string stackTrace_;
};

}  // namespace Veltra::Scripting

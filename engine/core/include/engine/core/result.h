#pragma once
// Result<T>: a value, or the text of an expected failure (a server that does not answer, a file
// that is no bundle, a signature that does not match). Code that fails this way returns a Result
// and its caller decides what the failure means: a log line, a dialog, a retry. Exceptions stay for
// malformed input a caller must not ignore and for misuse.
//
//   Result<std::string> Fetch(...)   { ... return Failure("HTTP error 404"); ... return text; }
//   const Result<std::string> answer = co_await request;
//   if (!answer) return Report(answer.Error());
//   Use(answer.Value());
//
// Result<> (Result<void>) carries no value: it only says whether something held, and why not.
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace Engine {

// The failing side of a Result, converting to a Result of any type.
struct Failure {
  explicit Failure(std::string text) : error(std::move(text)) {}
  std::string error;
};

template <class T = void>
class [[nodiscard]] Result {
 public:
  // A failure saying that nothing was produced yet: what a task's result holds before it returns.
  Result() : m_error("no result") {}
  Result(T value) : m_value(std::move(value)) {}
  Result(Failure failure) : m_error(std::move(failure.error)) {}

  [[nodiscard]] bool Ok() const noexcept { return m_value.has_value(); }
  explicit operator bool() const noexcept { return Ok(); }
  // Why it failed; "" when it did not.
  [[nodiscard]] const std::string& Error() const noexcept { return m_error; }

  // The value. Throws std::logic_error on a failure: reading one unchecked is a bug.
  [[nodiscard]] const T& Value() const& {
    CheckOk();
    return *m_value;
  }
  [[nodiscard]] T& Value() & {
    CheckOk();
    return *m_value;
  }
  [[nodiscard]] T Value() && {
    CheckOk();
    return std::move(*m_value);
  }

 private:
  void CheckOk() const {
    if (!m_value) throw std::logic_error("the value of a failed result was read: " + m_error);
  }

  std::optional<T> m_value;
  std::string m_error;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  // Success.
  Result() = default;
  Result(Failure failure) : m_failed(true), m_error(std::move(failure.error)) {}

  [[nodiscard]] bool Ok() const noexcept { return !m_failed; }
  explicit operator bool() const noexcept { return Ok(); }
  [[nodiscard]] const std::string& Error() const noexcept { return m_error; }

 private:
  bool m_failed = false;
  std::string m_error;
};

}  // namespace Engine

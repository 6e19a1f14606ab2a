// A value or the error that kept it from being had, for calls whose failure the caller handles
// (std::expected is not in every standard library the code builds with). `E` says what failed.
#pragma once

#include <cassert>
#include <optional>
#include <utility>
#include <variant>

namespace pelorin {

template <class T, class E>
class Result {
 public:
  // Implicit, so that a function returns either as it is.
  Result(T value) : held_(std::in_place_index<0>, std::move(value)) {}
  Result(E error) : held_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return held_.index() == 0; }
  explicit operator bool() const { return ok(); }

  // The value; asking a failed result for it is a programming error.
  T& value() & {
    assert(ok());
    return std::get<0>(held_);
  }
  const T& value() const& {
    assert(ok());
    return std::get<0>(held_);
  }
  T&& value() && {
    assert(ok());
    return std::get<0>(std::move(held_));
  }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }

  // The error; asking a result that holds a value for it is a programming error.
  const E& error() const {
    assert(!ok());
    return std::get<1>(held_);
  }

 private:
  std::variant<T, E> held_;
};

// Nothing, or the error that kept a call from being done: `Result<void, E>`. A default one is
// done; one made from an error failed.
template <class E>
class Result<void, E> {
 public:
  Result() = default;
  Result(E error) : error_(std::move(error)) {}

  bool ok() const { return !error_.has_value(); }
  explicit operator bool() const { return ok(); }

  // The error; asking a result that is done for it is a programming error.
  const E& error() const {
    assert(!ok());
    return *error_;
  }

 private:
  std::optional<E> error_;
};

}  // namespace pelorin

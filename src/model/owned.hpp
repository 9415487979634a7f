// An owning pointer with value semantics: copies the pointee, compares the
// pointees. Lets a record hold a large or recursive part (a table, a text
// mark) without giving up copying and equality.
#pragma once

#include <memory>
#include <utility>

namespace vornask::model {

template <class T>
class Owned {
 public:
  Owned() = default;
  // By reference, so that moving a large record in leaves no copy of it on
  // the stack of nested readers.
  explicit Owned(T&& value) : ptr_(std::make_unique<T>(std::move(value))) {}
  explicit Owned(const T& value) : ptr_(std::make_unique<T>(value)) {}
  Owned(const Owned& other) : ptr_(other.ptr_ ? std::make_unique<T>(*other.ptr_) : nullptr) {}
  Owned(Owned&&) noexcept = default;
  Owned& operator=(const Owned& other) {
    if (this != &other) ptr_ = other.ptr_ ? std::make_unique<T>(*other.ptr_) : nullptr;
    return *this;
  }
  Owned& operator=(Owned&&) noexcept = default;
  // Set like the optional it stands for (a record reader assigns what it read).
  Owned& operator=(T&& value) {
    ptr_ = std::make_unique<T>(std::move(value));
    return *this;
  }
  Owned& operator=(const T& value) {
    ptr_ = std::make_unique<T>(value);
    return *this;
  }
  ~Owned() = default;
  // Makes a default T in place (replacing any held one) and returns it, so a
  // reader fills the record where it will stay.
  T& emplace() {
    ptr_ = std::make_unique<T>();
    return *ptr_;
  }

  explicit operator bool() const { return ptr_ != nullptr; }
  const T* get() const { return ptr_.get(); }
  const T& operator*() const { return *ptr_; }
  const T* operator->() const { return ptr_.get(); }
  T& operator*() { return *ptr_; }
  T* operator->() { return ptr_.get(); }

  friend bool operator==(const Owned& a, const Owned& b) {
    if (!a.ptr_ || !b.ptr_) return !a.ptr_ && !b.ptr_;
    return *a.ptr_ == *b.ptr_;
  }
  // Like an optional: equal to a value when set to an equal one.
  friend bool operator==(const Owned& a, const T& b) { return a.ptr_ && *a.ptr_ == b; }

 private:
  std::unique_ptr<T> ptr_;
};

// A part that is usually left at its default (a style): nothing is
// allocated until it is set, and an empty one reads and compares as `T{}`.
template <class T>
class Defaulted {
 public:
  Defaulted() = default;
  Defaulted(T value) : own_(std::move(value)) {}  // NOLINT: a record member set like a plain T
  Defaulted& operator=(T&& value) {
    own_ = std::move(value);
    return *this;
  }

  // Makes a default T of its own (see Owned::emplace) and returns it.
  T& emplace() { return own_.emplace(); }

  const T& operator*() const { return own_ ? *own_ : fallback(); }
  const T* operator->() const { return &**this; }

  friend bool operator==(const Defaulted& a, const Defaulted& b) { return *a == *b; }

 private:
  static const T& fallback() {
    static const T none{};
    return none;
  }
  Owned<T> own_;
};

}  // namespace vornask::model

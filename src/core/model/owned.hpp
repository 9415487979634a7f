// An owning pointer with value semantics: copies the pointee, compares the
// pointees. Lets a record hold a large or recursive part (a table, a text
// mark) without giving up copying and equality.
#pragma once

#include <memory>
#include <utility>

namespace vornask::core::template_ {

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
  ~Owned() = default;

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

 private:
  std::unique_ptr<T> ptr_;
};

}  // namespace vornask::core::template_

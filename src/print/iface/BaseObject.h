#pragma once
// The host print library's root object and its reference-counting pointer.
//
// Contract of the stand-in print library (host/lib/print):
// - Every print object derives from BaseObject and starts with a reference count of 0; the first
//   BaseIntrusivePtr that takes it raises the count to 1. The count is atomic, so pointers to one
//   object may be copied and dropped on several threads.
// - A copied object starts with its own count of 0; assignment leaves the count alone.
// - The last BaseIntrusivePtr that lets go deletes the object through its virtual destructor.
// - The print library's classes live in vemo::print2::iface (named vemo::print2::X through a
//   using-directive); the type information of those the module defines is exported by module.map.
// - The operations the module carries itself are inline in these headers, so that module and
//   host compile the same definition; each class's first host operation is its key function,
//   which puts its vtable and type information into the host library.
#include <atomic>
#include <cstddef>
#include <ostream>
#include <utility>

#include "platform/Visibility.h"
#include "print/iface/PrintNamespace.h"

namespace vemo::print2::iface {

class TESK_IFACE BaseObject {
 public:
  BaseObject() noexcept;
  BaseObject(const BaseObject& other) noexcept;
  BaseObject& operator=(const BaseObject&) noexcept { return *this; }
  virtual ~BaseObject() = default;
  // Writes the object's class for diagnostics (host; key function).
  virtual void dump(std::ostream& out) const;

  long getReferenceCount() const noexcept { return referenceCount_.load(std::memory_order_acquire); }
  void addReference() const noexcept { referenceCount_.fetch_add(1, std::memory_order_relaxed); }
  // Deletes the object when the count reaches 0.
  void releaseReference() const noexcept {
    if (referenceCount_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      delete this;
    }
  }

 private:
  mutable std::atomic<long> referenceCount_;
};

template <class T>
class BaseIntrusivePtr {
 public:
  BaseIntrusivePtr() noexcept = default;
  BaseIntrusivePtr(std::nullptr_t) noexcept {}
  // Takes the object and adds a reference.
  BaseIntrusivePtr(T* object) noexcept : object_(object) { add(); }
  BaseIntrusivePtr(const BaseIntrusivePtr& other) noexcept : object_(other.object_) { add(); }
  BaseIntrusivePtr(BaseIntrusivePtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  template <class U>
  BaseIntrusivePtr(const BaseIntrusivePtr<U>& other) noexcept : object_(other.get()) {
    add();
  }
  ~BaseIntrusivePtr() { drop(object_); }

  // Adds a reference to the new object, stores it, then releases the old one: assigning a
  // pointer to itself keeps the object.
  BaseIntrusivePtr& operator=(const BaseIntrusivePtr& other) noexcept { return assign(other.object_); }
  BaseIntrusivePtr& operator=(BaseIntrusivePtr&& other) noexcept {
    if (this != &other) {
      drop(std::exchange(object_, std::exchange(other.object_, nullptr)));
    }
    return *this;
  }
  BaseIntrusivePtr& operator=(T* object) noexcept { return assign(object); }

  void reset() noexcept { drop(std::exchange(object_, nullptr)); }
  T* get() const noexcept { return object_; }
  T* operator->() const noexcept { return object_; }
  T& operator*() const noexcept { return *object_; }
  explicit operator bool() const noexcept { return object_ != nullptr; }

  template <class U>
  bool operator==(const BaseIntrusivePtr<U>& other) const noexcept {
    return object_ == other.get();
  }

 private:
  void add() const noexcept {
    if (object_ != nullptr) {
      object_->addReference();
    }
  }
  static void drop(T* object) noexcept {
    if (object != nullptr) {
      object->releaseReference();
    }
  }
  BaseIntrusivePtr& assign(T* object) noexcept {
    if (object != nullptr) {
      object->addReference();
    }
    drop(std::exchange(object_, object));
    return *this;
  }

  T* object_ = nullptr;
};

// The object as a T when it is one, else null.
template <class T, class U>
BaseIntrusivePtr<T> dynamicPointerCast(const BaseIntrusivePtr<U>& pointer) noexcept {
  return BaseIntrusivePtr<T>(dynamic_cast<T*>(pointer.get()));
}

}  // namespace vemo::print2::iface

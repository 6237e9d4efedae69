#pragma once
// The print library's object factory: the print engine creates the module's print classes by
// the class names of the print template.
//
// Contract of the stand-in:
// - The factory owns its allocators; registering a name again replaces (and deletes) the former
//   allocator; a null allocator or an empty name is refused and the allocator deleted.
// - createObject builds an object with the allocator of the name, calls initInstance on it and
//   hands it over in a BaseIntrusivePtr (count 1); an unknown name gives a null pointer.
// - initInstance does nothing in the stand-in.
#include <map>
#include <memory>
#include <string>

#include "print/iface/BaseObject.h"

namespace vemo::print2::iface {

class TESK_IFACE ObjectAllocatorBase {
 public:
  virtual ~ObjectAllocatorBase() = default;
  // A new object of the allocator's class, count 0.
  virtual BaseObject* create() const = 0;
  // Host; key function.
  virtual void initInstance(BaseObject& object) const;
};

template <class T>
class ObjectAllocator final : public ObjectAllocatorBase {
 public:
  BaseObject* create() const override { return new T(); }
};

class TESK_IFACE ObjectFactory {
 public:
  ObjectFactory();
  ~ObjectFactory();
  ObjectFactory(const ObjectFactory&) = delete;
  ObjectFactory& operator=(const ObjectFactory&) = delete;

  // Registers a new allocator of T under the class name; the factory keeps it.
  template <class T>
  static void registerClass(ObjectFactory& factory, const std::string& className) {
    factory.registerAllocator(className, new ObjectAllocator<T>());
  }

  // Takes the allocator over.
  void registerAllocator(std::string className, ObjectAllocatorBase* allocator);
  bool isRegistered(const std::string& className) const;
  BaseIntrusivePtr<BaseObject> createObject(const std::string& className) const;

 private:
  std::map<std::string, std::unique_ptr<ObjectAllocatorBase>> allocators_;
};

}  // namespace vemo::print2::iface

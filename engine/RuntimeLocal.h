#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/Ref.h"

namespace engine {

class Runtime;

// The values one runtime keeps for static names of the layers above (the game's shared
// slots and registries): each runtime has its own, so two runtimes in one process (a
// restart, the tests) never share them, and they go with their runtime.
class RuntimeLocals {
public:
    std::shared_ptr<void>& At(std::size_t index) {
        if (index >= values_.size()) values_.resize(index + 1);
        return values_[index];
    }
    void Clear() { values_.clear(); }

private:
    std::vector<std::shared_ptr<void>> values_;
};

namespace detail {
std::size_t NextRuntimeLocalIndex();
bool HasCurrentRuntime();
RuntimeLocals& CurrentRuntimeLocals();
}  // namespace detail

// A static name for a value of the current runtime, made on first use there. Without a
// current runtime it throws NoRuntime.
template <class T>
class RuntimeLocal {
public:
    RuntimeLocal() : index_(detail::NextRuntimeLocalIndex()) {}
    RuntimeLocal(const RuntimeLocal&) = delete;
    RuntimeLocal& operator=(const RuntimeLocal&) = delete;

    T& Get() const { return In(detail::CurrentRuntimeLocals()); }
    // The value of the runtime that owns these locals, current or not.
    T& In(RuntimeLocals& locals) const {
        std::shared_ptr<void>& v = locals.At(index_);
        if (!v) v = std::make_shared<T>();
        return *static_cast<T*>(v.get());
    }
    T* PeekIn(RuntimeLocals& locals) const { return static_cast<T*>(locals.At(index_).get()); }
    // Null when there is no current runtime or it holds no value yet.
    T* Peek() const {
        if (!detail::HasCurrentRuntime()) return nullptr;
        return static_cast<T*>(detail::CurrentRuntimeLocals().At(index_).get());
    }

private:
    std::size_t index_;
};

// A static slot (`GameManager::GM`) that reads and writes a Ref held by the current
// runtime. It reads as the Ref would: null when unset, when its target is gone or when
// no runtime is current; `->` and `*` then throw ExpiredRef.
template <class T>
class RuntimeRef {
public:
    RuntimeRef() = default;
    RuntimeRef(const RuntimeRef&) = delete;

    RuntimeRef& operator=(T* raw) { return Set(Ref<T>(raw)); }
    RuntimeRef& operator=(const Ref<T>& ref) { return Set(ref); }
    RuntimeRef& operator=(std::nullptr_t) { return Set(Ref<T>()); }
    RuntimeRef& operator=(const RuntimeRef& other) { return Set(other.ref()); }

    T* get() const {
        const Ref<T>* r = slot_.Peek();
        return r ? r->get() : nullptr;
    }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return get() != nullptr; }
    operator Ref<T>() const { return ref(); }
    Ref<T> ref() const {
        const Ref<T>* r = slot_.Peek();
        return r ? *r : Ref<T>();
    }
    bool operator==(const T* raw) const { return get() == raw; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    void Reset() { Set(Ref<T>()); }

private:
    RuntimeRef& Set(const Ref<T>& ref) {
        slot_.Get() = ref;
        return *this;
    }
    T* Checked() const {
        T* t = get();
        if (!t) throw ExpiredRef();
        return t;
    }
    RuntimeLocal<Ref<T>> slot_;
};

}  // namespace engine

#pragma once
#include <memory>
#include <stdexcept>
#include <type_traits>

namespace engine {

// Thrown by a dereference of a Ref whose target is gone (destroyed, or never set). The
// frame's guard contains it like any other fault: one log line, that operation fails,
// the game goes on.
class ExpiredRef : public std::logic_error {
public:
    ExpiredRef() : std::logic_error("ExpiredRef: dereference of a reference whose object is gone") {}
};

// A weak handle to a scene object or component. The scene owns every object; a Ref
// reads as null once its target has been destroyed (at the end of the frame in which
// Destroy was called), so nothing outside the scene can dangle.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(std::weak_ptr<T> p) : p_(std::move(p)) {}
    Ref(const std::shared_ptr<T>& p) : p_(p) {}
    // From a raw pointer obtained from the scene during a frame.
    Ref(T* raw) {
        if (raw) p_ = std::static_pointer_cast<T>(raw->weak_from_this().lock());
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& o) : p_(o.weak()) {}

    // Null once the target is gone: for code that checks.
    T* get() const { return p_.lock().get(); }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return !p_.expired(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return p_.expired(); }
    bool operator==(const T* raw) const { return get() == raw; }
    const std::weak_ptr<T>& weak() const { return p_; }
    void Reset() { p_.reset(); }

private:
    T* Checked() const {
        T* t = get();
        if (!t) throw ExpiredRef();
        return t;
    }
    std::weak_ptr<T> p_;
};

}  // namespace engine

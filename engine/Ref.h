#pragma once
#include <memory>
#include <type_traits>

namespace engine {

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

    T* get() const { return p_.lock().get(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return !p_.expired(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return p_.expired(); }
    bool operator==(const T* raw) const { return get() == raw; }
    const std::weak_ptr<T>& weak() const { return p_; }
    void Reset() { p_.reset(); }

private:
    std::weak_ptr<T> p_;
};

}  // namespace engine

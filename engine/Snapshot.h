#pragma once
// A copy of a short list of shared objects, on the stack when it is short. The walks over
// an object's components or children copy the list first, since a notice they send may
// change it; most objects have one to four, and a vector copy would allocate every time.
#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

template <class T, std::size_t N = 4>
class Snapshot {
public:
    explicit Snapshot(const std::vector<std::shared_ptr<T>>& list) : size_(list.size()) {
        if (size_ <= N)
            std::copy(list.begin(), list.end(), small_.begin());
        else
            large_ = list;
    }
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

    std::shared_ptr<T>* begin() { return size_ <= N ? small_.data() : large_.data(); }
    std::shared_ptr<T>* end() { return begin() + size_; }

private:
    std::size_t size_;
    std::array<std::shared_ptr<T>, N> small_;
    std::vector<std::shared_ptr<T>> large_;
};

}  // namespace engine

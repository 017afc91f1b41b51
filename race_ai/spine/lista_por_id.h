#pragma once
// The race's actors in insertion order: an actor's number is its index; found by id.
#include <memory>
#include <vector>

template <class T>
class CListaPorId {
public:
    // A null element is refused; otherwise it gets the next number and is kept.
    bool insertar(std::unique_ptr<T> e)
    {
        if (!e)
            return false;
        e->numero = static_cast<int>(elementos_.size());
        elementos_.push_back(std::move(e));
        return true;
    }
    T* buscar(int id) const
    {
        for (const auto& e : elementos_)
            if (e->id == id)
                return e.get();
        return nullptr;
    }
    T* operator[](int numero) const
    {
        return numero >= 0 && numero < size() ? elementos_[static_cast<size_t>(numero)].get() : nullptr;
    }
    int size() const { return static_cast<int>(elementos_.size()); }
    void liberar() { elementos_.clear(); }
    auto begin() const { return elementos_.begin(); }
    auto end() const { return elementos_.end(); }

private:
    std::vector<std::unique_ptr<T>> elementos_;
};

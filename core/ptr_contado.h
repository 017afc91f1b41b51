#pragma once
// The counted holder of an engine object: copies share the object and one heap count; the last holder to go
// deletes the object through its virtual destructor.

// g++ 12 at -O2 follows the last holder's delete into the reads of another holder that still shares the count and
// calls them a use after free (-Wuse-after-free); a holder's count cannot reach 0 while that holder lives.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuse-after-free"
#endif
template <typename T>
class CPtrContado {
public:
    // An empty holder still has a count of its own (1).
    CPtrContado() : objeto_(nullptr), cuenta_(new int(1)) {}
    // Takes ownership of objeto, count 1.
    explicit CPtrContado(T* objeto) : objeto_(objeto), cuenta_(new int(1)) {}
    CPtrContado(const CPtrContado& otro) : objeto_(otro.objeto_), cuenta_(otro.cuenta_) { ++*cuenta_; }
    // Holders of the same count: nothing happens. Otherwise the old object is released and the new one shared.
    CPtrContado& operator=(const CPtrContado& otro)
    {
        if (cuenta_ == otro.cuenta_)
            return *this;
        liberar();
        objeto_ = otro.objeto_;
        cuenta_ = otro.cuenta_;
        ++*cuenta_;
        return *this;
    }
    ~CPtrContado() { liberar(); }

    T* get() const { return objeto_; }
    T* operator->() const { return objeto_; }
    T& operator*() const { return *objeto_; }
    explicit operator bool() const { return objeto_ != nullptr; }
    // How many holders share the object.
    int getCuenta() const { return *cuenta_; }

private:
    void liberar()
    {
        if (--*cuenta_ == 0) {
            delete objeto_;
            delete cuenta_;
        }
        objeto_ = nullptr;
        cuenta_ = nullptr;
    }

    T* objeto_;
    int* cuenta_;
};
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic pop
#endif

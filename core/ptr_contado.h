#pragma once
// The counted holder of an engine object: copies share the object and one heap count; the last holder to go
// deletes the object through its virtual destructor.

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

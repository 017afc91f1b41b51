#pragma once
// What a screen hands to the next one: the parameter of a goto or an opened dialog, and a dialog's result. One
// owning value that says what it holds: nothing, an int, a race (by its id in the career, never a pointer) or a
// record of any type that the receiver takes over.
#include <memory>
#include <utility>

class CValorPantalla {
public:
    enum class Tipo { Nada, Entero, Carrera, Registro };

    CValorPantalla() = default;
    // An int converts, so that the common case reads irA(ruta, 3).
    CValorPantalla(int valor) : tipo_(Tipo::Entero), entero_(valor) {}
    CValorPantalla(CValorPantalla&& otro) noexcept { *this = std::move(otro); }
    CValorPantalla& operator=(CValorPantalla&& otro) noexcept
    {
        if (this != &otro) {
            tipo_ = std::exchange(otro.tipo_, Tipo::Nada);
            entero_ = std::exchange(otro.entero_, 0);
            registro_ = std::move(otro.registro_);
        }
        return *this;
    }
    CValorPantalla(const CValorPantalla&) = delete;
    CValorPantalla& operator=(const CValorPantalla&) = delete;

    static CValorPantalla carrera(int idCarrera)
    {
        CValorPantalla v;
        v.tipo_ = Tipo::Carrera;
        v.entero_ = idCarrera;
        return v;
    }
    // A null record gives nothing.
    template <class T>
    static CValorPantalla registro(std::unique_ptr<T> registro)
    {
        CValorPantalla v;
        if (registro) {
            v.tipo_ = Tipo::Registro;
            v.registro_ = std::make_unique<Contenido<T>>(std::move(registro));
        }
        return v;
    }

    Tipo getTipo() const { return tipo_; }
    bool esNada() const { return tipo_ == Tipo::Nada; }
    // The int, 0 when the value holds anything else.
    int getEntero() const { return tipo_ == Tipo::Entero ? entero_ : 0; }
    // The race id, -1 when the value holds no race.
    int getIdCarrera() const { return tipo_ == Tipo::Carrera ? entero_ : -1; }
    // The record when it is a T, else null; it stays owned by the value.
    template <class T>
    T* getRegistro() const
    {
        auto* c = dynamic_cast<Contenido<T>*>(registro_.get());
        return c != nullptr ? c->dato.get() : nullptr;
    }
    // The record when it is a T, taken out (the value then holds nothing); else null and the value is unchanged.
    template <class T>
    std::unique_ptr<T> tomarRegistro()
    {
        auto* c = dynamic_cast<Contenido<T>*>(registro_.get());
        if (c == nullptr)
            return nullptr;
        std::unique_ptr<T> dato = std::move(c->dato);
        *this = CValorPantalla();
        return dato;
    }
    // A copy of an int or a race; a record has one owner, so its copy holds nothing.
    CValorPantalla copiaSinRegistro() const
    {
        CValorPantalla v;
        if (tipo_ != Tipo::Registro) {
            v.tipo_ = tipo_;
            v.entero_ = entero_;
        }
        return v;
    }

private:
    struct Base {
        virtual ~Base() = default;
    };
    template <class T>
    struct Contenido : Base {
        explicit Contenido(std::unique_ptr<T> d) : dato(std::move(d)) {}
        std::unique_ptr<T> dato;
    };

    Tipo tipo_ = Tipo::Nada;
    int entero_ = 0;
    std::unique_ptr<Base> registro_;
};

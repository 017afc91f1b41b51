#pragma once
// The abstract file every reader and writer goes through: a plain file on disk or a member of a zip archive.

class CFichero {
public:
    virtual ~CFichero() = default;
    virtual void cerrar() = 0;
    // Bytes transferred; 0 for a null buffer or a failure.
    virtual unsigned leer(void* buffer, unsigned n) = 0;
    virtual unsigned escribir(const void* buffer, unsigned n) = 0;
    // origen 0 from the start, 1 from the current position, 2 from the end.
    virtual bool posicionar(int origen, long desplazamiento) = 0;
    virtual unsigned getPosicion() = 0;
    virtual bool fin() = 0;
};

// A plain file on disk.
class CFicheroDisco : public CFichero {
public:
    CFicheroDisco() = default;
    ~CFicheroDisco() override;
    CFicheroDisco(const CFicheroDisco&) = delete;
    CFicheroDisco& operator=(const CFicheroDisco&) = delete;

    // Opens the file of that (real or case-folded) path; false when it cannot be opened.
    bool abrir(const char* ruta, bool soloLectura, bool crear);
    bool abierto() const { return handle_ != -1; }

    void cerrar() override;
    unsigned leer(void* buffer, unsigned n) override;
    unsigned escribir(const void* buffer, unsigned n) override;
    bool posicionar(int origen, long desplazamiento) override;
    unsigned getPosicion() override;
    // Always true: readers rely on the count leer returns instead.
    bool fin() override { return true; }

private:
    int handle_ = -1;
};

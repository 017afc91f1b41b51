#pragma once
// Typed binary streams: little-endian values, texts ending in a 0 byte and size-prefixed nested blocks, over a
// buffered file (read-write) or over a zip member read whole into memory (read-only).
#include "core/sistema_ficheros.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

class CPosicionFlujo {
public:
    CPosicionFlujo() = default;
    CPosicionFlujo(int desplazamiento) : desplazamiento_(desplazamiento) {}
    CPosicionFlujo& operator=(int desplazamiento)
    {
        desplazamiento_ = desplazamiento;
        return *this;
    }
    // Held at the int's limits: a corrupt block size added to a position gives a position past any data (where
    // nothing is left to read), not an overflow.
    CPosicionFlujo operator+(int n) const
    {
        return CPosicionFlujo(acotar(static_cast<long long>(desplazamiento_) + n));
    }
    // Held at INT_MAX.
    int distancia(const CPosicionFlujo& otra) const
    {
        const long long d = static_cast<long long>(desplazamiento_) - otra.desplazamiento_;
        return acotar(d < 0 ? -d : d);
    }
    int valor() const { return desplazamiento_; }
    bool operator==(const CPosicionFlujo&) const = default;

private:
    static int acotar(long long n)
    {
        return n > INT_MAX ? INT_MAX : (n < INT_MIN ? INT_MIN : static_cast<int>(n));
    }

    int desplazamiento_ = 0;
};

// The arithmetic types the wire format knows; long and unsigned long travel as 4 bytes.
template <class T>
concept ValorFlujo = std::is_same_v<T, char> || std::is_same_v<T, signed char> || std::is_same_v<T, unsigned char> ||
    std::is_same_v<T, short> || std::is_same_v<T, unsigned short> || std::is_same_v<T, int> ||
    std::is_same_v<T, unsigned int> || std::is_same_v<T, long> || std::is_same_v<T, unsigned long> ||
    std::is_same_v<T, float>;

template <ValorFlujo T>
constexpr std::size_t anchoFlujo = sizeof(T) > 4 ? 4 : sizeof(T);

class CFlujo {
public:
    CFlujo() = default;
    CFlujo(const CFlujo&) = delete;
    CFlujo& operator=(const CFlujo&) = delete;
    // Blocks still open are dropped without writing their sizes.
    virtual ~CFlujo() = default;

    virtual bool estaAbierto() const = 0;
    virtual CPosicionFlujo getPosicion() = 0;
    virtual void setPosicion(CPosicionFlujo posicion) = 0;
    // How many bytes the stream holds now, or -1 when it cannot tell; readers bound counts by it.
    virtual long long getTamano() { return -1; }

    // Returns the number of open blocks.
    int abrirBloque();
    // Writes the innermost block's size (data bytes only) in front of it.
    void cerrarBloque();
    int bloquesAbiertos() const { return static_cast<int>(pilaTamanos_.size()); }

    // Named reads: missing bytes read as 0.
    char leerChar() { return leerValor<char>(); }
    signed char leerSChar() { return leerValor<signed char>(); }
    unsigned char leerUChar() { return leerValor<unsigned char>(); }
    short leerShort() { return leerValor<short>(); }
    unsigned short leerUShort() { return leerValor<unsigned short>(); }
    int leerInt() { return leerValor<int>(); }
    unsigned int leerUInt() { return leerValor<unsigned int>(); }
    long leerLong() { return leerValor<long>(); }
    unsigned long leerULong() { return leerValor<unsigned long>(); }
    float leerFloat() { return leerValor<float>(); }
    // Up to the next 0 byte (consumed) or the end of the data.
    std::string leerCadena();

    void escribirChar(char v) { escribir(v); }
    void escribirSChar(signed char v) { escribir(v); }
    void escribirUChar(unsigned char v) { escribir(v); }
    void escribirShort(short v) { escribir(v); }
    void escribirUShort(unsigned short v) { escribir(v); }
    void escribirInt(int v) { escribir(v); }
    void escribirUInt(unsigned int v) { escribir(v); }
    void escribirLong(long v) { escribir(v); }
    void escribirULong(unsigned long v) { escribir(v); }
    void escribirFloat(float v) { escribir(v); }

    // Raw block: the number of whole items read.
    std::size_t leer(void* buffer, std::size_t tamano, std::size_t cuenta);
    // Into a variable: left unchanged unless the whole value could be read.
    template <ValorFlujo T>
    bool leer(T& v);
    template <ValorFlujo T>
    requires(anchoFlujo<T> >= 2) bool leer(T& a, T& b, T& c)
    {
        const bool x = leer(a), y = leer(b), z = leer(c);
        return x && y && z;
    }

    // The text and its terminating 0 byte; a null text writes the 0 byte alone.
    void escribir(const char* texto);
    void escribir(const std::string& texto) { escribirBytes(texto.c_str(), texto.size() + 1); }
    void escribir(const void* buffer, std::size_t tamano, std::size_t cuenta);
    template <ValorFlujo T>
    void escribir(T v);
    template <ValorFlujo T>
    requires(anchoFlujo<T> >= 2) void escribir(T a, T b, T c)
    {
        escribir(a);
        escribir(b);
        escribir(c);
    }

    template <ValorFlujo T>
    CFlujo& operator<<(T v)
    {
        escribir(v);
        return *this;
    }
    template <ValorFlujo T>
    CFlujo& operator>>(T& v)
    {
        leer(v);
        return *this;
    }

protected:
    // Bytes actually read; never more than asked.
    virtual std::size_t leerBytes(void* destino, std::size_t n) = 0;
    virtual void escribirBytes(const void* origen, std::size_t n) = 0;

private:
    template <ValorFlujo T>
    T leerValor()
    {
        T v{};
        leerParcial(v);
        return v;
    }
    template <ValorFlujo T>
    std::size_t leerParcial(T& v);

    std::vector<CPosicionFlujo> pilaTamanos_;
    std::vector<CPosicionFlujo> pilaDatos_;
};

template <ValorFlujo T>
std::size_t CFlujo::leerParcial(T& v)
{
    constexpr std::size_t ancho = anchoFlujo<T>;
    unsigned char b[4] = {0, 0, 0, 0};
    const std::size_t leidos = leerBytes(b, ancho);
    std::uint32_t u = 0;
    for (std::size_t i = 0; i < ancho; ++i)
        u |= static_cast<std::uint32_t>(b[i]) << (8 * i);
    if constexpr (std::is_same_v<T, float>) {
        static_assert(sizeof(float) == 4);
        __builtin_memcpy(&v, &u, 4);
    } else if constexpr (std::is_signed_v<T>) {
        // Sign-extend from the wire width.
        const int desplazar = 32 - 8 * static_cast<int>(ancho);
        v = static_cast<T>(static_cast<std::int32_t>(u << desplazar) >> desplazar);
    } else {
        v = static_cast<T>(u);
    }
    return leidos;
}

template <ValorFlujo T>
bool CFlujo::leer(T& v)
{
    T tmp{};
    if (leerParcial(tmp) != anchoFlujo<T>)
        return false;
    v = tmp;
    return true;
}

template <ValorFlujo T>
void CFlujo::escribir(T v)
{
    constexpr std::size_t ancho = anchoFlujo<T>;
    std::uint32_t u;
    if constexpr (std::is_same_v<T, float>)
        __builtin_memcpy(&u, &v, 4);
    else
        u = static_cast<std::uint32_t>(v);
    unsigned char b[4];
    for (std::size_t i = 0; i < ancho; ++i)
        b[i] = static_cast<unsigned char>(u >> (8 * i));
    escribirBytes(b, ancho);
}

// A stream over a buffered file of the runtime.
class CFlujoFichero : public CFlujo {
public:
    // Mode "w+b" when crear, else "rb" when soloLectura, else "r+b". A failed open gives a stream that is not
    // open; the caller tests estaAbierto.
    static CFlujoFichero* crear(const char* nombre, bool crear, bool soloLectura);
    ~CFlujoFichero() override;

    bool estaAbierto() const override { return fichero_ != nullptr; }
    CPosicionFlujo getPosicion() override;
    void setPosicion(CPosicionFlujo posicion) override;
    long long getTamano() override;

protected:
    std::size_t leerBytes(void* destino, std::size_t n) override;
    void escribirBytes(const void* origen, std::size_t n) override;

private:
    CFlujoFichero() = default;
    // The C library wants a seek between a write and a read on the same file.
    enum class Ultima { Nada, Lectura, Escritura };
    void cambiarA(Ultima op);

    std::FILE* fichero_ = nullptr;
    Ultima ultima_ = Ultima::Nada;
    // Kept by the reads, writes and seeks (ftell is a system call each time); -1 when not known.
    long posicion_ = 0;
};

// A read-only stream over one zip member read whole into memory. Writes and block bookkeeping never move it.
class CFlujoMemoria : public CFlujo {
public:
    // archivo: the real path of the .zip; miembro: the member's name, matched without regard to case.
    // With crear nothing is opened (a member cannot be created).
    static CFlujoMemoria* crear(const char* archivo, const char* miembro, bool crear, bool soloLectura);
    ~CFlujoMemoria() override;

    bool estaAbierto() const override { return archivo_ != 0; }
    CPosicionFlujo getPosicion() override { return CPosicionFlujo(posicion_); }
    // Not clamped: a position outside the data simply has no bytes left.
    void setPosicion(CPosicionFlujo posicion) override { posicion_ = posicion.valor(); }
    long long getTamano() override { return tamano(); }
    int tamano() const { return static_cast<int>(datos_.size()); }

protected:
    std::size_t leerBytes(void* destino, std::size_t n) override;
    void escribirBytes(const void*, std::size_t) override {}

private:
    CFlujoMemoria() = default;
    std::size_t quedan() const;

    ArchivoZip archivo_ = 0;
    std::vector<unsigned char> datos_;
    int posicion_ = 0;
};

// A read-write stream over bytes in memory, always open: for files built whole before they are written, and for
// readers handed bytes. Writing past the end grows it; a position before a write past the end pads with zeros.
class CFlujoBytes : public CFlujo {
public:
    CFlujoBytes() = default;
    explicit CFlujoBytes(std::string bytes) : datos_(std::move(bytes)) {}

    bool estaAbierto() const override { return true; }
    CPosicionFlujo getPosicion() override { return CPosicionFlujo(posicion_); }
    void setPosicion(CPosicionFlujo posicion) override { posicion_ = posicion.valor(); }
    long long getTamano() override { return static_cast<long long>(datos_.size()); }
    const std::string& bytes() const { return datos_; }

protected:
    std::size_t leerBytes(void* destino, std::size_t n) override;
    void escribirBytes(const void* origen, std::size_t n) override;

private:
    std::string datos_;
    int posicion_ = 0;
};

// Bookmark: a stream and a position to return to (the end of a block a reader only partly understands).
class CMarcaFlujo {
public:
    void set(CFlujo* flujo, CPosicionFlujo posicion)
    {
        flujo_ = flujo;
        posicion_ = posicion;
    }
    void volver()
    {
        if (flujo_)
            flujo_->setPosicion(posicion_);
    }

private:
    CFlujo* flujo_ = nullptr;
    CPosicionFlujo posicion_;
};

// The 8-byte class identifier of the binary 3D files: two 4-byte words.
struct CIdClase {
    std::uint32_t a = 0;
    std::uint32_t b = 0;

    bool leer(std::FILE* f);
    void leer(CFlujo& flujo) { flujo >> a >> b; }
    bool escribir(std::FILE* f) const;
    bool operator==(const CIdClase&) const = default;
};

// Class ids (the second word is always 0).
inline constexpr CIdClase ID_OBJETO3D{4610, 0};
inline constexpr CIdClase ID_PISTA_ANIMACION{20855, 0};
inline constexpr CIdClase ID_MODELO_ANIMADO3D{488498, 0};
inline constexpr CIdClase ID_ANIMACION_VERTICES{2849968660u, 0};
inline constexpr CIdClase ID_MALLA3D{74802, 0};
inline constexpr CIdClase ID_GEOMETRIA_MALLA{75362, 0};
inline constexpr CIdClase ID_GEOMETRIA{633805, 0};
inline constexpr CIdClase ID_PARTE_MALLA{4548114, 0};
inline constexpr CIdClase ID_RECURSO_MODELO3D{1043164, 0};
inline constexpr CIdClase ID_MATERIAL3D{404898, 0};
inline constexpr CIdClase ID_TABLA_MODELOS{660698, 0};
inline constexpr CIdClase ID_NODO_GEOMETRIA{1398, 0};

#pragma once
// The binary 3D resource files: records tagged with an 8-byte class id and framed by a 4-byte length, nested inside
// each other. A record's reader checks the id, reads the length and, on every exit, leaves the stream at the
// record's end; a writer writes the id, a placeholder length, the body, and then the body's length in place.
//
// Every count read from a record is checked against the bytes its record still holds before anything is
// allocated; a field that runs past its record or past the stream fails the load.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "core/flujo.h"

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

// The longest object name (its field holds 256 bytes with the NUL) and the longest path or file name.
constexpr std::size_t kMaxNombre3D = 255;
constexpr std::size_t kMaxRuta3D = 259;

// The body of one record being read. Made right after the record's class id: it reads the length and notes where
// the record ends; the destructor puts the stream there, whatever happened in between.
class CLectorRegistro {
public:
    // padre: the enclosing record, which this one may not pass (null for a record at the top of a file).
    explicit CLectorRegistro(CFlujo& flujo, const CLectorRegistro* padre = nullptr);
    ~CLectorRegistro();
    CLectorRegistro(const CLectorRegistro&) = delete;
    CLectorRegistro& operator=(const CLectorRegistro&) = delete;

    // The length was read, and the record lies inside its parent and inside the stream.
    bool valido() const { return valido_; }
    CFlujo& flujo() { return flujo_; }
    // Bytes left before the record's end (0 when past it or when the record is not valid).
    long long quedan() const;
    // Whether cuenta items of tamano bytes fit in what is left.
    bool cabe(unsigned long long cuenta, std::size_t tamano) const;

    // Each fails (false, the value untouched or partly read) when the field would run past the record or the
    // stream delivers fewer bytes.
    bool leer(std::uint32_t& v);
    bool leer(std::int32_t& v);
    bool leer(std::uint16_t& v);
    bool leer(float& v);
    bool leer(CIdClase& id);
    bool leerFloats(float* destino, std::size_t n);
    bool leerU16(std::uint16_t* destino, std::size_t n);
    bool leerBytes(void* destino, std::size_t n);
    // A NUL-terminated text of at most maximo characters (a longer one fails).
    bool leerTexto(std::string& texto, std::size_t maximo);

private:
    CFlujo& flujo_;
    long long fin_ = 0;
    long long tamanoFlujo_ = -1; // -1 when the stream cannot tell
    bool valido_ = false;
};

// One record being written: the id and a placeholder length now, the length back-patched by cerrar (or the
// destructor) once the body is written.
class CEscritorRegistro {
public:
    CEscritorRegistro(CFlujo& flujo, const CIdClase& id);
    ~CEscritorRegistro() { cerrar(); }
    CEscritorRegistro(const CEscritorRegistro&) = delete;
    CEscritorRegistro& operator=(const CEscritorRegistro&) = delete;
    void cerrar();

private:
    CFlujo& flujo_;
    bool abierto_ = true;
};

// Opens carpeta + fichero (joined as they are, at most 259 characters) read-only through the file layer, hands the
// stream to leer and closes it. False for a null name, a name too long, a file that does not open, or leer's false.
bool leerFichero3D(const char* carpeta, const char* fichero, const std::function<bool(CFlujo&)>& leer);

// Writes the id's two words.
void escribirId(CFlujo& flujo, const CIdClase& id);
// Writes floats, 16-bit values and texts (with their NUL) as the records hold them.
void escribirFloats(CFlujo& flujo, const float* v, std::size_t n);
void escribirU16(CFlujo& flujo, const std::uint16_t* v, std::size_t n);

#pragma once
// RIFF WAVE files: the reader the sound system loads and streams sounds with, and the writer the sound generator
// and the tests use. The reader goes through the file layer, so a wave may lie inside an archive; each reader owns
// the file it opened, so any number of streams read at once.
#include <cstdint>
#include <memory>
#include <vector>

class CFichero;

constexpr long kWavBien = 0;
constexpr long kWavFallo = static_cast<long>(0x80004005u);
constexpr uint16_t kWavPcm = 1;

// The wave format header: the 18 bytes of the file's "fmt " chunk plus any extra bytes of a non-PCM format.
struct FormatoWav {
    uint16_t etiqueta = kWavPcm;
    uint16_t canales = 2;
    uint32_t muestrasPorSegundo = 22050;
    uint32_t bytesPorSegundo = 22050 * 4;
    uint16_t alineacionBloque = 4;
    uint16_t bitsPorMuestra = 16;
    uint16_t tamanoExtra = 0;
    std::vector<uint8_t> extra;
};

class CFicheroWav {
public:
    CFicheroWav() = default;
    ~CFicheroWav();
    CFicheroWav(const CFicheroWav&) = delete;
    CFicheroWav& operator=(const CFicheroWav&) = delete;

    // Opens and parses the file and stands at the start of its data. A name holding "+" is read through the file
    // layer with everything from the "+" cut ("snd/click.wav+ABC"); any other name is a disk path.
    long abrir(const char* nombre);
    // Up to n bytes of wave data; `leidos` gets the count (0 once the data is used up).
    long leer(unsigned n, uint8_t* destino, unsigned* leidos);
    // Back to the first byte of the data.
    long rebobinar();
    // The whole data, read at once.
    long leerTodo(const char* nombre, std::vector<uint8_t>& datos, unsigned* leidos);
    void cerrar();

    // Null until a file opened.
    const FormatoWav* formato() const { return formato_.get(); }
    // Bytes of data the file holds (a data chunk claiming more than the file has counts only what is there).
    unsigned tamanoDatos() const { return tamanoDatos_; }
    unsigned restantes() const { return restantes_; }

private:
    long posicionarDatos();

    std::unique_ptr<FormatoWav> formato_;
    CFichero* fichero_ = nullptr;
    bool delSistema_ = false;
    unsigned inicioRiff_ = 0;
    unsigned finRiff_ = 0;
    unsigned inicioDatos_ = 0;
    unsigned tamanoDatos_ = 0;
    unsigned restantes_ = 0;
};

// The file-layer I/O procedure of the Windows original: reading through the file layer is built in, so these only
// keep the calls of the sound system's start and end.
void instalarProcedimientoWav();
void quitarProcedimientoWav();

// Writes a whole wave: RIFF, "fmt " (16 bytes for PCM, 18 plus the extra bytes otherwise) and "data", padded to an
// even size. False when a write falls short.
bool escribirWav(CFichero& fichero, const FormatoWav& formato, const void* datos, unsigned bytes);

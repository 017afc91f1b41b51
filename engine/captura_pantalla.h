#pragma once
// Screenshots: the image drawn this frame written to a numbered file in the install folder.
#include <string>

constexpr int kFormatoCapturaTga = 0;
constexpr int kFormatoCapturaBmp = 1;
constexpr int kFormatoCapturaJpg = 2;

// The process-wide settings: no prefix, counter 0, TGA. Made unless they exist.
void crearCapturaPantalla();
void liberarCapturaPantalla();
// 0 TGA, 1 BMP, 2 JPEG; another code makes capturarPantalla write nothing.
void setFormatoCaptura(int formato);
// Names start with the prefix instead of "default" (null: "default" again).
void setPrefijoCaptura(const char* prefijo);
// The counter's next number: the first one whose file does not exist is taken, so that earlier screenshots are
// kept.
int getContadorCaptura();

// ".\<prefix or default><counter, at least four digits><extension>".
std::string nombreCaptura(const char* prefijo, int contador, int formato);

// Writes the image drawn so far (call it before the frame is presented) as the next numbered file and moves the
// counter on, also when the file could not be written. False only when the render device is not ready.
bool capturarPantalla();
// The image the render device has drawn so far written to that path (through the file layer) in a format above;
// false when the device is not ready, the format is unknown or the file cannot be written.
bool guardarImagenDispositivo(const char* nombre, int formato);

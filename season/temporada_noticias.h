#pragma once
// The career's news: how long its items stay and its localised texts.
#include "core/tabla_textos.h"

#include <string>

constexpr int kDiasNoticiaCorta = 15;
constexpr int kDiasNoticiaMedia = 30;
constexpr int kDiasNoticiaLarga = 60;

// Copied: the table's placeholder for a missing code is overwritten by the next lookup.
inline std::string textoNoticia(const char* codigo)
{
    return CTablaTextos::getTexto(codigoTexto(codigo));
}

#pragma once
// The control gallery of the build's install folder, shown in a window as its window tests open it: the file layer
// on a temporary folder (where screenshots go) and the install folder's gfx/ and scripts/, its texts, the gallery's
// session and script.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "carpeta_temporal.h"
#include "core/sistema_ficheros.h"
#include "core/tabla_textos.h"
#include "platform/ventana.h"
#include "tools/muestrario.h"

inline void abrirMuestrario(const CarpetaTemporal& tmp, CSesionMuestrario& sesion,
    std::unique_ptr<CMuestrario>& muestrario, CMuestrario::Salida salida)
{
    const std::string instalacion = RODALIA_INSTALL_DIR "/";
    CSistemaFicheros::cerrarTodo();
    ASSERT_TRUE(CSistemaFicheros::activar());
    ASSERT_TRUE(CSistemaFicheros::agregarRaiz(tmp.ruta().c_str(), "./"));
    for (const char* sub : {"gfx/", "scripts/"})
        ASSERT_TRUE(CSistemaFicheros::agregarRaiz((instalacion + sub).c_str(), sub));
    CTablaTextos::cargar((instalacion + CTablaTextos::kFichero).c_str());
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv(plataforma::kVariableSiempreActiva, "1", 1);
    std::string error;
    ASSERT_TRUE(sesion.iniciar(true, error)) << error;
    muestrario = std::make_unique<CMuestrario>(std::move(salida));
    ASSERT_TRUE(muestrario->cargar(kGuionMuestrario));
}

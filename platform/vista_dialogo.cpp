#include "platform/vista_dialogo.h"

namespace plataforma {

int mostrarVistaDialogo(Dialogo&, ParamL, std::string& error)
{
    error = "this build has no dialog window; set RODALIA_CONFIG_ANSWER";
    return -1;
}

} // namespace plataforma

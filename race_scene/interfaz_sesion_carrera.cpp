/*
 * Keeps two process-wide settings in function-local statics, the driver factory and the install
 * folder, and builds race drivers from them. With no factory set, crearSesionCarrera hands out
 * CSesionCarreraSimulada. On its first update, that driver runs the stage-result simulator once
 * over the context given to iniciar and keeps the result until finalizar.
 */
#include "race_scene/interfaz_sesion_carrera.h"

#include <string>

#include "result_sim/modo_resultado.h"

namespace {

FabricaSesionCarrera& fabrica()
{
    static FabricaSesionCarrera f;
    return f;
}

std::string& carpetaInstalacion()
{
    static std::string c;
    return c;
}

} // namespace

void setCarpetaInstalacionCarrera(const char* carpeta)
{
    // Null is stored as an empty folder.
    carpetaInstalacion() = carpeta != nullptr ? carpeta : "";
}

const char* getCarpetaInstalacionCarrera()
{
    // The pointer stays valid until the next call to setCarpetaInstalacionCarrera.
    return carpetaInstalacion().c_str();
}

std::unique_ptr<CInterfazSesionCarrera> crearSesionCarrera(bool musica, bool comentarios)
{
    if (fabrica())
        return fabrica()(musica, comentarios);
    return std::make_unique<CSesionCarreraSimulada>();
}

void setFabricaSesionCarrera(FabricaSesionCarrera f)
{
    fabrica() = std::move(f);
}

struct CSesionCarreraSimulada::Simulador {
    explicit Simulador(const CInterfazContextoCarrera* contexto) : modo(contexto, "nada", "nada") {}
    CModoResultado modo;
    const CResultadoEtapa* resultado = nullptr;
};

CSesionCarreraSimulada::CSesionCarreraSimulada() = default;
CSesionCarreraSimulada::~CSesionCarreraSimulada() = default;

bool CSesionCarreraSimulada::iniciar(const char*, const CInterfazContextoCarrera* contexto, bool, bool)
{
    contexto_ = contexto;
    return contexto != nullptr;
}

void CSesionCarreraSimulada::update(std::uint32_t)
{
    if (terminada_ || contexto_ == nullptr)
        return;
    // The simulator is kept in simulador_ so getResultado can hand out its result until finalizar;
    // once terminada_ is set, later frames return early.
    simulador_ = std::make_unique<Simulador>(contexto_);
    simulador_->resultado = simulador_->modo.simular();
    terminada_ = true;
}

const CResultadoEtapa* CSesionCarreraSimulada::getResultado() const
{
    return terminada_ && simulador_ ? simulador_->resultado : nullptr;
}

void CSesionCarreraSimulada::finalizar()
{
    // Clearing the context and terminada_ lets a new iniciar run a fresh race.
    simulador_.reset();
    contexto_ = nullptr;
    terminada_ = false;
}

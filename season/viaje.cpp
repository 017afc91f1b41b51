/*
 * Keeps one team's travel choice for a race and prices it through a CViajes table that it points
 * at but does not own. The setters and cargar check each kind and category with CViajes' static
 * range tests before storing it, so the stored values always index inside the table. Every cost
 * and energy lookup gives 0 when no table was given. guardar and cargar write and read the same
 * three 32-bit values in the same order.
 */
#include "season/viaje.h"

#include "core/informe_error.h"
#include "season/campos_fichero.h"
#include "season/enteros_fichero.h"
#include "season/lectura_script.h"
#include "season/viajes.h"

#include <climits>

// A negative count is clamped to 0 here, so -3 stages prices the hotel stay at 0 instead of giving
// a negative total.
CViaje::CViaje(int cantidad, const CViajes* tabla) : cantidad_(cantidad < 0 ? 0 : cantidad), tabla_(tabla)
{
}

bool CViaje::setTransporte(int tipo)
{
    // A refused kind leaves transporte_ as it was, so the entry still holds its last valid choice.
    if (!CViajes::esTransporteValido(tipo)) {
        reportarErrorFormato("TIPO DE TRANSPORTE ABSURDO EN SETVIAJE %d", tipo);
        return false;
    }
    transporte_ = tipo;
    return true;
}

bool CViaje::setHotel(int categoria)
{
    if (!CViajes::esHotelValido(categoria)) {
        reportarErrorFormato("CATEGORIA DE HOTEL ABSURDA EN SETVIAJE %d", categoria);
        return false;
    }
    hotel_ = categoria;
    return true;
}

int CViaje::getCosteTotal() const
{
    // Both parts come from the chosen hotel_ and transporte_ and are joined through sumaSaturada
    // rather than a plain +.
    return sumaSaturada(getCosteHotel(hotel_), getCosteTransporte(transporte_));
}

int CViaje::getCosteTransporte(int tipo) const
{
    return tabla_ ? tabla_->getCosteTransporte(tipo) : 0;
}

int CViaje::getCosteHotel(int categoria) const
{
    if (!tabla_)
        return 0;
    // Widening to long long before the multiply keeps a large product exact. For example, 40000
    // per night times 60000 stages is 2.4e9, which is clamped to INT_MAX on the next line instead
    // of wrapping.
    const long long coste = static_cast<long long>(tabla_->getCosteHotel(categoria)) * cantidad_;
    return coste > INT_MAX ? INT_MAX : coste < INT_MIN ? INT_MIN : static_cast<int>(coste);
}

int CViaje::getCosteNoche() const
{
    return tabla_ ? tabla_->getCosteHotel(hotel_) : 0;
}

int CViaje::getEnergiaTransporte() const
{
    return tabla_ ? tabla_->getEnergiaTransporte(transporte_) : 0;
}

int CViaje::getEnergiaHotel() const
{
    return tabla_ ? tabla_->getEnergiaHotel(hotel_) : 0;
}

bool CViaje::guardar(CFichero& f) const
{
    return escribirEntero32(f, cantidad_) && escribirEntero32(f, transporte_) && escribirEntero32(f, hotel_);
}

bool CViaje::cargar(CFichero& f)
{
    std::int32_t cantidad = 0, transporte = 0, hotel = 0;
    // The reads short-circuit, so they stop at the first failed read and leave the members
    // untouched.
    if (!leerEntero32(f, cantidad) || !leerEntero32(f, transporte) || !leerEntero32(f, hotel))
        return false;
    // Every value is checked before any is assigned, so a bad record changes nothing.
    if (cantidad < 0 || !CViajes::esTransporteValido(transporte) || !CViajes::esHotelValido(hotel)) {
        reportarErrorFormato("VIAJE ABSURDO EN PARTIDA GUARDADA %d %d %d", cantidad, transporte, hotel);
        // Only the first bad field is named, in the order amount, transport, hotel. Values -1, 5,
        // 9 report "amount" alone.
        rechazarCampo("travel", cantidad < 0 ? "amount" : !CViajes::esTransporteValido(transporte) ? "transport" : "hotel",
            "out of range");
        return false;
    }
    cantidad_ = cantidad;
    transporte_ = transporte;
    hotel_ = hotel;
    return true;
}
